#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace apptest {

// A folder for the test running now under the system's temporary folder, named by `prefix`,
// the process and the test. A parameterised test's name holds a '/', which would make the folder
// a subfolder and leave its parent behind when it is removed; it becomes '-'.
inline std::filesystem::path testFolder(const std::string& prefix) {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');
    return std::filesystem::temp_directory_path() /
           (prefix + "-" + std::to_string(::getpid()) + "-" + test);
}

}  // namespace apptest
