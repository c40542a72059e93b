// The band editors: the band check items by band kind, the items of data bands, headers, page
// headers and footers, group headers and column headers, and the data band and group dialogs.
#include "report/designer/vrCustomEditors.h"

#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrEditDataBand.h"
#include "report/designer/vrEditGroup.h"
#include "report/vrClassBand.h"

namespace vrcustomeditorsbands {

bool SingleSelection(const TvrComponentEditor& editor) {
    // An empty selection passes as well, so the items are then still added, with their ticks read
    // from Component().
    return vrEditorSelection(editor).size() <= 1;
}

bool KindIn(int kind, std::initializer_list<int> kinds) {
    for (int k : kinds)
        if (k == kind) return true;
    return false;
}

// Sets the flag of the first selected object when it may be modified and is of class T; true when
// it may be modified.
template <class T> bool SetFirst(const TvrComponentEditor& editor, bool T::* flag, bool checked) {
    TvrComponent* first = vrFirstModifiable(editor);
    // The cast decides whether anything is written, the return value does not. A modifiable first
    // object of another class stays as it is, yet the result is true.
    if (auto* t = dynamic_cast<T*>(first)) t->*flag = checked;
    return first != nullptr;
}

} // namespace vrcustomeditorsbands

using namespace vrcustomeditorsbands;

// Ticks are read from Component(), while Execute writes to the first modifiable object of the
// selection. The limit to one selected object keeps the menu from showing the state of one object
// among several.
void TvrBandEditor::GetMenuItems() {
    if (!SingleSelection(*this)) return;
    auto* band = dynamic_cast<TvrBand*>(Component());
    // Without a band the kind is 0, which is in none of the exclusion lists below, so all five
    // items appear, unticked.
    const int kind = band ? band->BandKindIndex() : 0;
    const bool vertical = band && band->Vertical;
    // Folds the null test into the tick: without a band it yields false instead of reading through
    // a null pointer.
    auto is = [band](bool TvrBand::* flag) { return band && band->*flag; };
    // A vertical band skips these three. A horizontal band of kind 2 gets "mvStretch" and
    // "bvPrintChild"; one of kind 3 gets "bvKeepChild" besides.
    if (!vertical) {
        vrAddEditorItem(*this, "mvStretch", 10, is(&TvrBand::Stretched));
        if (!KindIn(kind, {2, 3, 15, 16})) vrAddEditorItem(*this, "bvSplit", 11, is(&TvrBand::AllowSplit));
        if (!KindIn(kind, {2, 15})) vrAddEditorItem(*this, "bvKeepChild", 12, is(&TvrBand::KeepChild));
    }
    vrAddEditorItem(*this, "bvPrintChild", 13, is(&TvrBand::PrintChildIfInvisible));
    if (!KindIn(kind, {2, 3, 5, 13, 15, 16})) vrAddEditorItem(*this, "bvStartPage", 14, is(&TvrBand::StartNewPage));
}

// The derived editors call this first with their own tags too. Tags 0 to 4 end in the default
// branch, so such a call changes nothing and just reports whether the object may be modified.
bool TvrBandEditor::Execute(Integer Tag, bool Checked) {
    TvrComponent* first = vrFirstModifiable(*this);
    if (auto* band = dynamic_cast<TvrBand*>(first)) {
        switch (Tag) {
        case 10:
            band->Stretched = Checked;
            break;
        case 11:
            band->AllowSplit = Checked;
            break;
        case 12:
            band->KeepChild = Checked;
            break;
        case 13:
            band->PrintChildIfInvisible = Checked;
            break;
        case 14:
            band->StartNewPage = Checked;
            break;
        default:
            break;
        }
    }
    // Does not depend on the tag or on the cast: an unknown tag still gives true when there is a
    // modifiable object.
    return first != nullptr;
}

void TvrDataBandEditor::GetMenuItems() {
    TvrBandEditor::GetMenuItems();
    // Tested again because the early return in the inherited method ends that method, not this
    // one.
    if (!SingleSelection(*this)) return;
    auto* band = dynamic_cast<TvrDataBand*>(Component());
    auto is = [band](bool TvrDataBand::* flag) { return band && band->*flag; };
    vrAddEditorItem(*this, "bvPrintIfEmpty", 0, is(&TvrDataBand::PrintIfDetailEmpty));
    vrAddEditorItem(*this, "bvFooterAfterEach", 1, is(&TvrDataBand::FooterAfterEach));
    // Leaves a vertical data band with tags 0 and 1; the three keep items after this are for
    // horizontal bands.
    if (band && band->Vertical) return;
    vrAddEditorItem(*this, "bvKeepDetail", 2, is(&TvrDataBand::KeepTogether));
    vrAddEditorItem(*this, "bvKeepFooter", 3, is(&TvrDataBand::KeepFooter));
    vrAddEditorItem(*this, "bvKeepHeader", 4, is(&TvrDataBand::KeepHeader));
}

bool TvrDataBandEditor::Execute(Integer Tag, bool Checked) {
    // Handles tags 10 to 14. The own tags 0 to 4 pass through it without effect and are dealt with
    // below.
    const bool changed = TvrBandEditor::Execute(Tag, Checked);
    // Indexed by the tag, so the order must match the numbers given out in GetMenuItems: tag 3,
    // "bvKeepFooter", picks flags[3], KeepFooter. A new item needs its place in both.
    static constexpr bool TvrDataBand::* flags[] = {&TvrDataBand::PrintIfDetailEmpty, &TvrDataBand::FooterAfterEach,
                                                    &TvrDataBand::KeepTogether, &TvrDataBand::KeepFooter,
                                                    &TvrDataBand::KeepHeader};
    // Keeps the index inside the five entries. Tag 12, for example, leaves here with the result of
    // the inherited call, which has already set KeepChild.
    if (Tag < 0 || Tag > 4) return changed;
    return SetFirst(*this, flags[Tag], Checked);
}

bool TvrDataBandEditor::Edit() {
    auto* band = dynamic_cast<TvrDataBand*>(Component());
    if (!band) return false;
    TvrDataBandEditorForm dialog(vrEditorHost(*this));
    // The dialog must know its band before ShowModal runs. This method writes nothing to the band
    // itself; it turns OK into true and any other way of closing into false.
    dialog.Band = band;
    return dialog.ShowModal() == mrOk;
}

void TvrHeaderEditor::GetMenuItems() {
    TvrBandEditor::GetMenuItems();
    if (!SingleSelection(*this)) return;
    auto* band = dynamic_cast<TvrHeader*>(Component());
    // Tag 0 is free for the header's own item because the inherited band items start at 10.
    vrAddEditorItem(*this, "bvReprint", 0, band && band->ReprintOnNewPage);
}

bool TvrHeaderEditor::Execute(Integer Tag, bool Checked) {
    const bool changed = TvrBandEditor::Execute(Tag, Checked);
    // For tag 0 the inherited call has changed nothing, so its result is dropped and SetFirst does
    // the work; for other tags that result stands.
    return Tag == 0 ? SetFirst(*this, &TvrHeader::ReprintOnNewPage, Checked) : changed;
}

void TvrPageHeaderEditor::GetMenuItems() {
    TvrBandEditor::GetMenuItems();
    if (!SingleSelection(*this)) return;
    auto* band = dynamic_cast<TvrPageHeader*>(Component());
    vrAddEditorItem(*this, "bvOnFirst", 0, band && band->PrintOnFirstPage);
}

bool TvrPageHeaderEditor::Execute(Integer Tag, bool Checked) {
    const bool changed = TvrBandEditor::Execute(Tag, Checked);
    // Same split as in the header editor: tag 0 belongs to this class, everything else has been
    // settled by the inherited call.
    return Tag == 0 ? SetFirst(*this, &TvrPageHeader::PrintOnFirstPage, Checked) : changed;
}

// There is no inherited call here, because this editor does not derive from TvrBandEditor. Tags 10
// to 14 are therefore neither offered nor handled.
void TvrPageFooterEditor::GetMenuItems() {
    if (!SingleSelection(*this)) return;
    auto* band = dynamic_cast<TvrPageFooter*>(Component());
    vrAddEditorItem(*this, "bvOnFirst", 0, band && band->PrintOnFirstPage);
    vrAddEditorItem(*this, "bvOnLast", 1, band && band->PrintOnLastPage);
}

bool TvrPageFooterEditor::Execute(Integer Tag, bool Checked) {
    if (Tag == 0) return SetFirst(*this, &TvrPageFooter::PrintOnFirstPage, Checked);
    if (Tag == 1) return SetFirst(*this, &TvrPageFooter::PrintOnLastPage, Checked);
    // An unknown tag changes nothing but still reports whether the first object may be modified,
    // as the band editors do.
    return vrFirstModifiable(*this) != nullptr;
}

void TvrGroupHeaderEditor::GetMenuItems() {
    TvrBandEditor::GetMenuItems();
    if (!SingleSelection(*this)) return;
    auto* band = dynamic_cast<TvrGroupHeader*>(Component());
    auto is = [band](bool TvrGroupHeader::* flag) { return band && band->*flag; };
    vrAddEditorItem(*this, "bvKeepGroup", 0, is(&TvrGroupHeader::KeepTogether));
    vrAddEditorItem(*this, "bvReprint", 1, is(&TvrGroupHeader::ReprintOnNewPage));
    vrAddEditorItem(*this, "bvDrillDown", 2, is(&TvrGroupHeader::DrillDown));
    vrAddEditorItem(*this, "bvResetPageNo", 3, is(&TvrGroupHeader::ResetPageNumbers));
}

bool TvrGroupHeaderEditor::Execute(Integer Tag, bool Checked) {
    const bool changed = TvrBandEditor::Execute(Tag, Checked);
    // The position is the tag from GetMenuItems: tag 2, "bvDrillDown", picks flags[2]. Reordering
    // one list without the other would switch the wrong property.
    static constexpr bool TvrGroupHeader::* flags[] = {&TvrGroupHeader::KeepTogether, &TvrGroupHeader::ReprintOnNewPage,
                                                       &TvrGroupHeader::DrillDown, &TvrGroupHeader::ResetPageNumbers};
    if (Tag < 0 || Tag > 3) return changed;
    const bool may = SetFirst(*this, flags[Tag], Checked);
    // Works in one direction: tag 3 switched on sets ResetPageNumbers and StartNewPage, tag 3
    // switched off clears ResetPageNumbers and leaves StartNewPage alone. The object is fetched
    // again because SetFirst returns a bool, not the band.
    if (Tag == 3 && Checked)
        if (auto* band = dynamic_cast<TvrGroupHeader*>(vrFirstModifiable(*this))) band->StartNewPage = true;
    return may;
}

bool TvrGroupHeaderEditor::Edit() {
    auto* band = dynamic_cast<TvrGroupHeader*>(Component());
    if (!band) return false;
    TvrGroupEditorForm dialog(vrEditorHost(*this));
    // Set before ShowModal, as in the data band editor; the caller learns from the result whether
    // the dialog was closed with OK.
    dialog.Band = band;
    return dialog.ShowModal() == mrOk;
}

void TvrColumnHeaderEditor::GetMenuItems() {
    if (!SingleSelection(*this)) return;
    auto* band = dynamic_cast<TvrBand*>(Component());
    // Uses tag 10 because this class has no Execute of its own: the inherited one maps 10 to
    // Stretched. Any other number would set a different flag or none.
    vrAddEditorItem(*this, "mvStretch", 10, band && band->Stretched);
}
