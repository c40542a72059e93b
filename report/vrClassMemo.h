// Text objects: lines of text in a framed rectangle, with bracketed expressions evaluated and
// formatted when the object gets its data, measured and drawn through the text layout object.
#pragma once

#include "report/vrClassView.h"
#include "report/vrDrawText.h"
#include "report/vrTextLook.h"
#include "report/vrUnicodeUtils.h"

#include <iterator>
#include <memory>
#include <string_view>

class TvrStyleItem;

ORV_ENUM(TvrHAlign, TvrHAlign::haLeft, TvrHAlign::haRight, TvrHAlign::haCenter, TvrHAlign::haBlock)
ORV_ENUM(TvrVAlign, TvrVAlign::vaTop, TvrVAlign::vaBottom, TvrVAlign::vaCenter)

enum TvrStretchMode { smDontStretch, smActualHeight, smMaxHeight };
ORV_ENUM(TvrStretchMode, smDontStretch, smActualHeight, smMaxHeight)

// The display format of values (a part of a text object's look: its setters stamp the object).
class TvrFormat : public TPersistent, public TvrObjectPart {
    ORV_META(TvrFormat, TPersistent)
    TvrFormat() = default;
    void Assign(const TPersistent* Source) override;

    const String& DecimalSeparator() const { return FDecimalSeparator; }
    void SetDecimalSeparator(const String& Value) { SetPartField(FDecimalSeparator, Value); }
    const String& ThousandSeparator() const { return FThousandSeparator; }
    void SetThousandSeparator(const String& Value) { SetPartField(FThousandSeparator, Value); }
    const String& FormatStr() const { return FFormatStr; }
    void SetFormatStr(const String& Value) { SetPartField(FFormatStr, Value); }
    TvrFormatKind Kind() const { return FKind; }
    void SetKind(TvrFormatKind Value) { SetPartField(FKind, Value); }

    // The inline format of an expression ("n#,##0.00", "BNo,Yes", "dyyyy-mm-dd"): the first
    // character selects the kind. In a numeric format the last ",", "-" or "." is the decimal
    // separator and becomes "." in the format string; the others stay as they are.
    void ParseInline(const String& Text);

private:
    String FDecimalSeparator;
    String FThousandSeparator;
    String FFormatStr;
    TvrFormatKind FKind = fkText;
};

// Formats a value by a display format with the runtime's formatter; errors give the value as
// plain text, Null the empty text.
String vrFormatValue(const Variant& Value, const TvrFormat& Format);

// A view that can grow with its contents.
class TvrStretcheable : public TvrView {
    ORV_META(TvrStretcheable, TvrView)
    explicit TvrStretcheable(TComponent* AOwner) : TvrView(AOwner) {}
    TvrStretchMode StretchMode = smDontStretch;
    Extended SavedHeight = 0;
    virtual Extended CalcHeight() { return Height(); }
    virtual Extended DrawPart() { return 0; }
    virtual void InitPart() {}
    virtual bool HasMoreParts() { return false; }
};

class TvrCustomMemoView : public TvrStretcheable {
    ORV_META(TvrCustomMemoView, TvrStretcheable)
    explicit TvrCustomMemoView(TComponent* AOwner);
    ~TvrCustomMemoView() override;

    // The smallest point size a text is made smaller to for its figures (FitFigureToWidth).
    static constexpr int MinFigureFontSize = 5;

    // The look's own fields (see Look): each setter renews the object's stamps (Touch) when the
    // value changes, so that what keeps a look by the object's look stamp sees every change.
    bool AllowHTMLTags() const { return FAllowHTMLTags; }
    void SetAllowHTMLTags(bool Value) { SetLookField(FAllowHTMLTags, Value); }
    const Extended& CharSpacing() const { return FCharSpacing; }
    void SetCharSpacing(Extended Value) { SetLookField(FCharSpacing, Value); }
    const Extended& GapX() const { return FGapX; }
    void SetGapX(Extended Value) { SetLookField(FGapX, Value); }
    const Extended& GapY() const { return FGapY; }
    void SetGapY(Extended Value) { SetLookField(FGapY, Value); }
    TvrHAlign HAlign() const { return FHAlign; }
    void SetHAlign(TvrHAlign Value) { SetLookField(FHAlign, Value); }
    const Extended& LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(Extended Value) { SetLookField(FLineSpacing, Value); }
    const Extended& ParagraphGap() const { return FParagraphGap; }
    void SetParagraphGap(Extended Value) { SetLookField(FParagraphGap, Value); }
    TvrVAlign VAlign() const { return FVAlign; }
    void SetVAlign(TvrVAlign Value) { SetLookField(FVAlign, Value); }
    bool WordBreak() const { return FWordBreak; }
    void SetWordBreak(bool Value) { SetLookField(FWordBreak, Value); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { SetLookField(FWordWrap, Value); }
    bool UseDefaultCharset() const { return FUseDefaultCharset; }
    void SetUseDefaultCharset(bool Value) { SetLookField(FUseDefaultCharset, Value); }

    // Read (and the page count and copy written) for every object of every exported page, by
    // PrepareForExport: kept side by side.
    bool AllowExpressions = true;
    bool AutoWidth = false;
    Integer TotalPages = 0, CopyNo = 0;
    bool Clipped = true;
    TvrFormat* DisplayFormat() const { return &FDisplayFormat; }
    void SetDisplayFormat(TvrFormat* Value) {
        FDisplayFormat.Assign(Value);
        Touch();
    }
    String ExpressionDelimiters = "[,]";
    TvrCustomMemoView* FlowTo() const { return FFlowTo; }
    void SetFlowTo(TvrCustomMemoView* Value);
    bool FirstParaBreak = false;
    bool HideZeros = false;
    TvrHighlight* Highlight() const { return &FHighlight; }
    void SetHighlight(TvrHighlight* Value) {
        FHighlight.Assign(Value);
        Touch();
    }
    bool LastParaBreak = false;
    TWideStrings* Memo() const { return &FMemo; }
    void SetMemo(TWideStrings* Value) {
        FMemo.Assign(Value);
        Touch();
    }
    WideString PartText;
    Integer Rotation() const { return FRotation; }
    // Stored modulo 360; a negative value stays negative.
    void SetRotation(Integer Value) {
        FRotation = Value % 360;
        Touch();
    }
    bool RTLReading = false;
    const String& Style() const { return FStyle; }
    // Applies the report's style of that name; an unknown name changes nothing else.
    void SetStyle(const String& Value);
    bool SuppressRepeated = false;
    WideString SavedText;
    bool Underlines = false;
    Variant Value;
    bool Wysiwyg = true;
    Variant PreviousValue;
    TRect TextArea{};
    Extended PrintScale = 0;

    // The object's look: its fields as the layout, the drawing and the exports take them, with the
    // highlight's font and fill when the highlight is on.
    TvrTextLook Look() const;

    WideString Text() const { return FMemo.Text(); }
    void SetText(const WideString& Value) {
        FMemo.SetText(Value);
        Touch();
    }
    // The text as 8-bit text in the code page of the font's character set, and back.
    AnsiString AnsiText() const;
    void SetAnsiText(const AnsiString& Value);

    void ApplyStyle(TvrStyleItem* Item);
    WideString EvaluateExpression(const WideString& Expression);
    WideString FormatValue(const Variant& AValue, const TvrFormat* Format = nullptr);
    // The text with [TOTALPAGES#] and [COPYNAME#] filled in for TotalPages and CopyNo; false (filled
    // untouched) when the text holds neither or expressions are off.
    bool PrintMacroText(WideString& filled) const;
    // Puts the filled-in text in place of the text (exports do, on their own copy of a page).
    void ApplyPrintMacros();
    // The object as the exports read it, on their own copy of a page of pageCount pages: its
    // highlight's font when the highlight is on, the page macros filled in for copy 1, and with
    // AutoWidth the width and place drawing gives it.
    void PrepareForExport(Integer pageCount);
    void ClearLastValue() { PreviousValue = Variant(String()); }
    String GetComponentText() override;

    void BeginDrawAt(TCanvas* ACanvas, const Extended& AScaleX, const Extended& AScaleY, const Extended& AOffsetX,
                     const Extended& AOffsetY, const Extended& absLeft, const Extended& absTop) override;
    void Draw(TCanvas* ACanvas, Extended AScaleX, Extended AScaleY, Extended AOffsetX,
              Extended AOffsetY) override;
    void BeforePrint() override;
    void GetData() override;
    void AfterPrint() override;
    String Diff(TvrComponent* Template) override;
    String GetDescription() const override;
    Extended CalcHeight() override;
    virtual Extended CalcWidth();
    // The text as the exports take it: with wrapped, the lines the layout breaks it into at the
    // object's size (markup removed); else a copy of Memo.
    void GetWrappedText(TWideStrings& lines, bool wrapped);
    // The same for a caller that has the object's AbsLeft and AbsTop at hand.
    void GetWrappedText(TWideStrings& lines, bool wrapped, const Extended& absLeft, const Extended& absTop);
    // The wrapped lines of GetWrappedText: Memo itself when it is one line that stays whole,
    // else room holding them.
    const TWideStrings& WrappedTextAt(TWideStrings& room, const Extended& absLeft, const Extended& absTop);
    Extended DrawPart() override;
    void InitPart() override;
    // After DrawPart: whether text is left for the next part.
    bool HasMoreParts() override { return !PartText.empty(); }

    bool HasAutoWidth() const override { return AutoWidth; }
    bool GetLayoutText(String& Utf8) const override;
    // Final: SetWholeText of the serializer sets a text object's text through SetLayoutTextFrom.
    bool SetLayoutText(const String& Utf8) final;
    // What SetLayoutText sets, from the text where it lies.
    void SetLayoutTextFrom(std::string_view Utf8);
    bool LayoutTextIsWhole() const override { return true; }
    bool IsFontStored() const { return !ParentFont(); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The width and height the frame, the gaps and the shadow add around the text.
    Extended ExtraWidth() const;
    Extended ExtraHeight() const;

private:
    // The text area of the pixel rectangle r at that scale: inside the frame's lines and the gaps.
    TRect TextAreaOf(const TRect& r, const Extended& AScaleX, const Extended& AScaleY) const;
    // How far the text area lies inside the pixel rectangle on each side at that scale, and the
    // rectangle taken in by such margins.
    TRect TextMarginsAt(const Extended& AScaleX, const Extended& AScaleY) const;
    static TRect WithinMargins(const TRect& r, const TRect& margins);
    // With AutoWidth: the width of the laid-out text, keeping the right edge or the centre as the
    // alignment asks, and the parent's children aligned again.
    void FitWidthToText(TvrDrawText& Layout);
    // Sets the font, options and spacing of the layout (calls 1 to 4).
    void ApplyLayoutSettings(TvrDrawText& Layout);
    // Whether a line of the text is long enough for a page macro and holds a "[" (every page
    // macro does); false tells the text holds none.
    bool MemoMayHoldPageMacro() const;
    // PrepareForExport's part for AutoWidth.
    void FitWidthForExport();
    // PrepareForExport for an object that may need more than its page count and copy.
    void PrepareForExportFully(Integer pageCount);
    // Whether the text is one line too short for any page macro ("[COPYNAME#]" the shortest).
    bool OneLineTooShortForMacro() const {
        return FMemo.Count() == 1 && FMemo.StringRef(0).size() < std::size(u"[COPYNAME#]") - 1;
    }
    // Replaces the delimited expressions of the text by their values.
    WideString ExpandExpressions(const WideString& Text);
    // A text whose box would break a figure of it (vrLinesCutFigure: an amount wider than its cell,
    // a number in a text wider than the column alone): the font the text is laid out in (the
    // highlight's while it is on) made smaller, a point at a time down to MinFigureFontSize, until
    // no line ends inside a figure, for this printing (AfterPrint gives the font back). Objects that
    // size themselves (AutoWidth), turned, flowing or not wrapping texts keep their font.
    void FitFigureToWidth();
    // Gives back the font FitFigureToWidth made smaller.
    void RestoreFigureFont();
    // The font's height and ParentFont before FitFigureToWidth made it smaller, and whether it was
    // the highlight's; height 0 when it did not.
    struct {
        int Height = 0;
        bool ParentFont = false;
        bool Highlight = false;
    } FFigureFont;

    // Parts of the object (not objects of their own): a page rebuilds hundreds of text objects.
    // What every page reads of each (the highlight's switch, the text, the rotation and the
    // one-line memory's first members) is kept side by side, as few cache lines as may be.
    mutable TvrFormat FDisplayFormat;
    TvrCustomMemoView* FFlowTo = nullptr;
    mutable TvrHighlight FHighlight;
    mutable TWideStrings FMemo;
    Integer FRotation = 0;
    // The font the layout measures the text in: the highlight's when it is on.
    const TFont& LayoutFont() const { return FHighlight.Active() ? *FHighlight.Font() : *Font(); }
    // What WrappedTextAt found last for this object's text of one line, and what that depended
    // on: the object's look and its place and size across the line (down it for a turned text).
    // While they stay, a line within the ASCII room, or the line found whole then, stays whole
    // again (pages of one layout give an object the same look and new texts).
    struct TOneLineFit {
        bool Known = false;
        // The object's look stamp when the look was kept, the highlight off: while it stays, the
        // look is the same (only the place across the line may differ: it moves with the parents).
        UInt64 LookStamp = 0;
        Extended From = 0, Extent = 0;
        Integer AsciiRoom = 0;
        // The text area's margins at the report's own size (TextMarginsAt), made of the frame and
        // the gaps, parts of the look: kept with the look.
        TRect Margins{};
        WideString WholeLine;
        // (Last: compared only when the look stamp has moved.)
        TvrTextLook Look;
    };
    TOneLineFit FOneLineFit;
    // Whether FOneLineFit holds for the object at that place now.
    bool OneLineFitHolds(const Extended& absLeft, const Extended& absTop) const;
    // WrappedTextAt's lines laid out (with `shortcuts`, the margins kept with the look while its
    // stamp stays, and the one-line memory kept for the next text).
    const TWideStrings& LaidOutLines(TWideStrings& room, const Extended& absLeft, const Extended& absTop,
                                     bool shortcuts);
    // The look stamp the one-line memory keeps its look under: 0 while the highlight is on.
    UInt64 KeptLookStamp() const;
    // Whether FOneLineFit's look and margins were kept under the object's look stamp of now.
    bool LookKept() const;
    // Keeps the one-line memory of the text just laid out; the look and the margins are read
    // again only when they were not kept under the stamp of now (`lookKept`).
    void KeepOneLineFit(TvrDrawText& Layout, const Extended& absLeft, const Extended& absTop, bool whole,
                        const TRect& margins, bool lookKept);
    String FStyle;
    bool FAllowHTMLTags = false;
    Extended FCharSpacing = 0, FGapX = 2, FGapY = 1, FLineSpacing = 2, FParagraphGap = 0;
    TvrHAlign FHAlign = TvrHAlign::haLeft;
    TvrVAlign FVAlign = TvrVAlign::vaTop;
    bool FWordBreak = false, FWordWrap = true, FUseDefaultCharset = false;
    template <class TValue> void SetLookField(TValue& field, const TValue& value) {
        const bool same = field == value;
        field = value;
        if (!same) Touch();
    }
};

// Inline: an export prepares every text object of every page, and nearly every one needs no
// more than its page count and copy.
inline void TvrCustomMemoView::PrepareForExport(Integer pageCount) {
    if (FHighlight.Active() || AutoWidth || (AllowExpressions && !OneLineTooShortForMacro())) {
        PrepareForExportFully(pageCount);
        return;
    }
    TotalPages = pageCount;
    CopyNo = 1;
}

class TvrMemoView : public TvrCustomMemoView {
    ORV_META(TvrMemoView, TvrCustomMemoView)
    explicit TvrMemoView(TComponent* AOwner) : TvrCustomMemoView(AOwner) {}
};

class TvrSysMemoView : public TvrCustomMemoView {
    ORV_META(TvrSysMemoView, TvrCustomMemoView)
    explicit TvrSysMemoView(TComponent* AOwner) : TvrCustomMemoView(AOwner) {}
    String GetDescription() const override { return "obSysText"; }
};
