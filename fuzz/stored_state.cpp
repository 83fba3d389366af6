// The stored-state streams of the chart and the waterfall (the USB control stores nothing):
// loaded into a fresh control, shown, drawn and saved again.
#include <cstdint>
#include <span>

#include "automation/control.h"
#include "chart/corvane_ctrl.h"
#include "fake_site.h"
#include "nimbrel_control.h"

namespace {

template <typename ControlType>
void loadShowAndSave(std::span<const uint8_t> bytes) {
    testsupport::FakeSite site;
    ControlType control(site);
    site.attach(&control);
    automation::loadStream(control, bytes);
    site.resize(64, 48);
    control.onPaint({0, 0, 64, 48});
    automation::saveStream(control, automation::extentFromPixels(64, 48));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    loadShowAndSave<corvane::CorvaneCtrl>(bytes);
    loadShowAndSave<nimbrel::NimbrelControl>(bytes);
    return 0;
}
