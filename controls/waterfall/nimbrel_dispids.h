#pragma once

#include <cstdint>

#include "automation/dispatch.h"

// Member identifiers of the waterfall control's dispatch and event interfaces, and the values
// of its enumerations. Hosts keep their own copy of these numbers.
namespace nimbrel {

namespace dispid {
inline constexpr automation::DispId kScalingMethod = 2;
inline constexpr automation::DispId kXmax = 3;
inline constexpr automation::DispId kChartDirection = 4;
inline constexpr automation::DispId kChartType = 5;
inline constexpr automation::DispId kColorDepth = 6;
inline constexpr automation::DispId kChart = 7;
inline constexpr automation::DispId kChartNow = 8;
inline constexpr automation::DispId kCopy2Clipboard = 9;
inline constexpr automation::DispId kColorScale = 10;
inline constexpr automation::DispId kData = 11;
inline constexpr automation::DispId kAboutBox = automation::kDispIdAboutBox;

// Events.
inline constexpr automation::DispId kCrossHair = 1;
inline constexpr automation::DispId kControlError = 2;
}  // namespace dispid

// enumColorScale
enum ColorScaleKind : int16_t {
    nbRGB = 0,
    nbBGR = 1,
    nbBW = 2,
    nbWB = 3,
    nbB = 4,
    nbG = 5,
    nbR = 6
};

// enumCharDir
enum ChartDirectionKind : int16_t {
    nbSlope = 0,
    nbB2T = 1,
    nbR2L = 2,
    nbT2B = 3,
    nbNSlope = 4,
};

// enumCharType
enum ChartTypeKind : int16_t { nb2D = 0, nb3D = 1 };

// The value pair of the CrossHair event that marks the end of a drag.
inline constexpr int16_t kCrossHairEnd = -32768;

inline constexpr const char* kProgId = "NIMBREL.NimbrelCtrl.1";

}  // namespace nimbrel
