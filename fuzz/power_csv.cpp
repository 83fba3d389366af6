// The reader of band logs in rtl_power's layout: each line as a row, and the whole input as a
// log file.
#include "logging/power_csv.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // With <= an empty input, or the end after a final newline, still gives one empty row: "a\n"
    // is parsed as "a" and then "".
    for (size_t begin = 0; begin <= text.size();) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        try {
            velmora::logging::parseRow(text.substr(begin, end - begin));
        } catch (const velmora::logging::PowerCsvError&) {
        }
        begin = end + 1;
    }

    // The process id keeps parallel runs from overwriting each other's file.
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("velmora-fuzz-power-" + std::to_string(::getpid()) + ".csv"))
                                        .string();
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before readLog opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
    try {
        velmora::logging::readLog(path);
    } catch (const velmora::logging::PowerCsvError&) {
    }
    std::filesystem::remove(path);
    return 0;
}
