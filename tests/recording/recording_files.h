/*
 * Gives the recording tests a fixture with an empty folder of their own and helpers that write and
 * read whole files as bytes.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/test_folder.h"

namespace rectest {

// A folder of the test's own, removed with it.
class RecordingFolder : public ::testing::Test {
  protected:
    RecordingFolder() : folder_(apptest::testFolder("velmora-recording")) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~RecordingFolder() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        // A file that cannot be opened reads as an empty string, so a test cannot tell it from an
        // empty file.
        return {std::istreambuf_iterator<char>(file), {}};
    }

    std::filesystem::path folder_;
};

}  // namespace rectest
