/*
 * Plays a user's steps on forms as mouse and key input: a step reads a control's state or layout
 * to work out where to click or which keys to send, hands that to the Real... calls, and in many
 * cases polls the control until it shows the result. Controls are only read here, never set, so a
 * change in them comes from the input itself. Waits made here run up to WalkDeadlineMs, and the
 * caller's place is passed down through the helpers, so it must be handed on in a new step too.
 * The combo box steps share the helpers in the unnamed namespace: the list is dropped down first,
 * and only then is the highlight moved.
 */
#include "WalkSteps.h"

#include "RealInput.h"
#include "XServer.h"

#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"
#include "gui/TreeNodeRect.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <algorithm>

void TypeOver(TWinControl* box, const String& text, TStepPlace where) {
    // Without the focus nothing more is sent, so the keys below cannot change another control.
    if (!RealClickToFocus(box, where)) return;
    RealKey(box, VK_END, TShiftState(), where);
    RealKey(box, VK_HOME, TShiftState{ssShift}, where);
    // Typing an empty text would send no key and leave the selected text standing, so Delete
    // removes it.
    if (text.empty())
        RealKey(box, VK_DELETE, TShiftState(), where);
    else
        RealType(box, text, where);
}

void TypeOverAndLeave(TWinControl* box, const String& text, TStepPlace where) {
    TypeOver(box, text, where);
    RealKey(box, VK_TAB, TShiftState(), where);
}

void TickDate(TDateTimePicker* picker, TStepPlace where) {
    // A click toggles the box, so one that is already ticked must not be clicked; the wait below
    // then passes at once.
    if (!picker->Checked()) RealClick(picker, 10, picker->Height() / 2, mbLeft, TShiftState(), where);
    Await((picker->Name().empty() ? String("the date") : picker->Name()) + " to be ticked",
          [picker] { return picker->Checked(); }, WalkDeadlineMs, where);
}

void TypeIntoFocus(TCustomForm* form, const String& text, TStepPlace where) {
    // The text is sent without naming a control, so the window must hold the keyboard first or the
    // keys could land in another one.
    if (!AwaitWindow(form, true, where)) return;
    RealType(text, where);
}

void PressKey(TCustomForm* form, Word key, TShiftState shift, TStepPlace where) {
    if (!AwaitWindow(form, true, where)) return;
    RealKey(key, shift, where);
}

void ShowPageOf(TControl* control, TStepPlace where) {
    std::vector<TTabSheet*> sheets;
    // Walks from the control up to the form and puts each sheet found in front of the earlier
    // ones: a control on sheet B, itself inside sheet A, gives A, B.
    for (TWinControl* p = control->Parent(); p; p = p->Parent())
        if (auto* sheet = dynamic_cast<TTabSheet*>(p)) sheets.insert(sheets.begin(), sheet);
    for (TTabSheet* sheet : sheets) {
        TPageControl* pages = sheet->PageControl();
        if (!pages || pages->ActivePage() == sheet) continue;
        int tab = 0; // the tabs count the visible ones
        // With pages 0 and 2 visible, page 1 hidden and page 2 wanted, only page 0 is counted and
        // the tab is 1, not 2.
        for (int i = 0; i < pages->PageCount() && pages->Pages(i) != sheet; ++i)
            if (pages->Pages(i)->TabVisible()) ++tab;
        const TRect r = pages->TabRect(tab);
        RealClick(pages, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, mbLeft, TShiftState(), where);
        // The wait belongs inside the loop: an inner tab can be clicked only once the page it lies
        // on is in front.
        Await(
            "the page " + sheet->Caption() + " to come to the front",
            [pages, sheet] { return pages->ActivePage() == sheet; }, WalkDeadlineMs, where);
    }
}

void Untick(TCheckBox* box, TStepPlace where) {
    // Clicked only while ticked, since a click on an unticked box would tick it.
    if (box->Checked()) RealClick(box, 6, box->Height() / 2, mbLeft, TShiftState(), where);
    Await((box->Name().empty() ? String("the check box") : box->Name()) + " to be unticked",
          [box] { return !box->Checked(); }, WalkDeadlineMs, where);
}

void Tick(TCheckBox* box, TStepPlace where) {
    if (!box->Checked()) RealClick(box, 6, box->Height() / 2, mbLeft, TShiftState(), where);
    Await((box->Name().empty() ? String("the check box") : box->Name()) + " to be ticked",
          [box] { return box->Checked(); }, WalkDeadlineMs, where);
}

void ClickNamed(TCustomForm* form, const String& name, TStepPlace where) {
    // A component that has the name but is no TControl gives null here as well, and is reported
    // like a missing one.
    auto* control = dynamic_cast<TControl*>(form->FindComponent(name));
    if (!control) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << Trim(form->Caption()) << " has no control " << name;
        return;
    }
    // A control may become enabled only after an earlier step has taken effect, so this polls
    // before the click instead of testing once.
    if (!Await(
            name + " of " + Trim(form->Caption()) + " to be enabled",
            [control] { return control->Enabled(); }, WalkDeadlineMs, where))
        return;
    RealClick(control, where);
}

void ClickNode(TTreeView* tree, const String& text, bool twice, const String& under, TStepPlace where) {
    TTreeNode* found = nullptr;
    for (int i = 0; i < tree->Items()->Count() && !found; ++i) {
        TTreeNode* node = tree->Items()->Item(i);
        // Only top-level nodes are compared here; children are reached through their parent below.
        if (node->Level() != 0) continue;
        if (under.empty()) {
            if (node->Text() == text) found = node;
        } else if (node->Text() == under) {
            // The first match wins. When a node reading as under has no such child, the outer loop
            // goes on to later top-level nodes with the same text.
            for (int j = 0; j < node->Count() && !found; ++j)
                if (node->Item(j)->Text() == text) found = node->Item(j);
        }
    }
    if (!found) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "the tree has no node " << text;
        return;
    }
    TRect row;
    if (!Await(
            "the tree's node " + text + " to show",
            [&] {
                // Measured anew at each poll, so the click uses the place the node had when it
                // last showed. Nothing here expands a parent or scrolls the tree.
                row = TreeNodeRect(found);
                return row.Width() > 0 && row.Height() > 0;
            },
            WalkDeadlineMs, where))
        return;
    // On the node's text, a little way into its row.
    const TPoint at(std::min(row.Left + 40, (row.Left + row.Right) / 2), (row.Top + row.Bottom) / 2);
    if (twice)
        RealDblClick(tree, at.X, at.Y, where);
    else
        RealClick(tree, at.X, at.Y, mbLeft, TShiftState(), where);
}

namespace {

// The box's list dropped down by a click on its arrow (a box that takes typing drops it down only
// there); false, with a failure, when it does not drop down.
bool DropDown(TComboBox* box, const String& what, TStepPlace where) {
    // The arrow is taken to lie at the right edge: in a box 120 wide the click falls at x 112.
    RealClick(box, box->Width() - 8, box->Height() / 2, mbLeft, TShiftState(), where);
    return Await(
        "the list of " + what + " to drop down", [box] { return box->DroppedDown(); }, WalkDeadlineMs, where);
}

// In the open list, the highlight moved to the first entry (Home) and down from there with the
// arrow key to the entry of that index, taken with Enter. (Where the highlight starts differs: on
// the entry the box holds, or nowhere when it holds none.)
void TakeEntry(TComboBox* box, int index, const String& what, TStepPlace where) {
    // These keys name no control and go to whatever holds the keyboard, so the list must be open
    // already. Index 0 needs no Down, index 3 needs three.
    RealKey(VK_HOME, TShiftState(), where);
    for (int i = 0; i < index; ++i)
        RealKey(VK_DOWN, TShiftState(), where);
    RealKey(VK_RETURN, TShiftState(), where);
    // Checks the outcome rather than the keys sent: a lost Down would leave another index and fail
    // here.
    Await(
        what + " to hold its entry " + IntToStr(index), [box, index] { return box->ItemIndex() == index; },
        WalkDeadlineMs, where);
}

String NameOf(TComboBox* box) {
    return box->Name().empty() ? String("the box") : box->Name();
}

} // namespace

void ChooseEntry(TComboBox* box, int index, TStepPlace where) {
    const String what = NameOf(box);
    // If the list did not open, Home, Down and Enter would act on something else, so they are not
    // sent.
    if (DropDown(box, what, where)) TakeEntry(box, index, what, where);
}

void ChooseEntry(TComboBox* box, const String& entry, TStepPlace where) {
    const String what = NameOf(box);
    if (!DropDown(box, what, where)) return;
    // A box whose entries come from the database reads them as its list drops down.
    const int index = box->Items()->IndexOf(entry);
    if (index < 0) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << what << " offers no " << entry;
        // Closes the open list without choosing, so that it does not stay in the way of later
        // steps.
        RealKey(VK_ESCAPE, TShiftState(), where);
        return;
    }
    TakeEntry(box, index, what, where);
}

void ClickListEntry(TCustomListBox* list, const String& entry, bool twice, TStepPlace where) {
    // Looked up once, without waiting: the entry must be in the list when the step is called.
    const int index = list->Items()->IndexOf(entry);
    if (index < 0) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "the list offers no " << entry;
        return;
    }
    TRect r;
    if (!Await(
            "the list's entry " + entry + " to show",
            [&] {
                r = list->ItemRect(index);
                // The whole entry must lie within the client area; one cut off at an edge keeps
                // the wait going, as nothing here scrolls the list.
                return r.Width() > 0 && r.Height() > 0 && r.Top >= 0 && r.Bottom <= list->ClientHeight();
            },
            WalkDeadlineMs, where))
        return;
    // Ten pixels in, or the middle of a narrow entry: from 0 to 200 gives x 10, from 0 to 12 gives
    // x 6.
    const int x = std::min(r.Left + 10, (r.Left + r.Right) / 2), y = (r.Top + r.Bottom) / 2;
    if (twice)
        RealDblClick(list, x, y, where);
    else
        RealClick(list, x, y, mbLeft, TShiftState(), where);
}

void ClickListViewItem(TListView* view, int index, bool twice, TStepPlace where) {
    TListItem* item = index >= 0 && index < view->ItemCount() ? view->Items(index) : nullptr;
    TPoint at(-1, -1);
    if (!item || !Await(
                     "the list's item " + IntToStr(index) + " to show",
                     [&] {
                         // The point of the item nearest the view's top left corner.
                         for (int y = 2; y < view->ClientHeight(); y += 3)
                             for (int x = 2; x < view->ClientWidth(); x += 6)
                                 if (view->GetItemAt(x, y) == item) {
                                     // The first hit lies near the item's edge, so the point is
                                     // moved inward: a hit at 2, 5 gives 8, 8. It is tested again,
                                     // because in a very small item the moved point may miss it;
                                     // the wait then polls on.
                                     at = Point(x + 6, y + 3);
                                     return view->GetItemAt(at.X, at.Y) == item;
                                 }
                         return false;
                     },
                     WalkDeadlineMs, where))
        return;
    if (twice)
        RealDblClick(view, at.X, at.Y, where);
    else
        RealClick(view, at.X, at.Y, mbLeft, TShiftState(), where);
}

void SelectWithKeys(TWinControl* box, TStepPlace where) {
    // End puts the caret behind the last character, and Shift+Home extends the selection back from
    // there, wherever the caret stood before.
    RealKey(box, VK_END, TShiftState(), where);
    RealKey(box, VK_HOME, TShiftState{ssShift}, where);
}

void TypeDate(TDateTimePicker* picker, const String& date, TStepPlace where) {
    // With a check box the date starts further right, so the click goes to x 36 instead of 14; at
    // 14 it could toggle the box.
    RealClick(picker, picker->ShowCheckbox() ? 36 : 14, picker->Height() / 2, mbLeft, TShiftState(), where);
    RealType(picker, date, where);
}
