// The reader of spectrum files (LoadFile).
#include "files/spectrum_csv.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora::files::readSpectrumCsv(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
