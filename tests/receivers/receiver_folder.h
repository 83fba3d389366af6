#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace receiverstest {

// Each test runs in a folder of its own holding a scene, a recording and a broken one of
// each, so that the options name files as a user types them.
class ReceiverFolder : public ::testing::Test {
  protected:
    ReceiverFolder()
        : before_(std::filesystem::current_path()),
          folder_(std::filesystem::temp_directory_path() /
                  ("velmora-receivers-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
        std::ofstream("world.scene") << "signal 7000000 -30\n";
        std::ofstream("bad.scene") << "signal 7000000 -30\nsignal seven -30\n";
        std::ofstream("tone.sigmf-meta")
            << R"({"global": {"core:datatype": "ci16_le", "core:sample_rate": 48000.0,
                              "core:version": "1.0.0"},
                   "captures": [{"core:sample_start": 0, "core:frequency": 7e6}],
                   "annotations": []})";
        std::ofstream("tone.sigmf-data", std::ios::binary) << std::string(2 * 1024 * 4, '\0');
        std::ofstream("broken.sigmf-meta") << R"({"global": {"core:datatype": "ci16_le",)";
    }
    ~ReceiverFolder() override {
        std::filesystem::current_path(before_);
        std::filesystem::remove_all(folder_);
    }

  private:
    std::filesystem::path before_;
    std::filesystem::path folder_;
};

}  // namespace receiverstest
