// The reader of the settings file (SAinit), as the program reads it when it starts.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app_window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::AppWindow app;
    // The reader warns on stderr about every line it cannot use; a run would drown in them.
    static std::ostringstream warnings;
    std::streambuf* const stderrBuffer = std::cerr.rdbuf(warnings.rdbuf());
    std::ofstream(app.folder() / "SAinit", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    app.window().files().Command12_Click();
    std::cerr.rdbuf(stderrBuffer);
    warnings.str({});
    app.forget();
    return 0;
}
