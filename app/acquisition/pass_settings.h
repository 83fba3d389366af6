#pragma once

#include "core/capture_plan.h"
#include "core/panel_model.h"
#include "core/state_record.h"
#include "dsp/averaging.h"

namespace velmora {

// What a pass is made with, read from the panel once as it starts: the stages are handed these
// values and read no control themselves.
struct PassSettings {
    // The mode, image removal and the sound input's rate, as the plan of captures takes them.
    PlanChoice plan;
    // The "FFT Ave" choice.
    FftAverage averaging = FftAverage::None;
    // The 24 KHz span through the general transform (FFT2).
    bool fft2 = false;
    // Display units a dB.
    float dBscale = 0;

    bool quadrature() const { return plan.mode == CaptureMode::Quadrature; }
    bool removeImage() const { return plan.removeImage; }
    // Of the averaging choices only "med" and "high" act on a sweep.
    FftAverage sweepAveraging() const {
        return averaging == FftAverage::Low ? FftAverage::None : averaging;
    }
};

PassSettings readPassSettings(const PanelModel& panel, const StateRecord& st);

}  // namespace velmora
