// The picture of a splash window drawn without the toolkit: a background colour and lines of
// text, each in its rectangle, with the fonts found through the system's font configuration and
// rasterised by FreeType. The native splash (NativeSplash.h) shows it on the display while the
// toolkit has not started yet.
#pragma once

#include "classes/Alignment.h"
#include "gui/Colors.h"
#include "gui/Geometry.h"
#include "rtl/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

// A line of text of a splash: where, in which face and colour, and how it is aligned. The font is
// named as a control's font is (a Windows face name goes through the substitution table) and
// sized as TFont::Height (negative: the em height in pixels; positive: the cell height).
struct TSplashLine {
    TRect Bounds;
    String FontName;
    int FontHeight = -11;
    bool Bold = false;
    TColor Color = clBlack;
    TAlignment Alignment = taLeftJustify;
    String Text;
};

class TSplashPainter {
public:
    TSplashPainter(int width, int height, TColor background, std::vector<TSplashLine> lines);
    ~TSplashPainter();
    TSplashPainter(const TSplashPainter&) = delete;
    TSplashPainter& operator=(const TSplashPainter&) = delete;

    int Width() const { return FWidth; }
    uint32_t Background() const { return FBackground; }
    int Height() const { return FHeight; }
    size_t LineCount() const { return FLines.size(); }
    void SetText(size_t line, const String& text);

    // Finds and opens the faces of the lines (reading the font configuration the first time);
    // a line whose face cannot be had is left out. Paint calls it when it has not run.
    void LoadFonts();
    // Draws what changed since the last time (the whole picture the first time): rows from the
    // top, each pixel 0x00RRGGBB. Returns the part drawn anew (empty when nothing changed).
    TRect Paint();
    const std::vector<uint32_t>& Pixels() const { return FPixels; }

private:
    struct TFaces;
    // The line, cut at its rectangle and at the part of the picture being drawn.
    void DrawLine(const TSplashLine& line, const TFaces& faces, const TRect& within);

    int FWidth, FHeight;
    uint32_t FBackground;
    std::vector<TSplashLine> FLines;
    std::vector<uint32_t> FPixels;
    struct TLibrary;
    std::unique_ptr<TLibrary> FLibrary;
    std::vector<std::unique_ptr<TFaces>> FFaces; // one per line, once loaded
    bool FFontsLoaded = false;
    std::vector<bool> FChanged; // the lines whose text changed since they were drawn
};
