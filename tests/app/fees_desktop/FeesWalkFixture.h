// The fee windows walked on a real display with a window manager (Xvfb and openbox, started by the
// test): the start-up fixture, skipped where there is no display, with the walks' common start as
// a new user on the seeded database and their screenshot and window-manager helpers.
#pragma once

#include "app/core/StartupFixture.h"
#include "app/desktop/DesktopButton.h"
#include "app/desktop/RealInput.h"
#include "app/desktop/XServer.h"

#include "gui/ActnList.h"

#include <functional>
#include <vector>

class TCheckBox;
class TComboBox;
class TToolButton;
class TDBGridGx;
class TDateTimePicker;
class TTreeView;

// The screen, once settled, saved as <name>.png in ScreenshotFolder() to be looked at.
void WalkShot(const String& name);
// A click into the box (given again when it only closed a list the box had open), what it holds
// selected from its end to its start with the keys (End, Shift+Home), and the text typed over it
// key by key (nothing typed deletes it). Fails at the caller's line when the box does not take
// the keyboard.
void TypeOver(TWinControl* box, const String& text, TStepPlace where = TStepPlace::current());

// The user's steps in a window, through the display; each fails at the caller's line when what it
// acts on does not come.
// Text typed key by key into whatever control holds the focus of the form's window, once the window
// holds the keyboard.
void TypeIntoFocus(TCustomForm* form, const String& text, TStepPlace where = TStepPlace::current());
// A key pressed (with the modifiers held) for the form's window, once it holds the keyboard.
void PressKey(TCustomForm* form, Word key, TShiftState shift = TShiftState(),
              TStepPlace where = TStepPlace::current());
// The tab sheets the control lies on brought to the front, each by a click on its tab (the outer
// first), as the user does before working in the control.
void ShowPageOf(TControl* control, TStepPlace where = TStepPlace::current());
// A check box unticked as a user unticks it: clicked (on its box) when it is ticked.
void Untick(TCheckBox* box, TStepPlace where = TStepPlace::current());
// A click on the control of the form that has that name (a button, a check box); fails when the
// form has none or it is disabled.
void ClickNamed(TCustomForm* form, const String& name, TStepPlace where = TStepPlace::current());
// A click in the middle of the grid's cell of the field in a data row of those shown (0 the first),
// with the modifiers held.
void ClickCell(TDBGridGx* grid, const String& field, int row, TShiftState shift = TShiftState(),
               TStepPlace where = TStepPlace::current());
// The data row of those the grid shows (0 the first) whose cells show every one of the texts, as a
// screen reader reads the grid, once there is one; -1, with a failure at the caller's line, when
// none comes.
int ShownRowWith(TDBGridGx* grid, const std::vector<String>& texts, TStepPlace where = TStepPlace::current());
// The same for a row that may lie beyond those shown: the grid's rows turned with the mouse wheel,
// up and then down, until a row shows every one of the texts.
int ScrollToRowWith(TDBGridGx* grid, const std::vector<String>& texts, TStepPlace where = TStepPlace::current());
// A click in the middle of the grid's data cell that shows the text, with the modifiers held, once
// such a cell shows.
void ClickCellShowing(TDBGridGx* grid, const String& text, TShiftState shift = TShiftState(),
                      TStepPlace where = TStepPlace::current());
// A click on the tree's node that shows the text, twice (a double click) or once; the node is
// looked for among the top-level nodes, or among the children of the top-level node Under.
void ClickNode(TTreeView* tree, const String& text, bool twice, const String& under = String(),
               TStepPlace where = TStepPlace::current());
// The box's entry of that index chosen from its list: the box's arrow clicked, the list dropped down, the
// highlight moved there with the arrow keys from the entry the box holds and taken with Enter.
void ChooseEntry(TComboBox* box, int index, TStepPlace where = TStepPlace::current());
// A date ("2027-03-01") typed key by key into a picker after a click on its first part, the year
// (after the check box where it has one, which the click leaves as it is).
void TypeDate(TDateTimePicker* picker, const String& date, TStepPlace where = TStepPlace::current());

class FeesWalk : public Startup {
protected:
    // A new default database with the program's layouts (app/Qr) beside it, the register and fee
    // windows registered, "admin" logged in, the main window shown and managed, the registers
    // seeded.
    void StartSeeded(TStepPlace where = TStepPlace::current());
    // A tool button's drop-down arrow clicked and the entry chosen from its menu; returns once the
    // menu has been answered (what the entry opens after it closed is the next step's to wait for).
    void ChooseDropEntry(TToolButton* button, const String& entry, TStepPlace where = TStepPlace::current());
    // The same with the preview the entry opens built and closed (waited for).
    void PrintFromMenu(TToolButton* print, const String& entry, TStepPlace where = TStepPlace::current());
    // The values of every row the statement selects, joined by "|", as the database holds them.
    static String Read(const String& sql);
    // Opens the action's window from the desktop (its button clicked); the window of class T it opens is handed to look once the
    // window manager has taken it in and it holds the keyboard. look leaves it as the user does (退出, Esc).
    template <class T>
    void OnActionWindow(int action, const std::function<void(T*)>& look,
                        TStepPlace where = TStepPlace::current()) {
        User.Form([&](TCustomForm* form) {
            auto* window = dynamic_cast<T*>(form);
            EXPECT_NE(window, nullptr) << form->ClassName();
            if (!window) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(window, true, where));
            look(window);
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(action);
    }
};
