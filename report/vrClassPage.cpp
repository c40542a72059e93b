// The report page: paper sizes, orientation with rotating margins, columns, and the width of its
// bands when it aligns its children.
#include "report/vrClassPage.h"

#include "classes/MetaBuilder.h"
#include "gui/Picture.h"
#include "report/vrClassCast.h"
#include "report/vrPrinter.h"
#include "report/vrUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"

#include <cmath>

namespace {
Extended Round8(Extended v) {
    return std::round(v * 1e8L) / 1e8L;
}

// Does not return, so callers need no return or else after it.
[[noreturn]] void PageValueError(const String& property, const String& value) {
    throw EPropertyError("Invalid property value: " + property + "=\"" + value + "\" cannot describe a printable page");
}

// The column positions of a page: a text that cannot describe the page's columns is refused
// before it replaces the positions.
class TvrColumnPositions : public TStringList {
public:
    // Keeps a reference to the page, not its width, so each check uses the paper width of that
    // moment. The page owns the list, so the reference outlives it.
    explicit TvrColumnPositions(const TvrReportPage& page) : FPage(page) {}
    void SetText(const String& text) override {
        // The text is split and checked in a list of its own; when Check throws, the old positions
        // are still there.
        TStringList lines;
        lines.SetText(text);
        Check(lines);
        TStringList::SetText(text);
    }
    // Each line must be a number from 0 to the paper width, both included: on paper 210 wide "0"
    // and "210" pass, "-1" and "211" do not. An empty list passes.
    void Check(const TStrings& lines) const {
        if (lines.Count() > vrMaxPageColumns)
            PageValueError("ColumnPositions", IntToStr(lines.Count()) + " lines");
        for (Integer i = 0; i < lines.Count(); ++i) {
            Extended x = 0;
            const String line = lines.Strings(i);
            try {
                x = StrToFloatLoose(line);
            } catch (const Exception&) {
                // A line that is no number is reported with the same error as one out of range,
                // with the property's name and the line's text.
                PageValueError("ColumnPositions", line);
            }
            // Written as a negated range because every comparison with NaN is false: this form
            // refuses NaN, while x < 0 || x > width would let it through.
            if (!(x >= 0 && x <= FPage.PaperWidth())) PageValueError("ColumnPositions", line);
        }
    }

private:
    const TvrReportPage& FPage;
};
} // namespace

ORV_META_IMPL(TvrReportPage)
void TvrReportPage::DeclareMeta(meta::Class<TvrReportPage>& c) {
    using T = TvrReportPage;
    c.Property("Font", &T::Font, &T::SetFont).Stored(&T::IsFontStored);
    c.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
    // The setters change each other's fields, so the order of these lines matters when values are
    // set in it. Orientation swaps the sizes and turns the margins, which are then given their own
    // values; width and height set the paper size to 256, and PaperSize puts the number back after
    // them.
    c.Property("Orientation", &T::Orientation, &T::SetOrientation).Default(poPortrait);
    c.Property("PaperWidth", &T::PaperWidth, &T::SetPaperWidth);
    c.Property("PaperHeight", &T::PaperHeight, &T::SetPaperHeight);
    c.Property("PaperSize", &T::PaperSize, &T::SetPaperSize);
    c.Property("LeftMargin", &T::LeftMargin, &T::LeftMargin);
    c.Property("RightMargin", &T::RightMargin, &T::RightMargin);
    c.Property("TopMargin", &T::TopMargin, &T::TopMargin);
    c.Property("BottomMargin", &T::BottomMargin, &T::BottomMargin);
    c.Property("MirrorMargins", &T::MirrorMargins, &T::MirrorMargins).Default(false);
    // Columns works out the width and the positions anew, so ColumnWidth and ColumnPositions come
    // after it and have the last word.
    c.Property("Columns", &T::Columns, &T::SetColumns).Default(0);
    c.Property("ColumnWidth", &T::ColumnWidth, &T::SetColumnWidth);
    c.Property("ColumnPositions", &T::ColumnPositions, &T::SetColumnPositions);
    c.Property("Bin", &T::Bin, &T::Bin).Default(7);
    c.Property("BinOtherPages", &T::BinOtherPages, &T::BinOtherPages).Default(7);
    c.Property("BackPicture", &T::BackPicture, &T::SetBackPicture);
    c.Property("BackPictureVisible", &T::BackPictureVisible, &T::BackPictureVisible).Default(true);
    c.Property("BackPicturePrintable", &T::BackPicturePrintable, &T::BackPicturePrintable).Default(true);
    c.Property("PageCount", &T::PageCount, &T::SetPageCount).Default(1);
    c.Property("Color", &T::Color, &T::SetColor).TypeName("TColor").Default(clTransparent);
    c.Property("Duplex", &T::Duplex, &T::Duplex).Default(dmNone);
    c.Property("Frame", &T::Frame, &T::SetFrame);
    c.Property("EndlessHeight", &T::EndlessHeight, &T::EndlessHeight).Default(false);
    c.Property("EndlessWidth", &T::EndlessWidth, &T::EndlessWidth).Default(false);
    c.Property("LargeDesignHeight", &T::LargeDesignHeight, &T::LargeDesignHeight).Default(false);
    c.Property("OutlineText", &T::OutlineText, &T::OutlineText);
    c.Property("PrintIfEmpty", &T::PrintIfEmpty, &T::PrintIfEmpty).Default(true);
    c.Property("PrintOnPreviousPage", &T::PrintOnPreviousPage, &T::PrintOnPreviousPage).Default(false);
    c.Property("ResetPageNumbers", &T::ResetPageNumbers, &T::ResetPageNumbers).Default(false);
    c.Property("TitleBeforeHeader", &T::TitleBeforeHeader, &T::TitleBeforeHeader).Default(true);
    c.Property("HGuides", &T::HGuides, &T::SetHGuides);
    c.Property("VGuides", &T::VGuides, &T::SetVGuides);
    c.Property("OnAfterPrint", &T::OnAfterPrint, &T::OnAfterPrint).TypeName("TvrNotifyEvent");
    c.Property("OnBeforePrint", &T::OnBeforePrint, &T::OnBeforePrint).TypeName("TvrNotifyEvent");
    c.Property("OnManualBuild", &T::OnManualBuild, &T::OnManualBuild).TypeName("TvrNotifyEvent");
}

TvrReportPage::TvrReportPage(TComponent* AOwner)
    : TvrPage(AOwner), FBackPicture(std::make_unique<TvrPictureView>(nullptr)),
      FColumnPositions(std::make_unique<TvrColumnPositions>(*this)), FHGuides(std::make_unique<TStringList>()),
      FVGuides(std::make_unique<TStringList>()) {
    NamePrefix = "Page";
    FBackPicture->KeepAspectRatio = false;
    // Goes through the setter, which fills in width, height and the object's dimensions from the
    // table of paper sizes.
    SetPaperSize(9);
}

TvrReportPage::~TvrReportPage() = default;

// Turns the paper size into the object's own units, rounded to whole ones. Call it after any
// direct change of FPaperWidth or FPaperHeight.
void TvrReportPage::UpdateDimensions() {
    SetWidth(std::round(FPaperWidth * fr01cm));
    SetHeight(std::round(FPaperHeight * fr01cm));
}

void TvrReportPage::SetPaperWidth(Extended Value) {
    FPaperWidth = Round8(Value);
    // A size set by hand no longer matches a paper number. 256 is the first value that
    // SetPaperSize does not look up in the table.
    FPaperSize = 256;
    UpdateDimensions();
}

void TvrReportPage::SetPaperHeight(Extended Value) {
    FPaperHeight = Round8(Value);
    FPaperSize = 256;
    UpdateDimensions();
}

// A number of 256 or more, or one the table does not have, is stored but leaves width and height
// alone. For landscape the table's sides are swapped: 210 by 297 becomes 297 by 210.
void TvrReportPage::SetPaperSize(Integer Value) {
    FPaperSize = Value;
    Extended w = 0, h = 0;
    if (Value < 256 && PaperSizeFromTable(Value, w, h)) {
        if (FOrientation == poLandscape) std::swap(w, h);
        FPaperWidth = w;
        FPaperHeight = h;
    }
    UpdateDimensions();
}

// Sets all three together and keeps the given paper number, which SetPaperWidth and SetPaperHeight
// would replace by 256.
void TvrReportPage::SetSizeAndDimensions(Integer ASize, Extended AWidth, Extended AHeight) {
    FPaperSize = ASize;
    FPaperWidth = Round8(AWidth);
    FPaperHeight = Round8(AHeight);
    UpdateDimensions();
}

void TvrReportPage::SetOrientation(TPrinterOrientation Value) {
    // Without this test, setting the same orientation again would swap the sides and turn the
    // margins once more.
    if (Value == FOrientation) return;
    FOrientation = Value;
    std::swap(FPaperWidth, FPaperHeight);
    // The old margins are saved first, as each assignment below overwrites one that a later line
    // needs. Left 10, right 20, top 30, bottom 40 become left 30, right 40, top 20, bottom 10 in
    // landscape; the other branch is the exact reverse, so turning there and back restores them.
    const Extended l = LeftMargin, r = RightMargin, t = TopMargin, b = BottomMargin;
    if (Value == poLandscape) {
        LeftMargin = t;
        RightMargin = b;
        TopMargin = r;
        BottomMargin = l;
    } else {
        LeftMargin = b;
        RightMargin = t;
        TopMargin = l;
        BottomMargin = r;
    }
    UpdateDimensions();
}

// Divides the width between the margins evenly: paper 210 with margins of 10 and two columns gives
// a width of 95 and the positions 0 and 95, counted from the left margin. Too many columns are
// refused before anything changes; zero or less empties the positions and leaves ColumnWidth as it
// was.
void TvrReportPage::SetColumns(Integer Value) {
    if (Value > vrMaxPageColumns) PageValueError("Columns", IntToStr(Value));
    FColumns = Value;
    FColumnPositions->Clear();
    if (Value <= 0) return;
    ColumnWidth = (FPaperWidth - LeftMargin - RightMargin) / Value;
    for (Integer i = 0; i < Value; ++i)
        FColumnPositions->Add(FloatToStr(i * ColumnWidth));
}

void TvrReportPage::SetColumnWidth(Extended Value) {
    // The negated range refuses NaN as well.
    if (!(Value >= 0 && Value <= FPaperWidth)) PageValueError("ColumnWidth", FloatToStr(Value));
    ColumnWidth = Value;
}

void TvrReportPage::SetColumnPositions(TStringList* Value) {
    if (!Value) return;
    // The cast relies on the constructor, which puts a TvrColumnPositions there. The check comes
    // before Assign, so a refused list leaves the old positions in place.
    static_cast<TvrColumnPositions*>(FColumnPositions.get())->Check(*Value);
    FColumnPositions->Assign(*Value);
}

void TvrReportPage::SetDefaults() {
    LeftMargin = RightMargin = TopMargin = BottomMargin = 10;
    const TvrCustomPrinter* printer = GetPrinters().CurrentPrinter();
    if (!printer || !printer->Initialized()) {
        // Set before SetPaperSize, which swaps the sides when the orientation is still landscape.
        FOrientation = poPortrait;
        SetPaperSize(9);
        return;
    }
    // The printer's values are written to the fields directly: its width and height are taken as
    // they stand, and SetOrientation would swap them and turn the margins.
    FPaperSize = printer->DefPaper();
    FPaperWidth = printer->DefPaperWidth();
    FPaperHeight = printer->DefPaperHeight();
    FOrientation = printer->DefOrientation();
    UpdateDimensions();
}

// Returns the first child, in their order, whose class is BandClass or derives from it, or null
// when there is none.
TvrBand* TvrReportPage::FindBand(const meta::TClassInfo& BandClass) const {
    for (TvrComponent* c : Children())
        if (c->ClassInfo()->InheritsFrom(BandClass)) return dynamic_cast<TvrBand*>(c);
    return nullptr;
}

void TvrReportPage::ClearGuides() {
    FHGuides->Clear();
    FVGuides->Clear();
}

void TvrReportPage::DrawBackground(TCanvas* ACanvas, Extended AScaleX, Extended AScaleY, Extended AOffsetX,
                                   Extended AOffsetY) {
    // The bounds follow the area inside the margins and are set even when the picture is then not
    // drawn.
    FBackPicture->SetBounds(0, 0, (FPaperWidth - LeftMargin - RightMargin) * fr01cm,
                            (FPaperHeight - TopMargin - BottomMargin) * fr01cm);
    if (!BackPictureVisible || (InPrinting && !BackPicturePrintable)) return;
    FBackPicture->InPrinting = InPrinting;
    // Takes the printing flag back on leaving the method, also when Draw throws, so a later
    // drawing on screen is not taken for printing.
    const TScopeExit notPrinting([this] { FBackPicture->InPrinting = false; });
    FBackPicture->Draw(ACanvas, AScaleX, AScaleY, AOffsetX + AScaleX * LeftMargin * fr01cm,
                       AOffsetY + AScaleY * TopMargin * fr01cm);
}

// For the time of the alignment the page is as large as the area inside its margins, so that the
// base class aligns the children to that area. UpdateDimensions() at the end gives the page its
// full paper size back.
void TvrReportPage::AlignChildren() {
    const Extended printableWidth = (FPaperWidth - LeftMargin - RightMargin) * fr01cm;
    const Extended printableHeight = (FPaperHeight - TopMargin - BottomMargin) * fr01cm;
    SetWidth(printableWidth);
    SetHeight(printableHeight);
    TvrPage::AlignChildren();
    for (TvrComponent* c : Children()) {
        auto* band = vrClassCast<TvrBand>(c);
        if (!band) continue;
        // These bands span the whole printable width even on a page with columns; other bands that
        // are not vertical get the width of one column there.
        const bool pageWide = vrClassCast<TvrNullBand>(band) || vrClassCast<TvrReportSummary>(band) ||
                              vrClassCast<TvrPageHeader>(band) || vrClassCast<TvrPageFooter>(band) ||
                              vrClassCast<TvrReportTitle>(band) || vrClassCast<TvrOverlay>(band);
        // A vertical band runs from its top down to the bottom margin, and its width is left
        // alone.
        if (band->Vertical)
            band->SetHeight(printableHeight - band->Top());
        else if (FColumns > 1 && !pageWide)
            band->SetWidth(ColumnWidth * fr01cm);
        else
            band->SetWidth(printableWidth - band->Left());
        // Comes after the band has its new size, because its own children are aligned to it.
        band->AlignChildren();
    }
    UpdateDimensions();
}
