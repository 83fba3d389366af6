#include "files/files.h"

namespace velmora {

Files::Files(WindowContext& context, std::string programFolder)
    : st(context.st), panel_(context.panel), programFolder_(std::move(programFolder)) {}

void Files::bind(Bindings& bindings) {
    bindings.click("Command11", [this] { Command11_Click(); });
    bindings.click("Command12", [this] { Command12_Click(); });
}

}  // namespace velmora
