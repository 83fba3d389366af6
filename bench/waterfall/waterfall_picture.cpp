// Writes pictures of the waterfall after a few hundred synthetic spectra, flat and in relief,
// so that the drawing can be looked at: waterfall_flat.png, waterfall_relief.png and
// waterfall_relief_slanted.png in the given folder (the build folder by default).

#include <png.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "program_waterfall.h"
#include "synthetic_spectra.h"

namespace {

using nimbrel::NimbrelControl;
using nimbrel::bench::QuietSite;
using nimbrel::bench::SyntheticSpectra;

bool writePng(const raster::Bitmap& bitmap, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, bitmap.width(), bitmap.height(), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(bitmap.width()) * 3);
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const raster::Color c = bitmap.pixel(x, y);
                row[3 * x] = static_cast<png_byte>(c & 0xFF);
                row[3 * x + 1] = static_cast<png_byte>(c >> 8 & 0xFF);
                row[3 * x + 2] = static_cast<png_byte>(c >> 16 & 0xFF);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

bool picture(const std::string& path, int chartType, int direction) {
    QuietSite site;
    NimbrelControl control(site);
    nimbrel::bench::configureAsTheProgram(control, site);
    control.put(nimbrel::dispid::kChartType,
                automation::Variant::fromI2(static_cast<int16_t>(chartType)));
    control.put(nimbrel::dispid::kChartDirection,
                automation::Variant::fromI2(static_cast<int16_t>(direction)));
    SyntheticSpectra spectra(512);
    for (int line = 0; line < 300; ++line)
        control.call(nimbrel::dispid::kChart, {SyntheticSpectra::asVariant(spectra.next())});
    if (!writePng(site.window(), path)) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    std::cout << path << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : VELMORA_PICTURE_FOLDER;
    bool ok = picture(folder + "/waterfall_flat.png", nimbrel::nb2D, nimbrel::nbT2B);
    ok = picture(folder + "/waterfall_relief.png", nimbrel::nb3D, nimbrel::nbT2B) && ok;
    ok = picture(folder + "/waterfall_relief_slanted.png", nimbrel::nb3D, nimbrel::nbNSlope) && ok;
    return ok ? 0 : 1;
}
