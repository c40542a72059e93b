#include "gui/SplashPainter.h"

#include "gui/FontConfig.h"
#include "gui/FontSubstitutes.h"
#include "rtl/CodePage.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

struct TSplashPainter::TLibrary {
    FT_Library Library = nullptr;
    TLibrary() {
        if (FT_Init_FreeType(&Library) != 0) Library = nullptr;
    }
    ~TLibrary() {
        if (Library) FT_Done_FreeType(Library);
    }
};

// The faces of a line, in the order a character falls back through them (the line's own face,
// then the Chinese face), at the line's size.
struct TSplashPainter::TFaces {
    std::vector<FT_Face> Faces;
    int Ascent = 0;
    ~TFaces() {
        for (FT_Face face : Faces)
            FT_Done_Face(face);
    }
};

namespace {

// The installed family for a face name, from the substitution table alone: the toolkit, which
// the table's last resort asks, has not started. An unknown name is left to the font
// configuration's own matching.
String SplashFamily(const String& name) {
    const String family = TableFontName(name);
    return family.empty() ? name : family;
}

// The font file the font configuration picks for the family, or an empty name.
String MatchFontFile(const String& family, bool bold, int& index) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return String();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    String file;
    if (match) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        FcPatternDestroy(match);
    }
    return file;
}

// FreeType's 26.6 fixed-point values rounded to whole pixels.
int WholePixels(FT_Pos value) {
    return static_cast<int>((value + 32) >> 6);
}

uint32_t Rgb(TColor color) {
    const TColorRef c = ColorToPixelRGB(color);
    return static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 |
           GetBValue(c);
}

// The colour at a coverage of 0 … 255 between the background and the text's colour.
uint32_t Blend(uint32_t back, uint32_t fore, unsigned coverage) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned b = (back >> shift) & 0xFF, f = (fore >> shift) & 0xFF;
        out |= ((b * (255 - coverage) + f * coverage + 127) / 255) << shift;
    }
    return out;
}

// The characters of a UTF-8 text as code points (an ill-formed byte as U+FFFD).
std::vector<char32_t> CodePoints(const String& text) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        const size_t length = Utf8Decode(text, i, c);
        points.push_back(length ? c : 0xFFFD);
        i += length ? length : 1;
    }
    return points;
}

} // namespace

TSplashPainter::TSplashPainter(int width, int height, TColor background, std::vector<TSplashLine> lines)
    : FWidth(std::max(1, width)), FHeight(std::max(1, height)), FBackground(Rgb(background)),
      FLines(std::move(lines)) {}

TSplashPainter::~TSplashPainter() {
    FFaces.clear(); // before the library they belong to
}

void TSplashPainter::SetText(size_t line, const String& text) {
    if (line >= FLines.size() || FLines[line].Text == text) return;
    FLines[line].Text = text;
    if (!FPixels.empty()) FChanged[line] = true;
}

void TSplashPainter::LoadFonts() {
    if (FFontsLoaded) return;
    FFontsLoaded = true;
    FLibrary = std::make_unique<TLibrary>();
    const bool configured = ReadFontConfig();
    for (const TSplashLine& line : FLines) {
        auto faces = std::make_unique<TFaces>();
        if (FLibrary->Library && configured) {
            for (const String& family : {SplashFamily(line.FontName), ChineseFallbackFace()}) {
                int index = 0;
                const String file = MatchFontFile(family, line.Bold, index);
                FT_Face face = nullptr;
                if (file.empty() || FT_New_Face(FLibrary->Library, file.c_str(), index, &face) != 0) continue;
                int em = -line.FontHeight;
                // A positive height is the cell height: the em that the face's ascent and descent fit.
                if (line.FontHeight > 0 && face->ascender - face->descender > 0)
                    em = line.FontHeight * face->units_per_EM / (face->ascender - face->descender);
                if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, em))) != 0) {
                    FT_Done_Face(face);
                    continue;
                }
                if (faces->Faces.empty()) faces->Ascent = WholePixels(face->size->metrics.ascender);
                faces->Faces.push_back(face);
            }
        }
        FFaces.push_back(std::move(faces));
    }
}

TRect TSplashPainter::Paint() {
    LoadFonts();
    const TRect whole(0, 0, FWidth, FHeight);
    if (FPixels.empty()) {
        FPixels.assign(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), FBackground);
        FChanged.assign(FLines.size(), false);
        for (size_t i = 0; i < FLines.size(); ++i)
            if (!FFaces[i]->Faces.empty()) DrawLine(FLines[i], *FFaces[i], whole);
        return whole;
    }
    // A changed line's rectangle is cleared, and every line over it drawn there again.
    TRect drawn;
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (!FChanged[i]) continue;
        FChanged[i] = false;
        TRect area;
        if (!IntersectRect(area, FLines[i].Bounds, whole)) continue;
        for (int y = area.Top; y < area.Bottom; ++y)
            std::fill_n(FPixels.begin() + static_cast<ptrdiff_t>(y) * FWidth + area.Left, area.Width(),
                        FBackground);
        if (IsRectEmpty(drawn))
            drawn = area;
        else
            UnionRect(drawn, drawn, area);
    }
    if (!IsRectEmpty(drawn))
        for (size_t i = 0; i < FLines.size(); ++i) {
            TRect meets;
            if (IntersectRect(meets, FLines[i].Bounds, drawn) && !FFaces[i]->Faces.empty())
                DrawLine(FLines[i], *FFaces[i], drawn);
        }
    return drawn;
}

// One line as a label draws it: a single line at the top of its rectangle, aligned across it and
// cut at its edges. A character no face has takes no room.
void TSplashPainter::DrawLine(const TSplashLine& line, const TFaces& faces, const TRect& within) {
    struct TGlyph {
        FT_Face Face;
        FT_UInt Index;
        int Advance;
    };
    std::vector<TGlyph> glyphs;
    int width = 0;
    for (const char32_t c : CodePoints(line.Text)) {
        for (FT_Face face : faces.Faces) {
            const FT_UInt index = FT_Get_Char_Index(face, c);
            if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
            glyphs.push_back({face, index, WholePixels(face->glyph->advance.x)});
            width += glyphs.back().Advance;
            break;
        }
    }
    TRect clip;
    if (!IntersectRect(clip, line.Bounds, within)) return;
    int pen = line.Bounds.Left;
    if (line.Alignment == taCenter)
        pen += (line.Bounds.Width() - width) / 2;
    else if (line.Alignment == taRightJustify)
        pen += line.Bounds.Width() - width;
    const int baseline = line.Bounds.Top + faces.Ascent;
    const uint32_t color = Rgb(line.Color);
    for (const TGlyph& glyph : glyphs) {
        if (FT_Load_Glyph(glyph.Face, glyph.Index, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(glyph.Face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_GlyphSlot slot = glyph.Face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const int left = pen + slot->bitmap_left, top = baseline - slot->bitmap_top;
                for (unsigned row = 0; row < bitmap.rows; ++row) {
                    const int y = top + static_cast<int>(row);
                    if (y < clip.Top || y >= clip.Bottom) continue;
                    const unsigned char* coverage =
                        bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                    for (unsigned column = 0; column < bitmap.width; ++column) {
                        const int x = left + static_cast<int>(column);
                        if (x < clip.Left || x >= clip.Right || coverage[column] == 0) continue;
                        uint32_t& pixel = FPixels[static_cast<size_t>(y) * static_cast<size_t>(FWidth) +
                                                  static_cast<size_t>(x)];
                        pixel = Blend(pixel, color, coverage[column]);
                    }
                }
            }
        }
        pen += glyph.Advance;
    }
}
