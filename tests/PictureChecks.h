// Looking at the pictures of image lists and tool bars as a user sees them: how much of a cell a
// picture covers, whether two buttons of one bar show the same picture, and a sheet of a whole
// list (index, picture, what the table says it is) saved as a PNG file to be looked at.
#pragma once

#include "gui/Bitmap.h"
#include "gui/ComCtrls.h"
#include "gui/ImgList.h"
#include "gui/PictureTable.h"
#include "gui/Screenshot.h"
#include "rtl/Format.h"

#include <map>
#include <vector>

namespace picturechecks {

// The entry drawn on a background of the colour, pixel by pixel.
inline std::vector<TColor> Drawn(TCustomImageList& list, int index, TColor ground, bool enabled = true) {
    TBitmap b(list.Width(), list.Height());
    b.Canvas()->Brush()->SetColor(ground);
    b.Canvas()->FillRect(TRect(0, 0, list.Width(), list.Height()));
    list.Draw(b.Canvas(), 0, 0, index, enabled);
    std::vector<TColor> pixels;
    for (int y = 0; y < list.Height(); ++y)
        for (int x = 0; x < list.Width(); ++x)
            pixels.push_back(b.Pixel(x, y));
    return pixels;
}

// The pixels the entry draws on, seen on a white and on a black background.
inline int Covered(TCustomImageList& list, int index, bool enabled = true) {
    const std::vector<TColor> white = Drawn(list, index, clWhite, enabled),
                              black = Drawn(list, index, clBlack, enabled);
    int n = 0;
    for (size_t i = 0; i < white.size(); ++i)
        n += white[i] != clWhite || black[i] != clBlack;
    return n;
}

// The visible buttons of the bar that show a picture, by their picture: a list of more than one
// name means those buttons look alike.
inline std::vector<std::vector<String>> AlikeButtons(TToolBar* bar) {
    std::map<std::vector<TColor>, std::vector<String>> byPicture;
    TCustomImageList* images = bar->Images();
    for (int i = 0; images && i < bar->ButtonCount(); ++i) {
        TToolButton* b = bar->Buttons(i);
        if (!b->Visible() || b->Style() == tbsSeparator || b->Style() == tbsDivider || b->ImageIndex() < 0)
            continue;
        byPicture[Drawn(*images, b->ImageIndex(), clBtnFace)].push_back(b->Name().empty() ? b->Hint()
                                                                                          : b->Name());
    }
    std::vector<std::vector<String>> alike;
    for (auto& [picture, names] : byPicture)
        if (names.size() > 1) alike.push_back(names);
    return alike;
}

// A sheet of the list: one line per entry with its index, the picture (twice its size, and the
// disabled form beside it when the list of disabled forms is given) and what the table says it
// is. Saved as a PNG file.
inline bool SavePictureSheet(const String& file, TCustomImageList& list, const TPictureRow* rows, int count,
                             TCustomImageList* disabled = nullptr) {
    const int cell = list.Height() * 2, line = cell + 6, columns = 2;
    const int perColumn = (count + columns - 1) / columns, columnWidth = 420;
    TBitmap sheet(columns * columnWidth, perColumn * line + 8);
    TCanvas* c = sheet.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, sheet.Width(), sheet.Height()));
    c->Font()->SetName("WenQuanYi Micro Hei");
    c->Font()->SetHeight(-13);
    auto twice = [&](TCustomImageList& from, int index, int x, int y) {
        TBitmap one(from.Width(), from.Height());
        one.Canvas()->Brush()->SetColor(clBtnFace);
        one.Canvas()->FillRect(TRect(0, 0, from.Width(), from.Height()));
        from.Draw(one.Canvas(), 0, 0, index, true);
        c->StretchBlt(TRect(x, y, x + cell, y + cell), one, TRect(0, 0, one.Width(), one.Height()),
                      cmSrcCopy);
    };
    for (int i = 0; i < count && i < list.Count(); ++i) {
        const int x = i / perColumn * columnWidth + 6, y = i % perColumn * line + 4;
        c->Brush()->SetColor(clWhite);
        c->TextOut(x, y + cell / 2 - 8, IntToStr(i));
        twice(list, i, x + 36, y);
        int textX = x + 36 + cell + 8;
        if (disabled && i < disabled->Count()) {
            twice(*disabled, i, textX, y);
            textX += cell + 8;
        }
        c->Brush()->SetColor(clWhite);
        const String meaning = *rows[i].Meaning ? String(rows[i].Meaning) : String("(no button uses it)");
        c->TextOut(textX, y + cell / 2 - 8,
                   meaning + (*rows[i].IconName ? "  " + String(rows[i].IconName) : ""));
    }
    return SaveBitmapAsPng(sheet, file);
}

} // namespace picturechecks
