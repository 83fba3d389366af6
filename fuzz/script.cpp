// The script parser of `velmora --script`.
#include "ui/script/script.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        // ScriptError is the accepted refusal of a bad script; any other exception escapes and
        // ends the run.
        velmora::script::parseScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                     "fuzz.script");
    } catch (const velmora::script::ScriptError&) {
    }
    return 0;
}
