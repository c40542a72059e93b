// How a text object looks, as one value: what its layout, its drawing and the exports' cell
// styles are made of, read from the object in one place (TvrCustomMemoView::Look). Two looks are
// equal when every member is; a member added here is compared, kept and read with the others.
#pragma once

#include "gui/Graphics.h"
#include "report/vrClassView.h"
#include "report/vrDrawText.h"

enum TvrFormatKind { fkText, fkNumeric, fkDateTime, fkBoolean };
ORV_ENUM(TvrFormatKind, fkText, fkNumeric, fkDateTime, fkBoolean)

struct TvrTextLook {
    // The font the text is measured and drawn in (the highlight's, when the highlight is on).
    String FontName;
    int FontHeight = 0; // pixels at FontPpi, negative for the characters' height
    int FontPpi = 0;
    TColor FontColor = 0;
    TFontStyles FontStyle;
    TFontCharset FontCharset = 0;
    TFontPitch FontPitch = fpDefault;
    int FontOrientation = 0;
    // The fill (the highlight's, when the highlight is on; clTransparent: none) and its brush.
    // (Every member starts at zero, as a new cell style's do.)
    TColor Fill = 0;
    TBrushStyle Brush = bsSolid;
    TvrHAlign HAlign = TvrHAlign::haLeft;
    TvrVAlign VAlign = TvrVAlign::vaTop;
    // The frame: its sides, width, colour and line style, and the shadow.
    TvrFrameTypes FrameSides;
    Extended FrameWidth = 0;
    TColor FrameColor = 0;
    TvrFrameStyle FrameStyle = fsSolid;
    bool DropShadow = false;
    Extended ShadowWidth = 0; // 0 without a shadow
    Integer Rotation = 0;
    Extended LineSpacing = 0, GapX = 0, GapY = 0, ParagraphGap = 0, CharSpacing = 0;
    bool WordBreak = false, WordWrap = false;
    bool AllowHTMLTags = false, UseDefaultCharset = false;
    // The display format's kind, decimal separator and format.
    TvrFormatKind FormatKind = fkText;
    String DecimalSeparator, FormatStr;

    bool operator==(const TvrTextLook&) const = default;
};

// The font's members of a look made of `font`.
inline void vrSetLookFont(TvrTextLook& look, const TFont& font) {
    look.FontName = font.Name();
    look.FontHeight = font.Height();
    look.FontPpi = font.PixelsPerInch();
    look.FontColor = font.Color();
    look.FontStyle = font.Style();
    look.FontCharset = font.Charset();
    look.FontPitch = font.Pitch();
    look.FontOrientation = font.Orientation();
}
