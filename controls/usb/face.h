#pragma once

#include <string_view>

#include "raster/bitmap.h"

namespace usb {

// The face of the control: one label filling it.
inline constexpr std::string_view kFaceCaption = "REZ ARO v6.15  ";
inline constexpr raster::Color kFaceBackColor = 0x0040C0;
inline constexpr raster::Color kFaceForeColor = 0x00FFFF;
// 855 x 975 twips at 96 dots per inch.
inline constexpr int kFaceWidth = 57;
inline constexpr int kFaceHeight = 65;

// Fills the window with the label's colour and writes the caption from the top-left corner,
// wrapped at blanks to the window's width as a label does.
void drawFace(raster::Bitmap& window);

}  // namespace usb
