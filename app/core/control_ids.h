/*
 * Gives names to the numbers by which the program reaches the members of its hosted controls
 * through Dispatch. The control itself gives each number its meaning, so a changed value would
 * reach another member or none. Each control has its own namespace because the numbering starts
 * afresh: Xmax is 21 on the chart but 3 on the waterfall.
 */
#pragma once

#include "automation/dispatch.h"

// Member identifiers of the three hosted controls, as the program calls them late-bound.
namespace velmora::dispid {

namespace usb {
// The numbers do not follow the order of the names: WR_P1 ends in 2, while WR_P0 ends in 7.
inline constexpr automation::DispId RD_P0 = 0x60030000;
inline constexpr automation::DispId RD_P1 = 0x60030001;
inline constexpr automation::DispId WR_P1 = 0x60030002;
inline constexpr automation::DispId Find_USB_Device = 0x60030006;
inline constexpr automation::DispId WR_P0 = 0x60030007;
}  // namespace usb

namespace chart {
inline constexpr automation::DispId ActiveChannel = 1;
inline constexpr automation::DispId BaseLineLegend = 2;
inline constexpr automation::DispId Channel = 3;
inline constexpr automation::DispId ChannelMask = 4;
inline constexpr automation::DispId GridSpacingX = 7;
inline constexpr automation::DispId GridSpacingY = 8;
inline constexpr automation::DispId Lock = 10;
inline constexpr automation::DispId PText = 14;
inline constexpr automation::DispId ScrollMode = 16;
inline constexpr automation::DispId ShowEraseBar = 17;
inline constexpr automation::DispId ShowLegend = 18;
inline constexpr automation::DispId SolidBaseLine = 19;
inline constexpr automation::DispId Xmax = 21;
inline constexpr automation::DispId SumWaveforms = 22;
inline constexpr automation::DispId DoubleActiveTrace = 23;
inline constexpr automation::DispId Chart = 26;
inline constexpr automation::DispId CopyToClipboard = 28;
inline constexpr automation::DispId PLine = 32;
// Ymax and Ymin are written per channel, so they go through putIndexed() with the channel as
// index.
inline constexpr automation::DispId Ymax = 33;
inline constexpr automation::DispId Ymin = 34;
// Events.
inline constexpr automation::DispId ChartChanged = 1;
// Events are numbered apart from members: 2 is also BaseLineLegend. This one belongs in event
// bindings, not in put() or get().
inline constexpr automation::DispId CrossHair = 2;
}  // namespace chart

namespace waterfall {
inline constexpr automation::DispId ScalingMethod = 2;
inline constexpr automation::DispId Xmax = 3;
inline constexpr automation::DispId ChartDirection = 4;
inline constexpr automation::DispId ChartType = 5;
inline constexpr automation::DispId Chart = 7;
inline constexpr automation::DispId Copy2Clipboard = 9;
}  // namespace waterfall

}  // namespace velmora::dispid
