// Drawing the wrapped lines: placing the (rotated) block in the device box, spreading the
// rounding left between lines and between characters, and one text output per format run with
// explicit advances, so every line keeps its 600-dpi width on any device.
#include "report/vrDrawText.h"

#include "report/vrDrawTextLock.h"
#include "rtl/MathUtils.h"

#include <cmath>
#include <cstdlib>

namespace {

int RoundPx(Extended x) {
    return static_cast<int>(Round(x));
}

// Cosine and sine of a rotation in degrees, exact at the right angles.
void Direction(Integer degrees, Extended& c, Extended& s) {
    // The double modulo also brings negative angles into 0..359, so -90 takes the 270 branch.
    const Integer d = ((degrees % 360) + 360) % 360;
    switch (d) {
    case 0:
        c = 1, s = 0;
        return;
    case 90:
        c = 0, s = 1;
        return;
    case 180:
        c = -1, s = 0;
        return;
    case 270:
        c = 0, s = -1;
        return;
    default:
        c = std::cos(d * M_PI / 180);
        s = std::sin(d * M_PI / 180);
    }
}

// Adds exactly extra to the n entries from first, taking units away when it is negative. Each
// entry gets the whole share and SpreadIncrements scatters the remainder: for n = 4 and extra =
// -10 each gets -2, then entries 0 and 2 one more -1.
void Spread(std::vector<int>& values, Integer first, Integer n, Integer extra) {
    if (extra == 0 || n <= 0) return;
    const Integer unit = extra > 0 ? 1 : -1;
    Integer count = std::abs(extra);
    if (count >= n) {
        for (Integer k = 0; k < n; ++k)
            values[static_cast<size_t>(first + k)] += (count / n) * unit;
        count %= n;
    }
    SpreadIncrements(values, first, first + n - 1, count, unit);
}

} // namespace

// Halves the range and the count together until a single increment is left, which lands at the end
// of its range's first half. The count must not exceed the number of entries, or increments are
// lost in empty halves; Spread ensures this by passing a remainder.
void SpreadIncrements(std::vector<int>& values, Integer first, Integer last, Integer count, Integer unit) {
    if (count <= 0 || first > last) return;
    const Integer half = std::max<Integer>(1, (last - first + 1) / 2);
    if (count == 1) {
        values[static_cast<size_t>(first + half - 1)] += unit;
        return;
    }
    SpreadIncrements(values, first, first + half - 1, count / 2, unit);
    SpreadIncrements(values, first + half, last, count - count / 2, unit);
}

// The baseline runs along (Cos, -Sin) and the lines advance along (Sin, Cos), because device y
// grows downwards.
struct TvrDrawText::TBlock {
    Integer X = 0, Y = 0, W = 0;
    Extended Cos = 1, Sin = 0;
};

// The result is negative, which asks for a character height, not a cell height. A printer uses its
// own resolution and PrintZoom, other canvases 96 dpi and VertScale: 10 pt gives -83 at 600 dpi
// and -13 on screen, both at scale 1.
Integer TvrDrawText::DeviceFontHeight(TCanvas& canvas, Integer sizePt, bool horizontal) {
    if (IsPrinterCanvas(canvas)) {
        const int dpi = canvas.GetDeviceCaps(horizontal ? LOGPIXELSX : LOGPIXELSY);
        return -RoundPx(sizePt * static_cast<Extended>(dpi) * PrintZoom / 72);
    }
    return -RoundPx(sizePt * VertScale * 96 / 72);
}

TvrDrawText::TBlock TvrDrawText::PlaceBlock(Integer H, TvrVAlign vAlign) {
    // Brings a negative rotation into 0..359 in the member itself, so the branches below and the
    // Rotation == 0 tests in DrawLayoutLine see one form.
    Rotation = (Rotation + 360) % 360;
    const Integer L = DeviceBox.Left, T = DeviceBox.Top, Rt = DeviceBox.Right, B = DeviceBox.Bottom;
    TBlock b;
    Direction(Rotation, b.Cos, b.Sin);
    const Extended ac = std::fabs(b.Cos), as = std::fabs(b.Sin);
    // Solves W * ac + H * as = box width, so the turned block spans the box from side to side. A
    // box 1000 wide with H = 100 at 30 degrees gives 950 / 0.866 = 1097. Used only at oblique
    // angles, where ac is not zero.
    auto slanted = [&] { return RoundPx((Rt - L - as * H) / ac); };
    Integer m = 0;
    const Integer r = Rotation;
    if (r == 0) {
        b.W = Rt - L, b.X = L, b.Y = T, m = B - T;
    } else if (r < 90) {
        b.W = slanted(), b.X = L, b.Y = T + RoundPx(b.W * as), m = B - b.Y - RoundPx(H * ac) + H;
    } else if (r == 90) {
        b.W = B - T, b.X = L, b.Y = B, m = Rt - L;
    } else if (r < 180) {
        b.W = slanted(), b.X = L + RoundPx(b.W * ac), b.Y = B, m = (B - T) - RoundPx(H * ac + b.W * as) + H;
    } else if (r == 180) {
        b.W = Rt - L, b.X = Rt, b.Y = B, m = B - T;
    } else if (r < 270) {
        b.W = slanted(), b.X = Rt, b.Y = B - RoundPx(b.W * as), m = b.Y - T - RoundPx(H * ac) + H;
    } else if (r == 270) {
        b.W = B - T, b.X = Rt, b.Y = T, m = Rt - L;
    } else {
        b.W = slanted(), b.X = L + RoundPx(H * as), b.Y = T, m = (B - T) - RoundPx(b.W * as + H * ac) + H;
    }
    // Vertical alignment moves the block along the direction the lines advance in.
    Extended c = 1, s = 0;
    // At an oblique angle the block already fills the box's width, so it moves only vertically:
    // down, or up between 90 and 270 degrees, where later lines lie higher.
    if (r == 90 || r == 180 || r == 270)
        Direction(r, c, s);
    else if (r > 90 && r < 270)
        c = -1;
    // The room left over. In the oblique branches the H added to m cancels here, leaving box
    // height less the turned block's height. It is negative when the text is too tall, and bottom
    // alignment then pushes the start out of the box.
    const Integer d = m - H;
    if (vAlign == TvrVAlign::vaBottom) {
        b.Y += RoundPx(d * c);
        b.X += RoundPx(d * s);
    } else if (vAlign == TvrVAlign::vaCenter) {
        b.Y += RoundPx(d * c / 2);
        b.X += RoundPx(d * s / 2);
    }
    return b;
}

void TvrDrawText::DrawLayout(TCanvas& canvas, TvrHAlign hAlign, TvrVAlign vAlign) {
    const Integer n = WrappedLines.Count();
    if (n == 0 || FTags.ItemCount() == 0) return;
    TCanvasLock lock(MeasureCanvas());
    const bool printer = IsPrinterCanvas(canvas);
    const int dpiY = canvas.GetDeviceCaps(LOGPIXELSY);
    TFont& font = *canvas.Font();
    // Only the orientation is restored at the end; the canvas font keeps the name, height, style
    // and colour set here.
    const int previousOrientation = font.Orientation();
    font.Assign(*MeasureCanvas().Font());
    font.SetHeight(DeviceFontHeight(canvas, FontSizePt, false));
    TvrHTMLTags* first = FTags.GetItem(0);
    // This must precede the reading of outH below, since the first record's size sets the line
    // pitch.
    if (first->ItemCount() > 0 && !first->GetItem(0)->SameFormat) {
        TvrHTMLTag* tag = first->GetItem(0);
        font.SetStyle(tag->StyleSet);
        font.SetColor(tag->TagColor);
        font.SetHeight(DeviceFontHeight(canvas, tag->SizePt, false));
        tag->SameFormat = true;
    }
    if (Rotation != 0) font.SetOrientation((((Rotation % 360) + 360) % 360) * 10);

    const Integer outH = -font.Height();
    const Integer measH = -MeasureCanvas().Font()->Height();
    // The height the layout gives the block, in device pixels; 6.25 is 600 / 96. Three 10 pt lines
    // without spacing at scale 1 on screen: 83 * 3 / 6.25 rounds to 40.
    const Integer H =
        printer ? RoundPx(LineSpacing * VertScale * n + static_cast<Extended>(measH) * n * dpiY * PrintZoom / 600)
                : RoundPx((LineSpacing * n + measH * n / 6.25L) * VertScale);
    const Integer pitch = RoundPx(LineSpacing * VertScale) + outH;
    // What rounding the pitch lost or gained over the block. In the example above 3 * 13 = 39
    // leaves 1, so the two advances become 14 and 13.
    const Integer gap = Wysiwyg ? H - n * pitch : 0;

    TBlock b = PlaceBlock(H, vAlign);
    std::vector<int> adv(static_cast<size_t>(std::max<Integer>(0, n - 1)), pitch);
    if (n > 1) Spread(adv, 0, n - 1, gap);
    canvas.SetBkMode(TRANSPARENT);
    Integer x = b.X, y = b.Y;
    for (Integer k = 0; k < n; ++k) {
        const std::intptr_t value = WrappedLines.Objects(k);
        Integer indent = 0;
        TvrHAlign align = hAlign;
        // Bit 1 of a line's value asks for the paragraph indent, bit 2 exempts the line from
        // justification.
        if ((value & 1) && (hAlign == TvrHAlign::haLeft || hAlign == TvrHAlign::haBlock)) indent = RoundPx(ParagraphGap * HorzScale);
        if ((value & 2) && hAlign == TvrHAlign::haBlock) align = RTLReading ? TvrHAlign::haRight : TvrHAlign::haLeft;
        DrawLayoutLine(canvas, k, align, x + indent, y, b.W - indent);
        if (k < n - 1) {
            y += RoundPx(adv[static_cast<size_t>(k)] * b.Cos);
            x += RoundPx(adv[static_cast<size_t>(k)] * b.Sin);
        }
    }
    font.SetOrientation(previousOrientation);
}

void TvrDrawText::DrawLayoutLine(TCanvas& canvas, Integer k, TvrHAlign align, Integer x, Integer y,
                                 Integer w) {
    TFont& font = *canvas.Font();
    const WideString line = WrappedLines.Strings(k);
    const TvrTextUnits units = MakeTextUnits(line, font.Charset(), UseDefaultCharset);
    const Integer n = units.Count();
    // An empty line draws nothing, but DrawLayout still advances past it.
    if (n == 0) return;
    TCanvasLock lock(MeasureCanvas());
    const TFontStyles style = font.Style();
    FTags.DefaultStyle = style;
    // Both canvases must measure from the same starting style for their widths to be comparable.
    MeasureCanvas().Font()->SetStyle(style);
    const Integer layoutSpacing = RoundPx(CharSpacing * 6.25L);
    Integer w1 =
        FTags.MeasureChars(Advances, line, MeasureCanvas(), k, layoutSpacing, false, UseDefaultCharset) -
        layoutSpacing;
    const Integer deviceSpacing = RoundPx(CharSpacing * HorzScale);
    // This measure must come second: it overwrites Advances with the device's values, which are
    // corrected and drawn below.
    const Integer w2 =
        FTags.MeasureChars(Advances, line, canvas, k, deviceSpacing, false, UseDefaultCharset) -
        deviceSpacing;
    font.SetStyle(style);

    int dpiX = canvas.GetDeviceCaps(LOGPIXELSX);
    if (dpiX == 0) dpiX = 96;
    const bool printer = IsPrinterCanvas(canvas);
    // Converts the layout width to device pixels: 5000 units become 800 on screen at scale 1, or
    // 2500 on a 300 dpi printer at zoom 1.
    w1 = printer ? RoundPx(w1 * PrintZoom / (600.0L / dpiX)) : RoundPx(w1 / 6.25L * HorzScale);
    // With equal widths nothing is corrected, and alignment uses the device's own width.
    if (!Wysiwyg) w1 = w2;
    Integer extra = w1 - w2;

    Extended c = 1, s = 0;
    Direction(Rotation, c, s);
    std::vector<Integer> spaces;
    if (align == TvrHAlign::haBlock) {
        for (Integer u = 0; u < n; ++u)
            if (units.Text[static_cast<size_t>(u)] == u' ' || units.Text[static_cast<size_t>(u)] == u'\u00A0')
                spaces.push_back(u);
        // A line without spaces cannot be stretched, so it falls back to left and keeps the layout
        // correction in extra; otherwise extra is measured against the full line width.
        if (spaces.empty())
            align = TvrHAlign::haLeft;
        else
            extra = std::abs(w) - w2;
    }
    if (align == TvrHAlign::haRight) {
        // At rotation 0 the added pixel and the later x -= 1 cancel, so the line ends at w, or one
        // pixel earlier when bold or italic.
        x += RoundPx((w - w1 + 1) * c);
        y -= RoundPx((w - w1 + 1) * s);
        x -= 1;
        if ((style.Contains(fsBold) || style.Contains(fsItalic)) && Rotation == 0) x -= 1;
    } else if (align == TvrHAlign::haCenter) {
        x += RoundPx((w - w1) / 2.0L * c);
        y -= RoundPx((w - w1) / 2.0L * s);
    }
    if (align == TvrHAlign::haBlock) {
        const Integer unit = extra > 0 ? 1 : -1;
        const Integer count = std::abs(extra);
        // The first spaces take the remainder: 11 pixels over 4 spaces are added as 3, 3, 3 and 2.
        const Integer each = count / static_cast<Integer>(spaces.size());
        const Integer rest = count % static_cast<Integer>(spaces.size());
        for (size_t j = 0; j < spaces.size(); ++j)
            Advances[static_cast<size_t>(spaces[j])] +=
                (each + (static_cast<Integer>(j) < rest ? 1 : 0)) * unit;
    } else {
        Spread(Advances, 0, n, extra);
    }

    // Format runs: one text output each, with the run's advances.
    TvrHTMLTags* tags =
        k < FTags.ItemCount() && FTags.GetItem(k)->ItemCount() > 0 ? FTags.GetItem(k) : nullptr;
    // The index is capped at the line's last record. Null means the line has no records and goes
    // out as one run.
    auto record = [&](Integer u) -> TvrHTMLTag* {
        if (!tags) return nullptr;
        return tags->GetItem(std::min(units.Record[static_cast<size_t>(u)], tags->ItemCount() - 1));
    };
    auto applyRecord = [&](TvrHTMLTag* tag) {
        font.SetHeight(DeviceFontHeight(canvas, tag->SizePt, true));
        font.SetStyle(tag->StyleSet);
        font.SetColor(tag->TagColor);
        tag->SameFormat = true;
    };
    TvrHTMLTag* current = record(0);
    // A line that starts with a change of format (a wrapped line beginning right after a tag)
    // takes that format before its first run.
    if (current && !current->SameFormat) applyRecord(current);
    // The offset is perpendicular to the baseline and is added only at output, never to x and y,
    // so it does not build up from run to run.
    Integer shift = current ? RoundPx(current->Lowered * current->SizePt * VertScale) : 0;
    Integer start = 0;
    while (start < n) {
        Integer end = start + 1;
        while (end < n) {
            TvrHTMLTag* tag = record(end);
            // A run ends only where a new record begins that changes the format; records marked
            // SameFormat join the run before them.
            if (tag && !tag->SameFormat && tag != record(end - 1)) break;
            ++end;
        }
        const WideString run =
            units.Text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        canvas.ExtTextOut(x + RoundPx(shift * s), y + RoundPx(shift * c), TextOutFlags, &DeviceBox, run,
                          Wysiwyg ? &Advances[static_cast<size_t>(start)] : nullptr);
        // The next format is applied only after the run is drawn, and the position moves by the
        // corrected advances, so the runs join without gaps.
        if (end < n) {
            TvrHTMLTag* tag = record(end);
            applyRecord(tag);
            shift = RoundPx(tag->Lowered * tag->SizePt * VertScale);
            Integer width = 0;
            for (Integer u = start; u < end; ++u)
                width += Advances[static_cast<size_t>(u)];
            if (Rotation == 0) {
                x += width;
            } else {
                x += RoundPx(width * c);
                y -= RoundPx(width * s);
            }
        }
        start = end;
    }
}
