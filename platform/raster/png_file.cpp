/*
 * Packs the bitmap into RGB bytes row by row and streams them through libpng, with success and
 * failure sharing one cleanup path.
 */
#include "raster/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace raster {

bool writePng(const raster::Bitmap& bitmap, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // A libpng error jumps back here with a nonzero value, which skips the block and leaves
    // written false.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, bitmap.width(), bitmap.height(), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(bitmap.width()) * 3);
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const raster::Color c = bitmap.pixel(x, y);  // 0x00BBGGRR
                // Red sits in the lowest byte: 0x00FF8000 gives 00, 80, FF.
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
    // fclose comes first so the file is closed even after a failure; its flush can still report a
    // write error.
    return std::fclose(file) == 0 && written;
}

}  // namespace raster
