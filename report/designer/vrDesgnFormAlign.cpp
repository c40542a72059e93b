// TvrDesignerForm: the alignment palette, the stacking order and the editing of the selected
// object through its component editor.
#include "report/designer/vrDesgnForm.h"

#include "report/vrClassBand.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrDsgnIntf.h"
#include "rtl/Format.h"

#include <algorithm>
#include <cmath>

namespace {

// The values follow the order of the buttons table in CreateAlignBar, which numbers its entries
// from 1, so a command inserted here needs its button at the same place there.
enum TvrAlignCommand {
    acAlignLefts = 1,
    acAlignHorzCenters,
    acAlignRights,
    acAlignTops,
    acAlignVertCenters,
    acAlignBottoms,
    acSpaceHorz,
    acSpaceVert,
    acCenterHorz,
    acCenterVert,
    acSameWidth,
    acSameHeight
};

// The sort key of the spacing commands: the rounded coordinate as four digits, so that the order
// is numeric from 0 to 9999.
String AlignSpacingKey(Extended coordinate) {
    return Format("%4.4d", {static_cast<Integer>(std::round(coordinate))});
}

} // namespace

void TvrDesignerForm::CreateAlignBar() {
    struct TAlignButton {
        // Address of the form's own button field, through which the loop stores the button it
        // creates.
        TToolButton** Button;
        const char* Name;
        int Hint, Image;
    } buttons[] = {{&AlignLeftsB, "AlignLeftsB", 2308, 41},       {&AlignHorzCentersB, "AlignHorzCentersB", 2309, 42},
                   {&AlignRightsB, "AlignRightsB", 2310, 45},     {&AlignTopsB, "AlignTopsB", 2311, 46},
                   {&AlignVertCentersB, "AlignVertCentersB", 2312, 47}, {&AlignBottomsB, "AlignBottomsB", 2313, 50},
                   {&SpaceHorzB, "SpaceHorzB", 2314, 44},         {&SpaceVertB, "SpaceVertB", 2315, 49},
                   {&CenterHorzB, "CenterHorzB", 2316, 43},       {&CenterVertB, "CenterVertB", 2317, 48},
                   {&SameWidthB, "SameWidthB", 2318, 83},         {&SameHeightB, "SameHeightB", 2319, 84}};
    int command = 1;
    for (TAlignButton& b : buttons) {
        // A separator between the groups: lefts to rights, tops to bottoms, spacing, centring, size.
        if (command == 4 || command == 7 || command == 9 || command == 11)
            AddToolButton(AlignTB, nullptr, 0, 0, -1, tbsSeparator);
        *b.Button = AddToolButton(AlignTB, b.Name, command, b.Hint, b.Image, tbsButton);
        // The handler runs long after the loop, so it captures a copy by value; the counter itself
        // moves on with each button.
        const int c = command;
        (*b.Button)->OnClick = [this, c](TObject*) { AlignCommand(c); };
        ++command;
    }
    AlignTB->ArrangeButtons();

    // Grouping from the menu or the tool bar is a change of the report at once, not only after
    // the next mouse action in the workspace.
    GroupCmd->OnExecute = [this](TObject*) {
        Workspace->GroupSelection();
        Workspace->NotifyModified();
    };
    UngroupCmd->OnExecute = [this](TObject*) {
        Workspace->UngroupSelection();
        Workspace->NotifyModified();
    };
    BringToFrontCmd->OnExecute = [this](TObject*) { BringToFront(); };
    SendToBackCmd->OnExecute = [this](TObject*) { SendToBack(); };
    EditCmd->OnExecute = [this](TObject*) { Workspace->EditSelected(); };
    // A request to edit that comes from the workspace ends in EditSelectedObject, which runs the
    // component editor.
    Workspace->OnEditRequest = [this](TObject*) { EditSelectedObject(); };
}

// Each movable object goes to the last index of its parent's children, so several selected ones
// keep their selection order on top: with A, B, C, D and A, C selected the result is B, D, A, C.
void TvrDesignerForm::BringToFront() {
    for (TvrComponent* o : DesignerSelection)
        if (dynamic_cast<TvrReportComponent*>(o) && o->Parent() && !o->Restrictions.Contains(rfDontMove))
            o->Parent()->MoveChild(o, static_cast<int>(o->Parent()->Children().size()) - 1);
    RebuildObjectLists();
    SetModified(true);
}

// Each object goes to index 0 in turn, so the one selected last ends up furthest back.
void TvrDesignerForm::SendToBack() {
    for (TvrComponent* o : DesignerSelection)
        if (dynamic_cast<TvrReportComponent*>(o) && o->Parent() && !o->Restrictions.Contains(rfDontMove))
            o->Parent()->MoveChild(o, 0);
    RebuildObjectLists();
    SetModified(true);
}

// The first selected object is the reference for aligning and sizing and stays as it is. Spacing
// and centring do without a reference and return early from their own branches.
void TvrDesignerForm::AlignCommand(int command) {
    const std::vector<TvrComponent*> sel(DesignerSelection.begin(), DesignerSelection.end());
    // Spacing needs two ends and something between them, centring works on a single object, and
    // the rest need a reference and one object to change.
    const size_t needs = command == acSpaceHorz || command == acSpaceVert       ? 3
                         : command == acCenterHorz || command == acCenterVert ? 1
                                                                              : 2;
    if (sel.size() < needs) return;
    TvrComponent* ref = sel.front();
    const bool sizing = command == acSameWidth || command == acSameHeight;
    // The size commands respect rfDontSize, all others rfDontMove.
    auto fixed = [sizing](TvrComponent* o) { return o->Restrictions.Contains(sizing ? rfDontSize : rfDontMove); };

    if (command == acSpaceHorz || command == acSpaceVert) {
        const bool horz = command == acSpaceHorz;
        auto coord = [horz](TvrComponent* o) { return horz ? o->Left() : o->Top(); };
        std::vector<std::pair<String, TvrComponent*>> order;
        for (TvrComponent* o : sel)
            order.emplace_back(AlignSpacingKey(coord(o)), o);
        // Keys are rounded, so 10.2 and 10.4 both give "0010"; the stable sort leaves such ties in
        // selection order.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // The step is between left or top edges, not the gaps between objects: lefts 0, 30 and 100
        // give 50, and the middle one moves to 50. At least three objects are present, so the
        // divisor is never zero.
        const Extended step =
            (coord(order.back().second) - coord(order.front().second)) / static_cast<Extended>(order.size() - 1);
        for (size_t i = 1; i + 1 < order.size(); ++i) {
            TvrComponent* o = order[i].second;
            if (fixed(o)) continue;
            // Measured from where the previous object now stands, so a fixed object passes its own
            // position on to the next.
            const Extended value = coord(order[i - 1].second) + step;
            if (horz) o->SetLeft(value);
            else o->SetTop(value);
        }
        SetModified(true);
        return;
    }

    if (command == acCenterHorz || command == acCenterVert) {
        for (TvrComponent* o : sel) {
            if (!dynamic_cast<TvrView*>(o) || fixed(o)) continue;
            auto* band = dynamic_cast<TvrBand*>(o->Parent());
            if (command == acCenterHorz) {
                // Without a band as parent the workspace size counts, divided by the scale to
                // match object coordinates: 800 at scale 2 is 400, and an object 100 wide gets
                // left 150.
                const Extended w = band ? band->Width() : Workspace->Width() / FScale;
                o->SetLeft((w - o->Width()) * 0.5);
            } else {
                const Extended h = band ? band->Height() : Workspace->Height() / FScale;
                o->SetTop((h - o->Height()) * 0.5);
            }
        }
        SetModified(true);
        return;
    }

    for (size_t i = 1; i < sel.size(); ++i) {
        TvrComponent* o = sel[i];
        if (fixed(o)) continue;
        // AbsTop minus Top is the offset of the object's parent, which is taken off the
        // reference's absolute top. With the reference at 220 and an object at AbsTop 250, Top 50,
        // the new Top is 20.
        auto alignedTop = [&] {
            return std::fabs(o->Top() - o->AbsTop()) < 0.0001 ? ref->AbsTop()
                                                                 : ref->AbsTop() - o->AbsTop() + o->Top();
        };
        switch (command) {
        case acAlignLefts: o->SetLeft(ref->Left()); break;
        // Reference left 10, width 100 and an object 40 wide give left 70; the centred case below
        // gives 40.
        case acAlignRights: o->SetLeft(ref->Left() + ref->Width() - o->Width()); break;
        case acAlignHorzCenters: o->SetLeft(ref->Left() + ref->Width() / 2 - o->Width() / 2); break;
        case acAlignTops: o->SetTop(alignedTop()); break;
        case acAlignBottoms: o->SetTop(alignedTop() + ref->Height() - o->Height()); break;
        case acAlignVertCenters: o->SetTop(ref->Top() + ref->Height() / 2 - o->Height() / 2); break;
        case acSameWidth: o->SetWidth(ref->Width()); break;
        case acSameHeight: o->SetHeight(ref->Height()); break;
        default: break;
        }
    }
    SetModified(true);
}

// Only the first selected object is edited, and the editor made for it is destroyed on return. No
// editor, or an Edit that returns false, leaves the report unmodified.
void TvrDesignerForm::EditSelectedObject() {
    TvrComponent* first = DesignerSelection.empty() ? nullptr : DesignerSelection.front();
    if (!first || first->Restrictions.Contains(rfDontEdit)) return;
    std::unique_ptr<TObject> made = ComponentEditorRegistry()->MakeComponentEditor(first, this, nullptr);
    auto* editor = dynamic_cast<TvrComponentEditor*>(made.get());
    if (!editor || !editor->Edit()) return;
    SetModified(true);
    // Editing the page itself can change its dimensions, which the workspace has to follow.
    if (first == Page()) UpdateWorkspaceBounds();
}
