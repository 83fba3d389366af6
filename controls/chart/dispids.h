#pragma once

#include "automation/dispatch.h"

// Member identifiers of the chart's dispatch and event interfaces. Hosts keep their own copy of
// these numbers; they are part of the control's published interface and never change.
namespace corvane::dispid {

using automation::DispId;

// Properties.
inline constexpr DispId kActiveChannel = 1;
inline constexpr DispId kBaseLineLegend = 2;
inline constexpr DispId kChannel = 3;
inline constexpr DispId kChannelMask = 4;
inline constexpr DispId kChartText = 5;
inline constexpr DispId kDigitalMask = 6;
inline constexpr DispId kGridSpacingX = 7;
inline constexpr DispId kGridSpacingY = 8;
inline constexpr DispId kGroupSetting = 9;
inline constexpr DispId kLock = 10;
inline constexpr DispId kMarkWdqEvent = 11;
inline constexpr DispId kPEraseBar = 12;
inline constexpr DispId kPGrid = 13;
inline constexpr DispId kPText = 14;
inline constexpr DispId kPenSize = 15;
inline constexpr DispId kScrollMode = 16;
inline constexpr DispId kShowEraseBar = 17;
inline constexpr DispId kShowLegend = 18;
inline constexpr DispId kSolidBaseLine = 19;
inline constexpr DispId kStep = 20;
inline constexpr DispId kXmax = 21;
inline constexpr DispId kSumWaveforms = 22;
inline constexpr DispId kDoubleActiveTrace = 23;
inline constexpr DispId kPersist = 24;
// Indexed properties: the first argument is the channel.
inline constexpr DispId kPLine = 32;
inline constexpr DispId kYmax = 33;
inline constexpr DispId kYmin = 34;
inline constexpr DispId kBaseLine = 35;

// Methods.
inline constexpr DispId kChart = 26;
inline constexpr DispId kChartEx = 27;
inline constexpr DispId kCopyToClipboard = 28;
inline constexpr DispId kSetTextPos = 29;
inline constexpr DispId kAuxCrossHair = 30;
inline constexpr DispId kEvenSpacing = 31;

// Events.
inline constexpr DispId kChartChangedEvent = 1;
inline constexpr DispId kCrossHairEvent = 2;

}  // namespace corvane::dispid
