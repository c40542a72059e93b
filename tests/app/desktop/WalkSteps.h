// The steps of a user that the walks share, each through the display (RealInput) and each failing
// at the caller's line when what it acts on does not come: text typed over a box, keys and clicks
// for a window, a click on a named control, a tab, a tree's node, a list's entry, a date typed into
// a picker, a check box ticked or unticked. A grid's steps are in GridSteps.h.
#pragma once

#include "StepPlace.h"

#include "gui/Controls.h"

class TCheckBox;
class TCustomListBox;
class TComboBox;
class TCustomForm;
class TDateTimePicker;
class TListView;
class TTreeView;

// A click into the box (given again when it only closed a list the box had open), what it holds
// selected from its end to its start with the keys (End, Shift+Home), and the text typed over it
// key by key (nothing typed deletes it). Fails at the caller's line when the box does not take
// the keyboard.
void TypeOver(TWinControl* box, const String& text, TStepPlace where = TStepPlace::current());

// The same, and then Tab out of the box, as a user moves on to the next field (a box with a
// completion list closes it).
void TypeOverAndLeave(TWinControl* box, const String& text, TStepPlace where = TStepPlace::current());
// A date picker's check box ticked as a user ticks it: clicked (on its box) when it is not ticked.
void TickDate(TDateTimePicker* picker, TStepPlace where = TStepPlace::current());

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
// A check box ticked as a user ticks it: clicked (on its box) when it is not ticked.
void Tick(TCheckBox* box, TStepPlace where = TStepPlace::current());
// A click on the control of the form that has that name (a button, a check box); fails when the
// form has none or it is disabled.
void ClickNamed(TCustomForm* form, const String& name, TStepPlace where = TStepPlace::current());
// A click on the tree's node that shows the text, twice (a double click) or once; the node is
// looked for among the top-level nodes, or among the children of the top-level node Under.
void ClickNode(TTreeView* tree, const String& text, bool twice, const String& under = String(),
               TStepPlace where = TStepPlace::current());
// The box's entry of that index chosen from its list: the box's arrow clicked, the list dropped
// down, the highlight moved there with Home and the arrow keys and taken with Enter.
void ChooseEntry(TComboBox* box, int index, TStepPlace where = TStepPlace::current());
// The same for the entry that reads so (looked for once the list has dropped down).
void ChooseEntry(TComboBox* box, const String& entry, TStepPlace where = TStepPlace::current());
// A click on the list box's entry that reads so (twice: a double click), once it shows; fails
// when the list offers no such entry.
void ClickListEntry(TCustomListBox* list, const String& entry, bool twice = false,
                    TStepPlace where = TStepPlace::current());
// A click on the list view's item of that index (twice: a double click), where it shows; fails
// when it does not show.
void ClickListViewItem(TListView* view, int index, bool twice = false,
                       TStepPlace where = TStepPlace::current());
// What the box holds selected with the keys, from its end to its start (End, Shift+Home), as a
// user selects it to type over it; the box must hold the keyboard already.
void SelectWithKeys(TWinControl* box, TStepPlace where = TStepPlace::current());
// A date ("2027-03-01") typed key by key into a picker after a click on its first part, the year
// (after the check box where it has one, which the click leaves as it is).
void TypeDate(TDateTimePicker* picker, const String& date, TStepPlace where = TStepPlace::current());
