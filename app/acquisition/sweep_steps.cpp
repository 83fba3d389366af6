#include "acquisition/acquisition.h"

namespace velmora {

// A wide sweep's first in-phase cycle: the capture's levels held as its first step.
void Acquisition::holdFirstStep(FftAverage average) {
    chain_.levels(SegmentSlot::Spec, average, settings_.dBscale, false, false);
}

// A later in-phase cycle, source to trace: transform, levels and averaging of the capture, the
// held step's image merged away with them, the held step reduced, the capture held.
void Acquisition::completeStep(FftAverage average, bool removeImage, int binsPerPoint, int firstBin,
                               int first, int count) {
    chain_.levels(SegmentSlot::SegB, average, settings_.dBscale, false, false);
    if (removeImage)
        chain_.mergeImage(SegmentSlot::Spec, SegmentSlot::SegB, settings_.dBscale);
    chain_.reduceStep(SegmentSlot::Spec, binsPerPoint, firstBin, first, count);
    chain_.hold(SegmentSlot::SegB, SegmentSlot::Spec);
}

void Acquisition::stitchSweepCapture(const CapturePlan& plan, int capture, FftAverage average,
                                     bool mirrored) {
    chain_.quadratureLevels(0, average, settings_.dBscale, mirrored);
    chain_.stitch(plan, capture);
}

}  // namespace velmora
