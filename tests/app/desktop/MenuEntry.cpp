#include "MenuEntry.h"

#include "RealInput.h"
#include "XServer.h"

#include "gui/ActnList.h"
#include "gui/Forms.h"
#include "gui/InputSimulation.h"
#include "gui/Menus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TPoint MiddleOf(const TRect& r) { return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

// Waits until the item's entry shows on the screen and gives where it shows.
bool AwaitEntryShown(TMenuItem* item, const String& what, TRect& shown, TStepPlace where) {
    return Await(what, [item, &shown] {
        shown = MenuEntryScreenRect(item);
        return shown.Width() > 0 && shown.Height() > 0;
    }, WalkDeadlineMs, where);
}

// The form whose menu bar holds the entry (none when it is no bar entry of a form that shows).
TCustomForm* BarFormOf(TMenuItem* entry) {
    for (int i = 0; i < Screen()->FormCount(); ++i) {
        TCustomForm* form = Screen()->Forms(i);
        if (form->Menu() && static_cast<TMenu*>(form->Menu()) == entry->GetParentMenu()) return form;
    }
    return nullptr;
}

// A click on the bar entry once the display shows its form on top there.
void ClickBarEntry(TMenuItem* entry, const TRect& shown, TStepPlace where) {
    TCustomForm* form = BarFormOf(entry);
    if (form && !AwaitShownAt(form, MiddleOf(shown), where)) return;
    RealClickOnScreen(MiddleOf(shown), mbLeft, where);
}

} // namespace

bool OpenMenuBarEntry(TMenuItem* entry, TStepPlace where) {
    if (!entry) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "no menu bar entry to open";
        return false;
    }
    TRect shown;
    if (!AwaitEntryShown(entry, "the menu bar's entry " + entry->Caption() + " to show", shown, where))
        return false;
    ClickBarEntry(entry, shown, where);
    return Await("the drop-down of " + entry->Caption() + " to open", [] { return PopupShown(); },
                 WalkDeadlineMs, where);
}

bool CloseMenuBarEntry(TMenuItem* entry, TStepPlace where) {
    if (!entry) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "no menu bar entry to close";
        return false;
    }
    TRect shown;
    if (!AwaitEntryShown(entry, "the menu bar's entry " + entry->Caption() + " to show", shown, where))
        return false;
    ClickBarEntry(entry, shown, where);
    return Await("the drop-down of " + entry->Caption() + " to close", [] { return !PopupShown(); },
                 WalkDeadlineMs, where);
}

namespace {

// The entry among the item's that runs the action (a drop-down's entry, not a bar entry).
TMenuItem* EntryOfAction(TMenuItem* item, TBasicAction* action) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* entry = item->Items(i);
        if (entry->Action() == action && entry->Visible()) return entry;
        if (TMenuItem* inner = EntryOfAction(entry, action)) return inner;
    }
    return nullptr;
}

} // namespace

bool ChooseActionEntry(TCustomForm* form, TBasicAction* action, TStepPlace where) {
    TMenuItem* entry =
        form && form->Menu() && action ? EntryOfAction(form->Menu()->Items(), action) : nullptr;
    if (!entry) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "no entry of the window's menu runs " << (action ? action->Name() : String("the action"));
        return false;
    }
    return ChooseMenuEntry(entry, where);
}

bool ChooseMenuEntry(TMenuItem* item, TStepPlace where) {
    if (!item || !item->Parent()) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "no menu item to choose";
        return false;
    }
    // The bar entry first, then each entry whose sub-menu holds the item, down to the item.
    std::vector<TMenuItem*> chain{item};
    TMenu* menu = item->GetParentMenu();
    while (chain.front()->Parent() && (!menu || chain.front()->Parent() != menu->Items()))
        chain.insert(chain.begin(), chain.front()->Parent());
    if (chain.size() < 2 || !OpenMenuBarEntry(chain.front(), where)) return false;
    for (size_t i = 1; i < chain.size(); ++i) {
        TRect shown;
        if (!AwaitEntryShown(chain[i], "the menu entry " + chain[i]->Caption() + " to show in its drop-down",
                             shown, where))
            return false;
        // The drop-down on top where the entry shows; a click on an entry with a sub-menu opens it.
        if (!AwaitShownAt(nullptr, MiddleOf(shown), where)) return false;
        RealClickOnScreen(MiddleOf(shown), mbLeft, where);
    }
    return true;
}
