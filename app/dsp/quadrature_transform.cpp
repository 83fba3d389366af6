#include "dsp/quadrature_transform.h"

#include <algorithm>
#include <stdexcept>

#include "dsp/audio_fft.h"
#include "dsp/bin_to_level.h"

namespace velmora {

namespace {

// A carrier A cos(wt) on I alone is (A/2) e^(jwt) + (A/2) e^(-jwt): the I-only transform holds
// A/2 x the window's sum in the carrier's bin. On I + jQ the same carrier is A e^(jwt), all of
// it in one bin, twice as large: halving the magnitude gives the I-only reading.
constexpr float kToIOnlyScale = 0.5f;

}  // namespace

// The fixed transform computes X(k) = sum x(n) e^(+i 2 pi n k / 1024). For real I and Q with
// FI = a + ib and FQ = c + id in bin k, the transform of I + jQ with the usual e^(-i...) is
// conj(FI) + j conj(FQ) = (a + d) + i(c - b) at frequency +k; the mirrored spectrum, the same
// at -k, is FI + j FQ = (a - d) + i(b + c). Two real transforms cost little beside a capture
// and keep every bin computed exactly as the I-only mode computes it.
void QuadratureTransform::levels(std::span<const int16_t> isamp, std::span<const int16_t> qsamp,
                                 std::span<int16_t> levels, float dBscale, bool mirrored) {
    if (levels.size() < kQuadratureBins)
        throw std::invalid_argument("QuadratureTransform::levels: fewer than 1024 levels");
    AudioFFT::FFT1024(isamp, reI_, imI_);
    AudioFFT::FFT1024(qsamp, reQ_, imQ_);
    // Scaling re and im by one half halves the magnitude exactly.
    for (int i = 0; i < kQuadratureBins; ++i) {
        const int k = (i - kQuadratureCentre + kQuadratureBins) % kQuadratureBins;
        re_[i] = kToIOnlyScale * (mirrored ? reI_[k] - imQ_[k] : reI_[k] + imQ_[k]);
        im_[i] = kToIOnlyScale * (mirrored ? imI_[k] + reQ_[k] : reQ_[k] - imI_[k]);
    }
    binsToLevels(re_, im_, levels.first(kQuadratureBins), dBscale);
}

void stitchSlices(std::span<const int16_t> levels, int centre, int binsPerPoint, int inner,
                  int outer, std::span<int16_t> points) {
    if (levels.size() < kQuadratureBins || outer >= kQuadratureCentre || binsPerPoint < 1)
        throw std::invalid_argument("stitchSlices: fewer than 1024 levels or no such slice");
    const int bins = static_cast<int>(points.size()) * binsPerPoint;
    for (int offset = -outer; offset <= outer; ++offset) {
        const int bin = centre + offset;
        if ((offset > -inner && offset < inner) || bin < 0 || bin >= bins)
            continue;
        int16_t& point = points[static_cast<size_t>(bin / binsPerPoint)];
        point = std::max(point, levels[static_cast<size_t>(kQuadratureCentre + offset)]);
    }
}

}  // namespace velmora
