// The text layout object: its settings, the process-wide instance and lock, and laying out
// paragraphs into wrapped lines at 600 dots per inch.
#include "report/vrDrawText.h"

#include "gui/Bitmap.h"
#include "report/vrDrawTextLock.h"
#include "report/vrFigureText.h"
#include "report/vrRounding.h"
#include "report/vrSameBytes.h"
#include "rtl/CodePage.h"
#include "rtl/MathUtils.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

namespace {
std::mutex gTextLayoutLock;
} // namespace

std::mutex& TextLayoutLock() {
    return gTextLayoutLock;
}

namespace {
// How many times the running thread holds the layout lock through LockLayout.
thread_local int tLayoutDepth = 0;

// The measuring canvas's own lock for a scope, skipped while the running thread holds the layout
// lock: every layout object's canvas is used under that lock only, so it already keeps the canvas
// to one thread (a text object takes it around each layout, twice per text otherwise).
class TMeasureLock {
public:
    explicit TMeasureLock(TCanvas& canvas) : FCanvas(tLayoutDepth > 0 ? nullptr : &canvas) {
        if (FCanvas) FCanvas->Lock();
    }
    ~TMeasureLock() {
        if (FCanvas) FCanvas->Unlock();
    }
    TMeasureLock(const TMeasureLock&) = delete;
    TMeasureLock& operator=(const TMeasureLock&) = delete;

private:
    TCanvas* FCanvas;
};
} // namespace

TvrDrawText& SharedLayout() {
    static std::unique_ptr<TvrDrawText> layout = std::make_unique<TvrDrawText>();
    return *layout;
}

// The wrapped lines of texts laid out before, by the settings LayoutText reads (numbered in the
// order first met; of the layout box only its size; the measuring canvas's mapping too) and the
// text. Forgotten all at once when full.
// The texts are found through an open-addressed table of their hash codes: a lookup reads the
// paragraphs where they are, without building a key or allocating.
struct TvrDrawText::TWrapMemory {
    static constexpr size_t MaxTexts = 1024, MaxSettings = 256, SlotCount = 4 * MaxTexts;
    struct TSettings {
        String FontName;
        std::array<std::int64_t, 16> Values{};
        Extended ParagraphGap = 0, CharSpacing = 0;
        // Compared where the values are, without copying them first (most texts in a row share
        // their settings).
        bool Holds(const std::array<std::int64_t, 16>& values, const Extended& paragraphGap,
                   const Extended& charSpacing, const String& fontName) const {
            std::uint64_t differ = 0;
            for (size_t k = 0; k < values.size(); ++k) differ |= static_cast<std::uint64_t>(Values[k] ^ values[k]);
            return differ == 0 && ParagraphGap == paragraphGap && CharSpacing == charSpacing && FontName == fontName;
        }
    };
    // A text remembered: its settings' number, hash code, paragraph count, the units of its one
    // paragraph or else each paragraph's length (low and high unit) and units one after the
    // other, and its lines. A paragraph that is its one line is not copied again into Units.
    struct TText {
        size_t Settings = 0;
        std::uint64_t Hash = 0;
        Integer Paragraphs = 0;
        bool UnitsAreLine = false;
        WideString Units;
        TWideStrings Lines;
        const WideString& OneParagraph() const { return UnitsAreLine ? Lines.StringRef(0) : Units; }
    };
    std::vector<TSettings> Settings;
    size_t LastSettings = 0;
    // The texts remembered are the first Used; those past them are entries forgotten, kept for
    // their room (never moved: their lines and units keep their room).
    std::deque<TText> Texts;
    size_t Used = 0;
    std::vector<std::int32_t> Slots = std::vector<std::int32_t>(SlotCount, -1); // indexes into Texts

    void ForgetTexts() {
        Used = 0;
        std::fill(Slots.begin(), Slots.end(), -1);
    }
    // A new entry, reusing a forgotten one's room when there is one.
    TText& NewText() {
        if (Used == Texts.size()) Texts.emplace_back();
        TText& text = Texts[Used++];
        text.Units.clear();
        return text;
    }
    static std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
        h ^= v;
        h *= 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }
    // Each paragraph's last word holds its length above its last (up to three) units.
    static std::uint64_t HashOf(size_t settings, const TWideStrings& source) {
        std::uint64_t h = Mix(0x243F6A8885A308D3ull ^ settings, static_cast<std::uint64_t>(source.Count()));
        for (Integer p = 0; p < source.Count(); ++p) {
            const WideString& line = source.StringRef(p);
            const size_t n = line.size();
            const char16_t* u = line.data();
            size_t k = 0;
            for (; k + 4 <= n; k += 4) {
                std::uint64_t v;
                std::memcpy(&v, u + k, sizeof v);
                h = Mix(h, v);
            }
            std::uint64_t rest = static_cast<std::uint64_t>(n) << 48;
            for (int shift = 0; k < n; ++k, shift += 16) rest |= static_cast<std::uint64_t>(u[k]) << shift;
            h = Mix(h, rest);
        }
        return h;
    }
    static bool SameText(const TText& text, const TWideStrings& source) {
        if (text.Paragraphs != source.Count()) return false;
        const WideString& units = text.Units;
        if (text.Paragraphs == 1) return text.OneParagraph() == source.StringRef(0);
        size_t at = 0;
        for (Integer p = 0; p < source.Count(); ++p) {
            const WideString& line = source.StringRef(p);
            const size_t n = line.size();
            if (units.size() - at < n + 2 || units[at] != static_cast<char16_t>(n & 0xFFFF) ||
                units[at + 1] != static_cast<char16_t>(n >> 16) || units.compare(at + 2, n, line) != 0)
                return false;
            at += n + 2;
        }
        return at == units.size();
    }
    // The slot of the text: the one holding it, or the empty one where it goes.
    size_t SlotOf(std::uint64_t hash, size_t settings, const TWideStrings& source) const {
        size_t slot = static_cast<size_t>(hash) & (SlotCount - 1);
        for (;; slot = (slot + 1) & (SlotCount - 1)) {
            const std::int32_t index = Slots[slot];
            if (index < 0) return slot;
            const TText& t = Texts[static_cast<size_t>(index)];
            if (t.Hash == hash && t.Settings == settings && SameText(t, source)) return slot;
        }
    }
};

// The advances of one measuring font by UTF-16 unit: the 128 ASCII units measured at once, any
// other unit outside a surrogate pair measured alone when first met. One flat table of 16-bit
// entries, so that a line is summed with one look-up per unit and no test; an advance beyond
// their range is kept as none (the line is then measured on the canvas).
struct TvrDrawText::TFontAdvances {
    static constexpr size_t MaxFonts = 8;
    // A unit not measured yet, and one whose advance cannot stand for the measure (the units of a
    // surrogate pair, a unit the canvas does not measure as one extent of its own).
    static constexpr int NotMeasured = INT16_MIN, NoAdvance = INT16_MIN + 1;
    TFontName Name;
    int Height = 0, PixelsPerInch = 0, Style = 0, Pitch = 0, Orientation = 0, Charset = 0;
    bool Usable = false;
    // The largest advance of the ASCII units, all of which have one; -1 when one has none.
    int WidestAscii = -1;
    std::vector<std::int16_t> Units = std::vector<std::int16_t>(0x10000, NotMeasured);

    static std::int16_t Entry(int advance) {
        return static_cast<std::int16_t>(advance > NoAdvance && advance <= INT16_MAX ? advance : NoAdvance);
    }
    int At(char16_t c) const { return Units[c]; }
    bool Holds(const TFont& f) const {
        return Height == f.Height() && PixelsPerInch == f.PixelsPerInch() &&
               Style == static_cast<int>(f.Style().Bits()) && Pitch == static_cast<int>(f.Pitch()) &&
               Orientation == f.Orientation() && Charset == f.Charset() && Name == f.Name();
    }
    // Measures the ASCII units of the canvas's font and forgets the other units.
    void Measure(TCanvas& canvas) {
        const TFont& f = *canvas.Font();
        Name = f.Name();
        Height = f.Height();
        PixelsPerInch = f.PixelsPerInch();
        Style = static_cast<int>(f.Style().Bits());
        Pitch = static_cast<int>(f.Pitch());
        Orientation = f.Orientation();
        Charset = f.Charset();
        std::fill(Units.begin(), Units.end(), static_cast<std::int16_t>(NotMeasured));
        std::fill(Units.begin() + 0xD800, Units.begin() + 0xE000, static_cast<std::int16_t>(NoAdvance));
        WideString all(128, u'\0');
        for (size_t c = 0; c < all.size(); ++c) all[c] = static_cast<char16_t>(c);
        std::vector<int> extents;
        canvas.TextExtentEx(all, extents);
        Usable = extents.size() == all.size();
        for (size_t c = 0; Usable && c < all.size(); ++c) Units[c] = Entry(extents[c] - (c > 0 ? extents[c - 1] : 0));
        WidestAscii = -1;
        for (size_t c = 0; Usable && c < all.size(); ++c) {
            if (Units[c] <= NoAdvance) {
                WidestAscii = -1;
                break;
            }
            WidestAscii = std::max(WidestAscii, static_cast<int>(Units[c]));
        }
    }
    // The advance of a unit of 128 and above outside a surrogate pair not measured yet, kept;
    // NoAdvance when the canvas does not measure it as one extent.
    int MeasureOther(TCanvas& canvas, char16_t c) {
        thread_local std::vector<int> extents;
        canvas.TextExtentEx(WideString(1, c), extents);
        if (extents.size() != 1 || extents[0] < 0) return NoAdvance;
        return Units[c] = Entry(extents[0]);
    }
};

TvrDrawText::TvrDrawText()
    : HyphenCodePage(DefaultAnsiCodePage()), FMeasureBitmap(std::make_unique<TBitmap>()),
      FWrapMemory(std::make_unique<TWrapMemory>()) {}

TvrDrawText::~TvrDrawText() = default;

TCanvas& TvrDrawText::FirstMeasureCanvas() const {
    FMeasureCanvas = FMeasureBitmap->Canvas();
    return *FMeasureCanvas;
}

void TvrDrawText::LockLayout() {
    if (tLayoutDepth == 0) gTextLayoutLock.lock();
    ++tLayoutDepth;
}

void TvrDrawText::UnlockLayout() {
    if (--tLayoutDepth == 0) gTextLayoutLock.unlock();
}

void TvrDrawText::ApplyFont(const TFont& font) {
    TCanvas& canvas = OwnCanvas();
    TMeasureLock lock(canvas);
    // Most texts in a row share their font: nothing is set when the measuring font is already
    // made of it.
    const TFont& f = *canvas.Font();
    if (font.Height() == FSizeOf.Height && font.PixelsPerInch() == FSizeOf.PixelsPerInch &&
        f.Height() == FSizeOf.MeasureHeight && f.Style() == font.Style() && f.Charset() == font.Charset() &&
        f.Color() == font.Color() && vrSameBytes(f.Name(), font.Name())) {
        FontSizePt = FSizeOf.SizePt;
        return;
    }
    ApplyOtherFont(font);
}

void TvrDrawText::ApplyOtherFont(const TFont& font) {
    TCanvas& canvas = OwnCanvas();
    // Most texts in a row share their font's size: the size and measuring height of the last one
    // are kept and reused while its height and resolution stay.
    if (font.Height() != FSizeOf.Height || font.PixelsPerInch() != FSizeOf.PixelsPerInch) {
        FSizeOf.Height = font.Height();
        FSizeOf.PixelsPerInch = font.PixelsPerInch();
        FSizeOf.SizePt = font.Size();
        // A whole number of points always lies within Round's range: rounded as Round rounds it.
        FSizeOf.MeasureHeight =
            -static_cast<int>(vrRoundHalfEven(FSizeOf.SizePt * static_cast<Extended>(LayoutDpi) / 72));
    }
    FontSizePt = FSizeOf.SizePt;
    // Each attribute is set only when it differs (most texts in a row share their font): the
    // setters change nothing then either.
    TFont& f = *canvas.Font();
    bool changed = false;
    if (!vrSameBytes(f.Name(), font.Name())) {
        f.SetName(font.Name());
        changed = true;
    }
    if (f.Height() != FSizeOf.MeasureHeight) {
        f.SetHeight(FSizeOf.MeasureHeight);
        changed = true;
    }
    if (f.Style() != font.Style()) {
        f.SetStyle(font.Style());
        changed = true;
    }
    if (f.Charset() != font.Charset()) {
        f.SetCharset(font.Charset());
        changed = true;
    }
    if (f.Color() != font.Color()) {
        f.SetColor(font.Color());
        changed = true;
    }
    if (changed) ++FCanvasUses;
}

bool TvrDrawText::IsPrinterCanvas(TCanvas& canvas) {
    return canvas.GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER;
}

void TvrDrawText::LayoutText(const TWideStrings& source) {
    TMeasureLock lock(MeasureCanvas());
    SourceText.clear();
    WrappedLines.Clear();
    if (source.Count() == 0) return;
    TFont& font = *MeasureCanvas().Font();
    FTags.SetDefaults(font.Color(), FontSizePt, font.Style());
    const TFontStyles style = font.Style();
    const bool turned = TurnedRotation(Rotation);
    const Extended width = turned ? LayoutBox.Bottom - LayoutBox.Top : LayoutBox.Right - LayoutBox.Left;
    const auto fullWidth = static_cast<Integer>(Round(width * 6.25L));
    const auto firstWidth = static_cast<Integer>(Round((width - ParagraphGap) * 6.25L));
    const auto spacing = static_cast<Integer>(Round(CharSpacing * 6.25L));
    for (Integer p = 0; p < source.Count(); ++p) {
        WideString line = source.Strings(p);
        if (line.empty()) line.assign(1, u' ');
        SourceText += line;
        SourceText += u"\r\n";
        const Integer before = WrappedLines.Count();
        WrapParagraph(std::move(line), fullWidth, firstWidth, spacing);
        const Integer added = WrappedLines.Count() - before;
        if (added > 0) {
            WrappedLines.SetObjects(before, 1);
            if (added == 1)
                WrappedLines.SetObjects(before, 3);
            else
                WrappedLines.SetObjects(WrappedLines.Count() - 1, 2);
        }
    }
    font.SetStyle(style);
}

namespace {
// The line an empty paragraph is laid out as.
const WideString& BlankLine() {
    static const WideString blank(1, u' ');
    return blank;
}
} // namespace

void TvrDrawText::WrappedLinesOf(const TWideStrings& source, TWideStrings& lines) {
    const TWideStrings& wrapped = LinesOf(source, lines);
    if (&wrapped != &lines) lines.SetOneLine(wrapped.StringRef(0), 3);
}

namespace {
// Whether the n >= 2 units from p are all ASCII: looked at four units a word, the last word
// overlapping the one before (two units a word below four units).
bool UnitsAreAscii(const char16_t* p, size_t n) {
    const auto word = [](const char16_t* at, auto size) {
        decltype(size) w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    if (n < 4) return ((word(p, std::uint32_t{}) | word(p + n - 2, std::uint32_t{})) & 0xFF80FF80u) == 0;
    std::uint64_t any = word(p + n - 4, std::uint64_t{});
    for (size_t i = 0; i + 4 <= n; i += 4) any |= word(p + i, std::uint64_t{});
    return (any & 0xFF80FF80FF80FF80ull) == 0;
}

// The canvas's measurer, taken when the program starts (a text laid out before that, were there
// one, would only be laid out in full: the measurer would not be told the canvas's).
TvrTextMeasurer* const gCanvasMeasurer = &DefaultTextMeasurer();
} // namespace

const TWideStrings& TvrDrawText::LinesOf(const TWideStrings& source, TWideStrings& lines) {
    // A paragraph without markup that stays on one line, measured by the canvas's advances, is
    // its own line: nothing to look up or remember, and the source itself when it holds that line.
    if (MeasuresOneLines() && source.Count() == 1) {
        TMeasureLock lock(OwnCanvas());
        const WideString& first = source.StringRef(0);
        const WideString& line = first.empty() ? BlankLine() : first;
        if (MeasureOneLine(line, false) == TOneLine::Fits) {
            if (!first.empty() && &source != &lines) return source;
            lines.SetOneLine(line, 3);
            return lines;
        }
    }
    return LinesLaidOut(source, lines);
}

const TWideStrings& TvrDrawText::LinesLaidOut(const TWideStrings& source, TWideStrings& lines) {
    if (FTags.Measurer() != gCanvasMeasurer) {
        LayoutText(source);
        lines.Assign(WrappedLines);
        return lines;
    }
    TWrapMemory& m = *FWrapMemory;
    const TFont& font = *OwnCanvas().Font();
    const std::array<std::int64_t, 16> values = {
        font.Height(),     static_cast<std::int64_t>(font.Style().Bits()), font.Charset(),
        font.Pitch(),      font.Orientation(),                            font.Color(),
        FontSizePt,        WordWrap,                                      FTags.TagsAllowed,
        WordBreak,         UseDefaultCharset,                             HyphenCodePage,
        Rotation,          LayoutBox.Right - LayoutBox.Left,              LayoutBox.Bottom - LayoutBox.Top,
        OwnCanvas().GetMapMode()};
    const auto holds = [&](const TWrapMemory::TSettings& s) {
        return s.Holds(values, ParagraphGap, CharSpacing, font.Name());
    };
    if (m.LastSettings >= m.Settings.size() || !holds(m.Settings[m.LastSettings])) {
        m.LastSettings = 0;
        while (m.LastSettings < m.Settings.size() && !holds(m.Settings[m.LastSettings])) ++m.LastSettings;
        if (m.LastSettings == m.Settings.size()) {
            if (m.Settings.size() >= TWrapMemory::MaxSettings) {
                m.Settings.clear();
                m.ForgetTexts();
                m.LastSettings = 0;
            }
            m.Settings.push_back({font.Name(), values, ParagraphGap, CharSpacing});
        }
    }
    const std::uint64_t hash = TWrapMemory::HashOf(m.LastSettings, source);
    size_t slot = m.SlotOf(hash, m.LastSettings, source);
    if (const std::int32_t index = m.Slots[slot]; index >= 0) {
        lines.Assign(m.Texts[static_cast<size_t>(index)].Lines);
        return lines;
    }
    if (!LayOutOneLine(source)) LayoutText(source);
    if (m.Used >= TWrapMemory::MaxTexts) {
        m.ForgetTexts();
        slot = m.SlotOf(hash, m.LastSettings, source);
    }
    TWrapMemory::TText& text = m.NewText();
    text.Settings = m.LastSettings;
    text.Hash = hash;
    text.Paragraphs = source.Count();
    text.Lines.Assign(WrappedLines);
    lines.Assign(text.Lines);
    text.UnitsAreLine =
        source.Count() == 1 && text.Lines.Count() == 1 && text.Lines.StringRef(0) == source.StringRef(0);
    if (text.UnitsAreLine) {
        // Compared through its line.
    } else if (source.Count() == 1) {
        text.Units = source.StringRef(0);
    } else {
        size_t units = 0;
        for (Integer p = 0; p < source.Count(); ++p) units += 2 + source.StringRef(p).size();
        text.Units.reserve(units);
        for (Integer p = 0; p < source.Count(); ++p) {
            const WideString& line = source.StringRef(p);
            const char16_t length[2] = {static_cast<char16_t>(line.size() & 0xFFFF),
                                        static_cast<char16_t>(line.size() >> 16)};
            text.Units.append(length, 2);
            text.Units += line;
        }
    }
    m.Slots[slot] = static_cast<std::int32_t>(m.Used - 1);
    return lines;
}

TvrDrawText::TOneLine TvrDrawText::MeasureOneLine(const WideString& line, bool canvasToo) {
    // Without markup the paragraph keeps its units and every one has the default format, so
    // WrapParagraph's measure is the running extent of the text's units plus the spacing of each
    // unit, and the paragraph stays whole when that is below the first line's width.
    if (line.size() < 2 || !WordWrap) return TOneLine::Fits;
    KeepOneLineRoom();
    // A line of units that are its own units (its font's character set not asked), none of them
    // in a surrogate pair, is the sum of their advances, as the canvas measures it.
    if (OwnCanvas().Font()->Charset() == DEFAULT_CHARSET || UseDefaultCharset) {
        // Found again only when the canvas may have changed since (most texts in a row share
        // their font, and the layout object is used for nothing else in between).
        if (FAdvancesAt != FCanvasUses) FindKnownAdvances();
        if (TFontAdvances* advances = FKnownAdvances) {
            // A line of ASCII units no wider than the widest of them times their count, with the
            // spacing, is known to stay whole without summing their advances.
            const std::int64_t n = static_cast<std::int64_t>(line.size());
            if (advances->WidestAscii >= 0 &&
                n * (advances->WidestAscii + FOneLineRoom.Spacing) < FOneLineRoom.FirstWidth &&
                UnitsAreAscii(line.data(), line.size()))
                return TOneLine::Fits;
            // Summed at once, with the least entry met; a line holding a unit not measured yet or
            // without an advance of its own is gone through again unit by unit.
            const TFontAdvances& known = *advances;
            int least = INT_MAX;
            std::int64_t sum = 0;
            for (const char16_t c : line) {
                const int advance = known.At(c);
                least = std::min(least, advance);
                sum += advance;
            }
            if (least > TFontAdvances::NoAdvance) {
                const Integer total =
                    static_cast<Integer>(sum) + static_cast<Integer>(line.size()) * FOneLineRoom.Spacing;
                return total < FOneLineRoom.FirstWidth ? TOneLine::Fits : TOneLine::Wraps;
            }
            return MeasureOneLineUnitByUnit(line, canvasToo, advances);
        }
    }
    return MeasureOneLineUnitByUnit(line, canvasToo, nullptr);
}

void TvrDrawText::KeepOneLineRoom() {
    const bool turned = TurnedRotation(Rotation);
    const Integer width = turned ? LayoutBox.Bottom - LayoutBox.Top : LayoutBox.Right - LayoutBox.Left;
    // The first line's width and the spacing in layout units, worked out again only when the
    // width or the spacing differ from the last line's (most lines in a row share them).
    if (!FOneLineRoom.Known || FOneLineRoom.Width != width || FOneLineRoom.ParagraphGap != ParagraphGap ||
        FOneLineRoom.CharSpacing != CharSpacing)
        SetOneLineRoom(width);
}

bool TvrDrawText::MeasuresOneLines() const {
    return FTags.Measurer() == gCanvasMeasurer && !FTags.TagsAllowed;
}

Integer TvrDrawText::OneLineAsciiRoom() {
    // MeasureOneLine's bound for ASCII lines, n * (widest + spacing) < first width, solved for n.
    if (!WordWrap) return INT_MAX;
    TMeasureLock lock(OwnCanvas());
    KeepOneLineRoom();
    if (OwnCanvas().Font()->Charset() != DEFAULT_CHARSET && !UseDefaultCharset) return 1;
    if (FAdvancesAt != FCanvasUses) FindKnownAdvances();
    const TFontAdvances* advances = FKnownAdvances;
    if (!advances || advances->WidestAscii < 0) return 1;
    const std::int64_t perUnit = std::int64_t{advances->WidestAscii} + FOneLineRoom.Spacing;
    if (perUnit <= 0 || FOneLineRoom.FirstWidth <= 0) return 1;
    return static_cast<Integer>(
        std::clamp<std::int64_t>((FOneLineRoom.FirstWidth - 1) / perUnit, 1, INT_MAX));
}

bool TvrDrawText::WithinAsciiRoom(const WideString& line, Integer room) {
    const size_t n = line.size();
    return n == 1 || (n >= 2 && n <= static_cast<size_t>(room) && UnitsAreAscii(line.data(), n));
}

void TvrDrawText::SetOneLineRoom(Integer width) {
    FOneLineRoom.Known = true;
    FOneLineRoom.Width = width;
    FOneLineRoom.ParagraphGap = ParagraphGap;
    FOneLineRoom.CharSpacing = CharSpacing;
    FOneLineRoom.FirstWidth = static_cast<Integer>(Round((width - ParagraphGap) * 6.25L));
    FOneLineRoom.Spacing = static_cast<Integer>(Round(CharSpacing * 6.25L));
}

void TvrDrawText::FindKnownAdvances() {
    TCanvas& canvas = OwnCanvas();
    // The entry of the last font is tried first.
    TFontAdvances* last = FLastFontAdvances < FFontAdvances.size() ? FFontAdvances[FLastFontAdvances].get() : nullptr;
    if (last && canvas.GetMapMode() == MM_TEXT && last->Holds(*canvas.Font()))
        FKnownAdvances = last->Usable ? last : nullptr;
    else
        FKnownAdvances = FontAdvances(canvas);
    FAdvancesAt = FCanvasUses;
}

TvrDrawText::TOneLine TvrDrawText::MeasureOneLineUnitByUnit(const WideString& line, bool canvasToo,
                                                            TFontAdvances* advances) {
    TCanvas& canvas = OwnCanvas();
    const Integer spacing = FOneLineRoom.Spacing;
    Integer total = 0;
    bool summed = advances != nullptr;
    if (summed) {
        for (const char16_t c : line) {
            int advance = advances->At(c);
            if (advance == TFontAdvances::NotMeasured) advance = advances->MeasureOther(canvas, c);
            if (advance == TFontAdvances::NoAdvance) {
                summed = false;
                total = 0;
                break;
            }
            total += advance;
        }
    }
    if (summed) {
        total += static_cast<Integer>(line.size()) * spacing;
    } else {
        if (!canvasToo) return TOneLine::Unknown;
        const TvrTextUnits units = MakeTextUnits(line, canvas.Font()->Charset(), UseDefaultCharset);
        const size_t n = units.Text.size();
        if (n > 0) {
            FTags.Measurer()->RunningExtents(canvas, units.Text, FOneLineExtents);
            FOneLineExtents.resize(n);
            total = FOneLineExtents[n - 1] + static_cast<Integer>(n) * spacing;
        }
    }
    return total < FOneLineRoom.FirstWidth ? TOneLine::Fits : TOneLine::Wraps;
}

bool TvrDrawText::LayOutOneLine(const TWideStrings& source) {
    if (FTags.TagsAllowed || source.Count() != 1) return false;
    TMeasureLock lock(OwnCanvas());
    const WideString& first = source.StringRef(0);
    const WideString& line = first.empty() ? BlankLine() : first;
    if (MeasureOneLine(line, true) != TOneLine::Fits) return false;
    SourceText = line;
    SourceText += u"\r\n";
    WrappedLines.Clear();
    AddWrappedLine(line);
    WrappedLines.SetObjects(0, 1);
    WrappedLines.SetObjects(0, 3);
    return true;
}

TvrDrawText::TFontAdvances* TvrDrawText::FontAdvances(TCanvas& canvas) {
    // Only the canvas's own measure without a mapping sums alike (WrappedLinesOf, the one caller,
    // has made sure the measurer is the canvas's).
    if (canvas.GetMapMode() != MM_TEXT) return nullptr;
    const TFont& f = *canvas.Font();
    // Most texts in a row share their font: the entry of the last one is tried first.
    if (FLastFontAdvances < FFontAdvances.size() && FFontAdvances[FLastFontAdvances]->Holds(f)) {
        TFontAdvances& last = *FFontAdvances[FLastFontAdvances];
        return last.Usable ? &last : nullptr;
    }
    size_t k = 0;
    while (k < FFontAdvances.size() && !FFontAdvances[k]->Holds(f)) ++k;
    if (k == FFontAdvances.size()) {
        if (FFontAdvances.size() < TFontAdvances::MaxFonts) {
            FFontAdvances.push_back(std::make_unique<TFontAdvances>());
        } else {
            k = FNextFontAdvances;
            FNextFontAdvances = (FNextFontAdvances + 1) % TFontAdvances::MaxFonts;
        }
        FFontAdvances[k]->Measure(canvas);
    }
    FLastFontAdvances = k;
    return FFontAdvances[k]->Usable ? FFontAdvances[k].get() : nullptr;
}

void TvrDrawText::AddWrappedLine(const WideString& text) {
    WrappedLines.Add(text);
}

void TvrDrawText::WrapParagraph(WideString text, Integer fullWidth, Integer firstWidth, Integer spacing) {
    if (FTags.ItemCount() > 0) FTags.NewLine();
    FTags.ExpandTags(text);
    FTags.NextPos += 2;
    const Integer L = static_cast<Integer>(text.size());
    const Integer lineIndex = FTags.ItemCount() - 1;
    TFont& font = *MeasureCanvas().Font();
    if (L < 2 || !WordWrap) {
        const TvrHTMLTags* tags = FTags.GetItem(lineIndex);
        if (tags->ItemCount() > 0 && !tags->GetItem(0)->SameFormat) font.SetStyle(tags->GetItem(0)->StyleSet);
        AddWrappedLine(text);
        return;
    }
    const Integer total =
        FTags.MeasureChars(Advances, text, MeasureCanvas(), lineIndex, spacing, true, UseDefaultCharset);
    const TvrTextUnits units = MakeTextUnits(text, font.Charset(), UseDefaultCharset);
    if (units.Count() != L) {
        // The byte path gave units other than the characters: running sums per character.
        std::vector<int> perChar(static_cast<size_t>(L), 0);
        for (Integer k = 0; k < units.Count(); ++k) {
            const int advance =
                Advances[static_cast<size_t>(k)] - (k > 0 ? Advances[static_cast<size_t>(k - 1)] : 0);
            perChar[static_cast<size_t>(units.Record[static_cast<size_t>(k)])] += advance;
        }
        if (Advances.size() < perChar.size()) Advances.resize(perChar.size());
        for (size_t k = 0; k < perChar.size(); ++k)
            Advances[k] = perChar[k] + (k > 0 ? Advances[k - 1] : 0);
    }
    // A character of two UTF-16 units is never broken: its high unit carries the whole width.
    for (Integer k = 1; k < L; ++k) {
        const char16_t hi = text[static_cast<size_t>(k - 1)], lo = text[static_cast<size_t>(k)];
        if (hi >= 0xD800 && hi <= 0xDBFF && lo >= 0xDC00 && lo <= 0xDFFF)
            Advances[static_cast<size_t>(k - 1)] = Advances[static_cast<size_t>(k)];
    }
    if (total < firstWidth) {
        AddWrappedLine(text);
        return;
    }
    // 1-based positions as in the text; A(i) is the running sum through character i.
    auto A = [&](Integer i) { return Advances[static_cast<size_t>(i - 1)]; };
    auto chars = [&](Integer from, Integer to) { // from..to inclusive
        return to >= from ? text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1))
                          : WideString();
    };
    Integer lineStart = 1, breakAt = 1, consumed = 0, limit = firstWidth;
    Integer i = 1;
    while (i <= L) {
        if (text[static_cast<size_t>(i - 1)] == u' ') {
            const TvrHTMLTags* tags = FTags.GetItem(FTags.ItemCount() - 1);
            const Integer r = i - lineStart;
            const bool noBreak = FTags.TagsAllowed && r < tags->ItemCount() && tags->GetItem(r)->NoBreak;
            if (!noBreak) breakAt = i;
        }
        if (A(i) - consumed <= limit) {
            ++i;
            continue;
        }
        if (breakAt == lineStart && i == lineStart) {
            // One character wider than the line goes on a line of its own, both units of a pair.
            const char16_t c = text[static_cast<size_t>(i - 1)];
            const Integer n = i < L && c >= 0xD800 && c <= 0xDBFF ? 2 : 1;
            AddWrappedLine(chars(i, i + n - 1));
            FTags.SplitLastLine(n, false);
            breakAt = i + n - 1;
        } else if (const Integer figure = breakAt == lineStart ? vrFigureCutStart(text, i - 1) + 1 : 0;
                   figure > lineStart) {
            // No blank on the line and the break would cut a figure: the line ends before it.
            AddWrappedLine(chars(lineStart, figure - 1));
            FTags.SplitLastLine(figure - lineStart, false);
            breakAt = figure - 1;
        } else if (breakAt == lineStart && WordBreak) {
            const WideString p = HyphenPrefix(text, lineStart, i, L, HyphenCodePage);
            const Integer length = p.empty() ? i - lineStart : static_cast<Integer>(p.size());
            AddWrappedLine(p.empty() ? chars(lineStart, i - 1) : p + u"-");
            FTags.SplitLastLine(length, !p.empty());
            breakAt = lineStart + length - 1;
        } else if (breakAt == lineStart) {
            AddWrappedLine(chars(lineStart, i - 1));
            FTags.SplitLastLine(i - lineStart, false);
            breakAt = i - 1;
        } else if (WordBreak) {
            const WideString p = HyphenPrefix(text, breakAt + 1, i, L, HyphenCodePage);
            if (!p.empty()) {
                AddWrappedLine(chars(lineStart, breakAt) + p + u"-");
                FTags.SplitLastLine(breakAt - lineStart + 1 + static_cast<Integer>(p.size()), true);
                breakAt += static_cast<Integer>(p.size());
            } else {
                AddWrappedLine(chars(lineStart, breakAt - 1));
                FTags.SplitLastLine(breakAt - lineStart + 1, false);
            }
        } else {
            AddWrappedLine(chars(lineStart, breakAt - 1));
            FTags.SplitLastLine(breakAt - lineStart + 1, false);
        }
        consumed = A(breakAt);
        lineStart = breakAt + 1;
        breakAt = lineStart;
        limit = fullWidth;
        i = lineStart;
    }
    if (lineStart <= L) AddWrappedLine(chars(lineStart, L));
}

void TvrDrawText::ApplyPartBreaks(bool firstParaBreak, bool lastParaBreak) {
    const Integer n = WrappedLines.Count();
    if (n == 0) return;
    if (firstParaBreak) WrappedLines.SetObjects(0, WrappedLines.Objects(0) & ~std::intptr_t(1));
    if (lastParaBreak) WrappedLines.SetObjects(n - 1, WrappedLines.Objects(n - 1) & ~std::intptr_t(2));
}

Extended TvrDrawText::LineHeight() const {
    return -MeasureCanvas().Font()->Height() / 6.25L + LineSpacing;
}

Extended TvrDrawText::LayoutHeight() const {
    const Integer n = WrappedLines.Count();
    if (n == 0) return 0;
    Extended height = n * LineHeight();
    if (LineSpacing < 0) height -= LineSpacing;
    return height;
}

Extended TvrDrawText::LayoutWidth() {
    const Integer n = WrappedLines.Count();
    if (n == 0) return 0;
    TCanvasLock lock(MeasureCanvas());
    TCanvas& canvas = MeasureCanvas();
    TFont& font = *canvas.Font();
    const TFontStyles style = font.Style();
    std::vector<int> extents;
    auto width = [&](const WideString& piece) {
        if (piece.empty()) return 0;
        FTags.Measurer()->RunningExtents(canvas, piece, extents);
        return extents.empty() ? 0 : extents.back();
    };
    Integer widest = 0;
    for (Integer k = 0; k < n; ++k) {
        const WideString line = WrappedLines.Strings(k);
        Integer extent = 0;
        TvrHTMLTags* tags = k < FTags.ItemCount() ? FTags.GetItem(k) : nullptr;
        if (FTags.TagsAllowed && tags && tags->ItemCount() > 0) {
            font.SetStyle(tags->GetItem(0)->StyleSet);
            size_t runStart = 0;
            const size_t records = static_cast<size_t>(tags->ItemCount());
            for (size_t j = 1; j < line.size() && j < records; ++j) {
                TvrHTMLTag* tag = tags->GetItem(static_cast<Integer>(j));
                if (tag->SameFormat) continue;
                extent += width(line.substr(runStart, j - runStart));
                tag->SameFormat = true;
                font.SetStyle(tag->StyleSet);
                runStart = j;
            }
            extent += width(line.substr(runStart));
            font.SetStyle(style);
        } else {
            extent = width(line);
        }
        extent += static_cast<Integer>(Round(static_cast<Extended>(line.size()) * CharSpacing * 6.25L));
        if (WrappedLines.Objects(k) & 1) extent += static_cast<Integer>(Round(ParagraphGap * 6.25L));
        widest = std::max(widest, extent);
    }
    return widest / 6.25L;
}

WideString TvrDrawText::StripTags(const WideString& text) {
    WideString result = text;
    FTags.ExpandTags(result);
    return result;
}
