// Bands: the child chain, the band-kind table, band names, dot-matrix snapping, the data band's
// virtual data set and columns, and the published properties of the twenty band classes.
#include "report/vrClassBand.h"
#include "report/vrClassView.h"
#include "report/vrClassCast.h"
#include "report/vrDMPClass.h"

#include "classes/ClassRegistry.h"
#include "classes/MetaBuilder.h"
#include "report/vrClassDiffText.h"
#include "report/vrXML.h"
#include "rtl/StrUtils.h"

#include <cmath>

// A class's position here is the number BandKindIndex returns, so reordering changes the kind of
// existing bands. A new entry also needs the array size and the loop limit in BandKindIndex
// raised.
const char* const vrBandKinds[18] = {
    "TvrReportTitle",  "TvrReportSummary", "TvrPageHeader",  "TvrPageFooter",    "TvrHeader",
    "TvrFooter",       "TvrMasterData",    "TvrDetailData",  "TvrSubdetailData", "TvrDataBand4",
    "TvrDataBand5",    "TvrDataBand6",     "TvrGroupHeader", "TvrGroupFooter",   "TvrChild",
    "TvrColumnHeader", "TvrColumnFooter",  "TvrOverlay"};

ORV_META_IMPL(TvrBand)
void TvrBand::DeclareMeta(meta::Class<TvrBand>& c) {
    using T = TvrBand;
    c.Property("Font", &T::Font, &T::SetFont).Stored(&T::IsFontStored);
    c.Property("Height", &T::Height, &T::SetHeight);
    c.Property("Left", &T::Left, &T::SetLeft);
    c.Property("Top", &T::Top, &T::SetTop);
    c.Property("Width", &T::Width, &T::SetWidth);
    // A default given here must equal the value a new band starts with. A property at its default
    // can be left out when writing, and reading then leaves the starting value in place.
    c.Property("ParentFont", &T::ParentFont, &T::SetParentFont).Default(true);
    c.Property("Restrictions", &T::Restrictions, &T::Restrictions).Default(TvrRestrictions());
    c.Property("Vertical", &T::Vertical, &T::Vertical).Default(false);
    c.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
    c.Property("OnAfterCalcHeight", &T::OnAfterCalcHeight, &T::OnAfterCalcHeight).TypeName("TvrNotifyEvent");
    c.Property("OnAfterPrint", &T::OnAfterPrint, &T::OnAfterPrint).TypeName("TvrNotifyEvent");
    c.Property("OnBeforePrint", &T::OnBeforePrint, &T::OnBeforePrint).TypeName("TvrNotifyEvent");
}

TvrBand::TvrBand(TComponent* AOwner) : TvrReportComponent(AOwner) {
    Flags.Include(ofPreviewCopy);
}

// Follows the chain from the new child downwards and refuses it if it leads back to this band.
// With A followed by B and B by C, giving C the child A walks A, B, C and meets C itself. The
// check comes before the assignment, so a refused child leaves the old one in place and the
// accepted chains stay free of loops. Null ends the chain.
void TvrBand::SetChild(TvrChild* Value) {
    for (TvrBand* b = Value; b; b = b->Child())
        if (b == this) throw Exception("Circular child reference is not allowed");
    FChild = Value;
    // Asks to be told when the child is freed, so that Notification can clear FChild.
    if (Value) Value->FreeNotification(this);
}

void TvrBand::Notification(TComponent* AComponent, TOperation Operation) {
    TvrReportComponent::Notification(AComponent, Operation);
    // Without this the chain would go on through a freed band.
    if (Operation == opRemove && AComponent == FChild) FChild = nullptr;
}

int TvrBand::BandKindIndex() const {
    // The last table class the band belongs to: its most derived one.
    for (const meta::TClassInfo* ci = ClassInfo(); ci; ci = ci->Parent())
        for (int i = 0; i < 18; ++i)
            if (ci->Name() == vrBandKinds[i]) return i;
    // A band with no class of the table among its ancestors gets 0, the same number as
    // TvrReportTitle.
    return 0;
}

// Removes the first "Tvr" and then the first "Band" from the class name: TvrMasterData becomes
// MasterData and TvrDataBand4 becomes Data4.
String TvrBand::GetBandName() const {
    String s = ClassName();
    size_t at = s.find("Tvr");
    if (at != String::npos) s.erase(at, 3);
    at = s.find("Band");
    if (at != String::npos) s.erase(at, 4);
    return s;
}

// Looks at the direct parent only. The setters below ask on each call, so a band moved to another
// kind of page is snapped, or not, by its new parent from the next change on.
bool TvrBand::OnDotMatrixPage() const {
    return vrClassCast<const TvrDMPPage>(Parent()) != nullptr;
}

void TvrBand::SetLeft(Extended Value) {
    // A dot-matrix page is a grid of character cells, so the position goes to the nearest whole
    // cell: 2.6 cells become 3 and 2.4 become 2.
    if (OnDotMatrixPage()) Value = std::round(Value / fr1CharX) * fr1CharX;
    TvrReportComponent::SetLeft(Value);
}

void TvrBand::SetTop(Extended Value) {
    // Vertical positions use the row height as their step, not the character width.
    if (OnDotMatrixPage()) Value = std::round(Value / fr1CharY) * fr1CharY;
    TvrReportComponent::SetTop(Value);
}

void TvrBand::SetHeight(Extended Value) {
    // The height is rounded to whole rows, so less than half a row becomes 0.
    if (OnDotMatrixPage()) Value = std::round(Value / fr1CharY) * fr1CharY;
    TvrReportComponent::SetHeight(Value);
}

// --- data band ----------------------------------------------------------------------------------

ORV_META_IMPL(TvrDataBand)
void TvrDataBand::DeclareMeta(meta::Class<TvrDataBand>& c) {
    using T = TvrDataBand;
    c.Property("AllowSplit", &T::AllowSplit, &T::AllowSplit).Default(false);
    c.Property("Child", &T::Child, &T::SetChild);
    c.Property("Columns", &T::Columns, &T::Columns).Default(0);
    c.Property("ColumnWidth", &T::ColumnWidth, &T::ColumnWidth);
    c.Property("ColumnGap", &T::ColumnGap, &T::ColumnGap);
    c.Property("DataSet", &T::DataSet, &T::SetDataSet);
    // The name is published beside the data set itself, so a band can keep the name of a set that
    // is not there at the moment.
    c.Property("DataSetName", &T::DataSetName, &T::SetDataSetName);
    c.Property("FooterAfterEach", &T::FooterAfterEach, &T::FooterAfterEach).Default(false);
    c.Property("KeepChild", &T::KeepChild, &T::KeepChild).Default(false);
    c.Property("KeepFooter", &T::KeepFooter, &T::KeepFooter).Default(false);
    c.Property("KeepHeader", &T::KeepHeader, &T::KeepHeader).Default(false);
    c.Property("KeepTogether", &T::KeepTogether, &T::KeepTogether).Default(false);
    c.Property("OutlineText", &T::OutlineText, &T::OutlineText);
    c.Property("PrintChildIfInvisible", &T::PrintChildIfInvisible, &T::PrintChildIfInvisible).Default(false);
    c.Property("PrintIfDetailEmpty", &T::PrintIfDetailEmpty, &T::PrintIfDetailEmpty).Default(false);
    // Set through SetRowCount and not directly, so that a virtual data set already made gets the
    // new count.
    c.Property("RowCount", &T::RowCount, &T::SetRowCount).Default(0);
    c.Property("StartNewPage", &T::StartNewPage, &T::StartNewPage).Default(false);
    c.Property("Stretched", &T::Stretched, &T::Stretched).Default(false);
    c.Property("OnMasterDetail", &T::OnMasterDetail, &T::OnMasterDetail);
}

TvrDataBand::TvrDataBand(TComponent* AOwner) : TvrBand(AOwner) {}

TvrDataBand::~TvrDataBand() = default;

// Moves the band to a column and wraps past the last one. With 3 columns of width 200 and a gap of
// 10, columns 1, 2 and 3 lie at 0, 210 and 420, and 4 goes back to column 1 at 0. With Columns at
// 0 any positive value ends up as column 1.
void TvrDataBand::SetCurColumn(Integer Value) {
    if (Value > Columns) Value = 1;
    FCurColumn = Value;
    // Column 1 begins a new row of columns, so the lowest edge reached by the previous row no
    // longer counts.
    if (Value == 1) LowestBottom = 0;
    // Goes through the snapping SetLeft, so on a dot-matrix page the columns also start on whole
    // character cells.
    SetLeft((Value - 1) * (CellWidth() + ColumnGap));
}

// A width that has been set wins; with fewer than two columns there is nothing to share, and it is
// returned even if it is 0. Otherwise the columns share what the gaps leave: width 700, 3 columns
// and a gap of 20 give (700 - 40) / 3 = 220.
Extended TvrDataBand::CellWidth() const {
    if (ColumnWidth > 0 || Columns < 2) return ColumnWidth;
    const Extended shared = (Width() - (Columns - 1) * ColumnGap) / Columns;
    // Gaps wider than the band would give a negative width, so they are left out of the sum: width
    // 100 with 3 columns and a gap of 60 gives 100 / 3, about 33.
    return shared > 0 ? shared : Width() / Columns;
}

void TvrDataBand::SetDataSet(TvrDataSet* Value) {
    vrBindDataSet(this, FDataSet, FDataSetName, Value);
}

// A bound data set gives its current name, so renaming it is followed; the stored name serves
// while no data set is bound.
String TvrDataBand::DataSetName() const {
    return FDataSet ? FDataSet->UserName() : FDataSetName;
}

void TvrDataBand::SetDataSetName(const String& Value) {
    vrBindDataSetName(this, FDataSet, FDataSetName, Value);
}

void TvrDataBand::SetRowCount(Integer Value) {
    FRowCount = Value;
    // The virtual data set copies the count when it is made, so an existing one has to be updated
    // here.
    if (FVirtualDataSet) FVirtualDataSet->RangeEndCount = Value;
}

// Made on first request, so a band that does not need it carries none. It is a user data set that
// ends after RowCount records, which lets a band without data print a fixed number of times. The
// band owns it, and the pointer is valid only as long as the band.
TvrUserDataSet* TvrDataBand::RowCountDataSet() const {
    if (!FVirtualDataSet) {
        FVirtualDataSet = std::make_unique<TvrUserDataSet>(nullptr);
        FVirtualDataSet->RangeEnd = reCount;
        FVirtualDataSet->RangeEndCount = FRowCount;
    }
    return FVirtualDataSet.get();
}

void TvrDataBand::Notification(TComponent* AComponent, TOperation Operation) {
    TvrBand::Notification(AComponent, Operation);
    // Only the pointer is cleared. The stored name stays, so DataSetName can still answer after
    // the data set is gone.
    if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
}

// Adds the drill name to the differences only when drill-down is on. The text goes into an XML
// attribute, so characters such as quotes and "<" have to be escaped.
String TvrGroupHeader::Diff(TvrComponent* Template) {
    String s = TvrBand::Diff(Template);
    if (DrillDown) s += vrDiffAttr("DrillName", EscapeXMLText(DrillName));
    return s;
}

// --- published properties of the kinds ---------------------------------------------------------

namespace {
// Publishes the properties shared by the bands that can have a child and be split. It takes the
// members from T itself, so it can be used only for a class that has all six under these names.
template <class T> void ChildProps(meta::Class<T>& c) {
    c.Property("AllowSplit", &T::AllowSplit, &T::AllowSplit).Default(false);
    c.Property("Child", &T::Child, &T::SetChild);
    c.Property("KeepChild", &T::KeepChild, &T::KeepChild).Default(false);
    c.Property("PrintChildIfInvisible", &T::PrintChildIfInvisible, &T::PrintChildIfInvisible).Default(false);
    c.Property("StartNewPage", &T::StartNewPage, &T::StartNewPage).Default(false);
    c.Property("Stretched", &T::Stretched, &T::Stretched).Default(false);
}
} // namespace

// For the classes that publish nothing beyond what they inherit. They still need their own class
// information, since BandKindIndex and the class registration work with it.
#define VR_PLAIN_DATA(Name)                                                                                  \
    ORV_META_IMPL(Name)                                                                                      \
    void Name::DeclareMeta(meta::Class<Name>&) {}
VR_PLAIN_DATA(TvrMasterData)
VR_PLAIN_DATA(TvrDetailData)
VR_PLAIN_DATA(TvrSubdetailData)
VR_PLAIN_DATA(TvrDataBand4)
VR_PLAIN_DATA(TvrDataBand5)
VR_PLAIN_DATA(TvrDataBand6)
VR_PLAIN_DATA(TvrColumnFooter)
VR_PLAIN_DATA(TvrNullBand)
#undef VR_PLAIN_DATA

ORV_META_IMPL(TvrReportTitle)
void TvrReportTitle::DeclareMeta(meta::Class<TvrReportTitle>& c) {
    ChildProps(c);
}
ORV_META_IMPL(TvrReportSummary)
void TvrReportSummary::DeclareMeta(meta::Class<TvrReportSummary>& c) {
    ChildProps(c);
}
ORV_META_IMPL(TvrFooter)
void TvrFooter::DeclareMeta(meta::Class<TvrFooter>& c) {
    ChildProps(c);
}
ORV_META_IMPL(TvrChild)
void TvrChild::DeclareMeta(meta::Class<TvrChild>& c) {
    ChildProps(c);
}
ORV_META_IMPL(TvrHeader)
void TvrHeader::DeclareMeta(meta::Class<TvrHeader>& c) {
    ChildProps(c);
    // A header adds one property to the shared set: whether it prints again when its data runs on
    // to another page.
    c.Property("ReprintOnNewPage", &TvrHeader::ReprintOnNewPage, &TvrHeader::ReprintOnNewPage).Default(false);
}
ORV_META_IMPL(TvrGroupFooter)
void TvrGroupFooter::DeclareMeta(meta::Class<TvrGroupFooter>& c) {
    ChildProps(c);
    c.Property("HideIfSingleDataRecord", &TvrGroupFooter::HideIfSingleDataRecord,
               &TvrGroupFooter::HideIfSingleDataRecord)
        .Default(false);
}
ORV_META_IMPL(TvrColumnHeader)
void TvrColumnHeader::DeclareMeta(meta::Class<TvrColumnHeader>& c) {
    // Lists its two properties itself because ChildProps would also publish splitting, keeping and
    // new-page settings.
    c.Property("Child", &TvrColumnHeader::Child, &TvrColumnHeader::SetChild);
    c.Property("Stretched", &TvrColumnHeader::Stretched, &TvrColumnHeader::Stretched).Default(false);
}
ORV_META_IMPL(TvrOverlay)
void TvrOverlay::DeclareMeta(meta::Class<TvrOverlay>& c) {
    c.Property("PrintOnTop", &TvrOverlay::PrintOnTop, &TvrOverlay::PrintOnTop).Default(false);
}
ORV_META_IMPL(TvrPageHeader)
void TvrPageHeader::DeclareMeta(meta::Class<TvrPageHeader>& c) {
    using T = TvrPageHeader;
    // The page header too publishes only part of the shared set; splitting and starting a new page
    // are not offered for it.
    c.Property("Child", &T::Child, &T::SetChild);
    c.Property("PrintChildIfInvisible", &T::PrintChildIfInvisible, &T::PrintChildIfInvisible).Default(false);
    c.Property("PrintOnFirstPage", &T::PrintOnFirstPage, &T::PrintOnFirstPage).Default(true);
    c.Property("Stretched", &T::Stretched, &T::Stretched).Default(false);
}
ORV_META_IMPL(TvrPageFooter)
void TvrPageFooter::DeclareMeta(meta::Class<TvrPageFooter>& c) {
    using T = TvrPageFooter;
    // Both defaults are true, so it is a footer switched off for the first or last page that has
    // to be written.
    c.Property("PrintOnFirstPage", &T::PrintOnFirstPage, &T::PrintOnFirstPage).Default(true);
    c.Property("PrintOnLastPage", &T::PrintOnLastPage, &T::PrintOnLastPage).Default(true);
}
ORV_META_IMPL(TvrGroupHeader)
void TvrGroupHeader::DeclareMeta(meta::Class<TvrGroupHeader>& c) {
    using T = TvrGroupHeader;
    ChildProps(c);
    // The expression that divides the records into groups.
    c.Property("Condition", &T::Condition, &T::Condition);
    c.Property("DrillDown", &T::DrillDown, &T::DrillDown).Default(false);
    c.Property("ExpandDrillDown", &T::ExpandDrillDown, &T::ExpandDrillDown).Default(false);
    c.Property("KeepTogether", &T::KeepTogether, &T::KeepTogether).Default(false);
    c.Property("ReprintOnNewPage", &T::ReprintOnNewPage, &T::ReprintOnNewPage).Default(false);
    c.Property("OutlineText", &T::OutlineText, &T::OutlineText);
    c.Property("ResetPageNumbers", &T::ResetPageNumbers, &T::ResetPageNumbers).Default(false);
    c.Property("ShowFooterIfDrillDown", &T::ShowFooterIfDrillDown, &T::ShowFooterIfDrillDown).Default(false);
    c.Property("ShowChildIfDrillDown", &T::ShowChildIfDrillDown, &T::ShowChildIfDrillDown).Default(false);
    // Published here and also written by Diff, which adds it only for a drill-down group.
    c.Property("DrillName", &T::DrillName, &T::DrillName);
}

// Registration lets a band be created from its class name when a report is read, so a new band
// class has to be added here. The list holds the eighteen classes of vrBandKinds plus TvrNullBand
// and TvrDataBand, which have no entry in that table.
void vrRegisterBandClasses() {
    RegisterClasses({&TvrReportTitle::StaticClassInfo(),   &TvrReportSummary::StaticClassInfo(),
                     &TvrPageHeader::StaticClassInfo(),    &TvrPageFooter::StaticClassInfo(),
                     &TvrHeader::StaticClassInfo(),        &TvrFooter::StaticClassInfo(),
                     &TvrMasterData::StaticClassInfo(),    &TvrDetailData::StaticClassInfo(),
                     &TvrSubdetailData::StaticClassInfo(), &TvrDataBand4::StaticClassInfo(),
                     &TvrDataBand5::StaticClassInfo(),     &TvrDataBand6::StaticClassInfo(),
                     &TvrGroupHeader::StaticClassInfo(),   &TvrGroupFooter::StaticClassInfo(),
                     &TvrChild::StaticClassInfo(),         &TvrColumnHeader::StaticClassInfo(),
                     &TvrColumnFooter::StaticClassInfo(),  &TvrOverlay::StaticClassInfo(),
                     &TvrNullBand::StaticClassInfo(),      &TvrDataBand::StaticClassInfo()});
}
