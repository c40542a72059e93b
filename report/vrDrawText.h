// TvrDrawText: the text layout object every text object of a report is measured, wrapped, split
// and drawn through. Layout is done at 600 dots per inch on a private measuring canvas; when
// drawing, each character's device advance is corrected so that every line keeps the width the
// layout gave it, so lines break at the same places on screen, printer and PDF.
//
// One object serves many texts in turn: the caller applies all settings before each use, and
// brackets the whole use with LockLayout/UnlockLayout (one process-wide lock, TextLayoutLock).
#pragma once

#include "report/vrHTMLTags.h"
#include "report/vrRounding.h"
#include "report/vrUnicodeUtils.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TBitmap;

// Scoped: the tab control names its own alignments haLeft, haCenter, ... with other values, and a
// file may include both.
enum class TvrHAlign { haLeft, haRight, haCenter, haBlock };
enum class TvrVAlign { vaTop, vaBottom, vaCenter };

// The lock every use of any layout object holds (re-entrant through LockLayout, which takes it
// only on a thread's first use).
std::mutex& TextLayoutLock();

class TvrDrawText : public TObject {
public:
    TvrDrawText();
    ~TvrDrawText() override;
    String ClassName() const override { return "TvrDrawText"; }

    void LockLayout();
    void UnlockLayout();

    // FontSizePt := the font's size; the measuring font takes its name, a height of
    // -Round(size * 600 / 72), style, character set and colour.
    void ApplyFont(const TFont& font);
    // Inline, as the next three: an export applies them for every text object.
    void ApplyOptions(bool wordWrap, bool tagsAllowed, bool rtlReading, bool wordBreak, bool clipped,
                      bool wysiwyg, Integer rotation);
    void ApplySpacing(const Extended& paragraphGap, const Extended& charSpacing, const Extended& lineSpacing);
    void ApplyRects(const TRect& layoutBox, const TRect& deviceBox, const Extended& horzScale,
                    const Extended& vertScale, const Extended& printZoom);
    // Builds SourceText, WrappedLines and the tag list from the paragraphs.
    void LayoutText(const TWideStrings& source);
    // The lines LayoutText makes of source under the settings applied, into lines. With the
    // canvas measurer a paragraph without markup that measures as one line is given as it is, and
    // the lines of the other texts laid out last are remembered by settings and text and given
    // again without laying out: the layout's other results are then those of the text laid out
    // before, so this serves callers that want the lines alone.
    void WrappedLinesOf(const TWideStrings& source, TWideStrings& lines);
    // The same lines, without a copy when they are the source's own one line: the source then,
    // else lines holding them.
    const TWideStrings& LinesOf(const TWideStrings& source, TWideStrings& lines);
    // For a caller that remembers what LinesOf found under one set of settings. Whether LinesOf
    // measures a paragraph without markup by the canvas's advances (else it lays texts out).
    bool MeasuresOneLines() const;
    // With such settings applied: the most units a line of ASCII units may have to be known to
    // stay whole without measuring it (INT_MAX without word wrap; at least 1, as a line of one
    // unit stays whole).
    Integer OneLineAsciiRoom();
    // Whether a line (not empty) is one unit, or ASCII units no more than room.
    static bool WithinAsciiRoom(const WideString& line, Integer room);
    // Whether a rotation lays the lines down the page (their width is the layout box's height).
    static bool TurnedRotation(Integer rotation) {
        return (rotation >= 90 && rotation <= 179) || (rotation >= 270 && rotation <= 359);
    }
    // A part that continues a paragraph has no first-line indent; a part whose last paragraph
    // goes on in the next part justifies its last line like an inner one.
    void ApplyPartBreaks(bool firstParaBreak, bool lastParaBreak);
    void DrawLayout(TCanvas& canvas, TvrHAlign hAlign, TvrVAlign vAlign);

    Extended LayoutWidth();
    Extended LayoutHeight() const;
    Extended LineHeight() const;
    Extended RemainingSpace() const;
    // Keeps the lines that fit LayoutBox and returns the rest, prefixed with the markup that
    // carries its format; insideParagraph tells that the cut lies inside a paragraph.
    WideString SplitLayout(bool& insideParagraph);
    WideString FittedText() const { return SourceText; }
    WideString WrappedText() const { return WrappedLines.Text(); }
    WideString StripTags(const WideString& text);
    static bool IsPrinterCanvas(TCanvas& canvas);

    // The measuring canvas and the measurer it is read through (tests give a fixed-advance one).
    // Every access counts as a change of the canvas's font and mapping (see FCanvasUses): a change
    // made through a reference kept from an earlier access, after a later measure, is not seen.
    TCanvas& MeasureCanvas() const {
        ++FCanvasUses;
        return OwnCanvas();
    }
    void SetMeasurer(TvrTextMeasurer* measurer) { FTags.SetMeasurer(measurer); }
    TvrHTMLTagsList& Tags() { return FTags; }

    static constexpr Integer LayoutDpi = 600;
    static constexpr Integer ScreenDpi = 96;

    std::vector<int> Advances;
    Integer FontSizePt = 10;
    Extended CharSpacing = 0;
    Extended LineSpacing = 0;
    Cardinal TextOutFlags = 0;
    TRect LayoutBox;
    Extended ParagraphGap = 0;
    WideString SourceText;
    Extended PrintZoom = 1;
    Integer Rotation = 0;
    bool RTLReading = false;
    TRect DeviceBox;
    Extended HorzScale = 1;
    Extended VertScale = 1;
    TWideStrings WrappedLines;
    bool WordBreak = false;
    bool WordWrap = false;
    bool Wysiwyg = true;
    bool UseDefaultCharset = false;
    // The code page the syllable rule reads letters in: the program's (936) unless set.
    Integer HyphenCodePage;

private:
    void WrapParagraph(WideString paragraph, Integer fullWidth, Integer firstWidth, Integer spacing);
    // ApplyFont for a font the measuring font is not made of yet.
    [[gnu::noinline]] void ApplyOtherFont(const TFont& font);
    // LinesOf for any text but a one-line one measured by the canvas's advances: laid out, or
    // remembered from the texts laid out before.
    [[gnu::noinline]] const TWideStrings& LinesLaidOut(const TWideStrings& source, TWideStrings& lines);
    // For WrappedLinesOf: SourceText and WrappedLines as LayoutText makes them of a text of one
    // paragraph without markup that stays on one line, measured as WrapParagraph measures it;
    // false (nothing done) for any other text.
    bool LayOutOneLine(const TWideStrings& source);
    // Whether a paragraph of one line without markup stays on one line under the settings applied,
    // measured as WrapParagraph measures it; Unknown when that takes the canvas and canvasToo is off.
    enum class TOneLine { Fits, Wraps, Unknown };
    TOneLine MeasureOneLine(const WideString& line, bool canvasToo);
    // Its parts kept out of its way: the first line's width and spacing for a width, the advances
    // of the canvas's font, and a line measured unit by unit (each unit's advance looked for or
    // measured) or, failing that, on the canvas.
    struct TFontAdvances;
    [[gnu::noinline]] void SetOneLineRoom(Integer width);
    // FOneLineRoom for the settings applied.
    void KeepOneLineRoom();
    [[gnu::noinline]] void FindKnownAdvances();
    [[gnu::noinline]] TOneLine MeasureOneLineUnitByUnit(const WideString& line, bool canvasToo,
                                                        TFontAdvances* advances);
    void AddWrappedLine(const WideString& text);
    struct TBlock;
    // Start point, line width and direction of the block of text height H in DeviceBox.
    TBlock PlaceBlock(Integer textHeight, TvrVAlign vAlign);
    void DrawLayoutLine(TCanvas& canvas, Integer k, TvrHAlign align, Integer x, Integer y, Integer w);
    // Height of a record's size on the output canvas.
    Integer DeviceFontHeight(TCanvas& canvas, Integer sizePt, bool horizontal);

    // The font size ApplyFont worked out last: the font's height and resolution it came from, the
    // size in points and the measuring font's height.
    struct {
        int Height = 0, PixelsPerInch = -1; // -1: none worked out yet
        Integer SizePt = 0;
        int MeasureHeight = 0;
    } FSizeOf;
    std::unique_ptr<TBitmap> FMeasureBitmap;
    // Its canvas once asked for (it stays the bitmap's canvas while the bitmap lives).
    mutable TCanvas* FMeasureCanvas = nullptr;
    TCanvas& FirstMeasureCanvas() const;
    // The measuring canvas for the uses that leave its font and mapping as they are, or that count
    // their changes themselves.
    TCanvas& OwnCanvas() const { return FMeasureCanvas ? *FMeasureCanvas : FirstMeasureCanvas(); }
    // Counts every access to the measuring canvas through MeasureCanvas and every change ApplyFont
    // makes to its font: while the count stays, the canvas's font and mapping are as they were.
    mutable std::uint64_t FCanvasUses = 0;
    TvrHTMLTagsList FTags;
    struct TWrapMemory;
    std::unique_ptr<TWrapMemory> FWrapMemory;
    std::vector<int> FOneLineExtents; // LayOutOneLine's measure, its room kept
    // MeasureOneLine's first-line width and spacing in layout units, and what they were made of.
    struct {
        bool Known = false;
        Integer Width = 0;
        Extended ParagraphGap = 0, CharSpacing = 0;
        Integer FirstWidth = 0, Spacing = 0;
    } FOneLineRoom;
    // The advances of UTF-16 units in the measuring fonts met last, measured once while the font
    // stays: the canvas measures each unit outside a surrogate pair alike wherever it stands in a
    // text, so a line of them measures as the sum of their advances.
    std::vector<std::unique_ptr<TFontAdvances>> FFontAdvances;
    size_t FLastFontAdvances = 0, FNextFontAdvances = 0;
    // The advances MeasureOneLine found for the canvas's font and mapping (null when they cannot
    // stand for the measure) while FCanvasUses was FAdvancesAt: the font is not compared again
    // while the count stays.
    TFontAdvances* FKnownAdvances = nullptr;
    std::uint64_t FAdvancesAt = ~std::uint64_t(0);
    // Those of the measuring canvas's font, a new entry when none holds it; null when they cannot
    // stand for the measure.
    TFontAdvances* FontAdvances(TCanvas& canvas);
};

inline void TvrDrawText::ApplyOptions(bool wordWrap, bool tagsAllowed, bool rtlReading, bool wordBreak, bool clipped,
                                      bool wysiwyg, Integer rotation) {
    WordWrap = wordWrap;
    FTags.TagsAllowed = tagsAllowed;
    RTLReading = rtlReading;
    WordBreak = wordBreak;
    Wysiwyg = wysiwyg;
    // Text objects keep their rotation below a full turn already: no division for them.
    Rotation = rotation > -360 && rotation < 360 ? rotation : rotation % 360;
    TextOutFlags = (rtlReading ? ETO_RTLREADING : 0u) | (clipped ? ETO_CLIPPED : 0u);
}

inline void TvrDrawText::ApplySpacing(const Extended& paragraphGap, const Extended& charSpacing,
                                      const Extended& lineSpacing) {
    ParagraphGap = paragraphGap;
    CharSpacing = charSpacing;
    LineSpacing = lineSpacing;
}

inline void TvrDrawText::ApplyRects(const TRect& layoutBox, const TRect& deviceBox, const Extended& horzScale,
                                    const Extended& vertScale, const Extended& printZoom) {
    LayoutBox = layoutBox;
    DeviceBox = deviceBox;
    HorzScale = horzScale;
    VertScale = vertScale;
    PrintZoom = printZoom;
}

// The process-wide layout object of text objects that belong to no report.
TvrDrawText& SharedLayout();

// Adds count increments of unit to the entries first..last, spread evenly (over 0..9, three go to
// 1, 5 and 7).
void SpreadIncrements(std::vector<int>& values, Integer first, Integer last, Integer count, Integer unit);

// The syllable rule: the positions after which a word may be hyphenated, ascending. A letter
// belongs to a class when its form in codePage is one of the class's Windows-1251 bytes, so the
// rule finds breaks where that code page is 1251 and none under the program's 936. Words shorter
// than 4 or of 128 characters and more have none.
std::vector<Integer> SyllableBreaks(const WideString& word, Integer codePage);
// The part of the word starting at 1-based start that fits room = i - start characters, cut at
// its last syllable break; empty when none fits.
WideString HyphenPrefix(const WideString& text, Integer start, Integer i, Integer length, Integer codePage);
