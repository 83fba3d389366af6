#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "raster/painter.h"

namespace raster {

namespace {

// Height of the font's em square in pixels: small enough for a chart caption, large enough to
// read.
constexpr FT_UInt kPixelSize = 13;

// One character rendered without anti-aliasing: a crisp, reproducible picture.
struct Glyph {
    int left = 0;  // from the pen position to the first column
    int top = 0;   // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<uint8_t> ink;  // rows x width, 1 where the glyph sets the pixel
};

std::string findFontFile(int& faceIndex) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        throw std::runtime_error("raster: fontconfig could not be initialised");
    }
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> configGuard(config, FcConfigDestroy);
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>("monospace")), FcPatternDestroy);
    if (!pattern) {
        throw std::runtime_error("raster: fontconfig could not parse the font name \"monospace\"");
    }
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
        FcFontMatch(config, pattern.get(), &result), FcPatternDestroy);
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
        file == nullptr) {
        throw std::runtime_error(
            "raster: no monospace font found through fontconfig (install a font such as "
            "fonts-dejavu-core)");
    }
    faceIndex = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &faceIndex);
    return reinterpret_cast<const char*>(file);
}

// The one fixed font of the process. FreeType faces are not thread-safe, so rendering and the
// glyph cache share a lock; cached glyphs never move or change once made.
class Font {
  public:
    static Font& instance() {
        static Font font;  // a failed construction throws and is retried on the next call
        return font;
    }

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    ~Font() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }

    int ascent() const { return ascent_; }
    int height() const { return height_; }

    const Glyph& glyph(char32_t code) {
        std::lock_guard lock(mutex_);
        auto it = glyphs_.find(code);
        if (it == glyphs_.end()) {
            it = glyphs_.emplace(code, render(code)).first;
        }
        return it->second;
    }

  private:
    Font() {
        int faceIndex = 0;
        const std::string file = findFontFile(faceIndex);
        if (FT_Init_FreeType(&library_) != 0) {
            throw std::runtime_error("raster: FreeType could not be initialised");
        }
        if (FT_New_Face(library_, file.c_str(), faceIndex, &face_) != 0) {
            FT_Done_FreeType(library_);
            throw std::runtime_error("raster: the font file " + file + " could not be opened");
        }
        if (FT_Set_Pixel_Sizes(face_, 0, kPixelSize) != 0) {
            FT_Done_Face(face_);
            FT_Done_FreeType(library_);
            throw std::runtime_error("raster: the font " + file + " has no " +
                                     std::to_string(kPixelSize) + "-pixel size");
        }
        const FT_Size_Metrics& metrics = face_->size->metrics;
        ascent_ = static_cast<int>((metrics.ascender + 63) >> 6);
        height_ = ascent_ + static_cast<int>((-metrics.descender + 63) >> 6);
    }

    Glyph render(char32_t code) {
        Glyph glyph;
        if (FT_Load_Char(face_, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) !=
            0) {
            // A character the font cannot render still takes a cell, so columns stay aligned.
            glyph.advance = static_cast<int>((face_->size->metrics.max_advance + 63) >> 6);
            return glyph;
        }
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.ink.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
        for (int y = 0; y < glyph.rows; ++y) {
            const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            for (int x = 0; x < glyph.width; ++x) {
                const bool set = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                     ? (line[x >> 3] & (0x80 >> (x & 7))) != 0
                                     : line[x] >= 128;
                glyph.ink[static_cast<size_t>(y) * glyph.width + x] = set ? 1 : 0;
            }
        }
        return glyph;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int ascent_ = 0;
    int height_ = 0;
    std::mutex mutex_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

// Texts are UTF-8; a byte that does not start a valid sequence stands for itself (Latin-1), so
// any text draws something legible.
template <typename Visit>
void forEachCharacter(std::string_view text, Visit visit) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        int extra = 0;
        char32_t code = lead;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        }
        bool valid = i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char next = byte(i + k);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t minimum = extra == 2 ? 0x800 : extra == 3 ? 0x10000 : 0;
        if (valid && extra > 0 &&
            (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) {
            valid = false;
        }
        if (valid) {
            visit(code);
            i += static_cast<size_t>(extra) + 1;
        } else {
            visit(static_cast<char32_t>(lead));
            ++i;
        }
    }
}

// The box a text covers: the cells of its characters, widened where the last ink reaches past
// them (a glyph may overhang its advance by a column). Drawing keeps inside this box.
TextSize layoutSize(Font& font, std::string_view text) {
    int64_t penX = 0;
    int64_t right = 0;
    forEachCharacter(text, [&](char32_t code) {
        const Glyph& glyph = font.glyph(code);
        if (glyph.width > 0) {
            right = std::max<int64_t>(right, penX + glyph.left + glyph.width);
        }
        penX += glyph.advance;
    });
    right = std::max(right, penX);
    return {static_cast<int>(std::min<int64_t>(right, INT32_MAX)), font.height()};
}

}  // namespace

void Painter::text(int x, int y, std::string_view text, Color color) {
    Font& font = Font::instance();
    const TextSize size = layoutSize(font, text);
    const int64_t clipLeft = std::max<int64_t>(x, 0);
    const int64_t clipTop = std::max<int64_t>(y, 0);
    const int64_t clipRight = std::min<int64_t>(int64_t{x} + size.width, target_.width());
    const int64_t clipBottom = std::min<int64_t>(int64_t{y} + size.height, target_.height());
    const uint32_t value = storedPixel(color);
    const int64_t baseline = int64_t{y} + font.ascent();
    int64_t penX = x;
    forEachCharacter(text, [&](char32_t code) {
        const Glyph& glyph = font.glyph(code);
        const int64_t left = penX + glyph.left;
        const int64_t top = baseline - glyph.top;
        for (int row = 0; row < glyph.rows; ++row) {
            const int64_t ty = top + row;
            if (ty < clipTop || ty >= clipBottom) {
                continue;
            }
            uint32_t* line = target_.row(static_cast<int>(ty));
            const uint8_t* ink = glyph.ink.data() + static_cast<size_t>(row) * glyph.width;
            for (int col = 0; col < glyph.width; ++col) {
                const int64_t tx = left + col;
                if (ink[col] != 0 && tx >= clipLeft && tx < clipRight) {
                    line[tx] = value;
                }
            }
        }
        penX += glyph.advance;
    });
}

TextSize measureText(std::string_view text) {
    return layoutSize(Font::instance(), text);
}

}  // namespace raster
