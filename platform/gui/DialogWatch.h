// Checking the toolkit's own dialogs by eye and by test: a message box or a file dialog shown for
// real (no Interaction responder) is read as it shows on the screen, then answered, so a test
// under a display server sees the real dialog without ever blocking on it.
#pragma once

#include "gui/Geometry.h"
#include "rtl/Types.h"

#include <functional>
#include <vector>

// What a dialog of the toolkit shows: its title, its text (a message box's message) and the
// captions of its visible buttons ("&" marks removed), in the order they stand.
struct TToolkitDialog {
    String Title;
    String Text;
    std::vector<String> Buttons;
    // Where each of Buttons lies on the screen, in the same order, for a test's click on it.
    std::vector<TRect> ButtonPlaces;
    // The rows of its lists as they show (a file dialog's side panel, then its file list), the
    // cells of a row joined by a tab; a cell whose text does not fit ends with "…".
    std::vector<String> Rows;
    // The rows of its lists as a screen reader is told them, every row, each cell by its name.
    std::vector<String> ToldRows;
    // The texts its drop-down boxes show (a file dialog's folder and file type), top to bottom.
    std::vector<String> Boxes;
    // Its text fields (a print dialog's 输出文件), top to bottom: what each shows and where it lies
    // on the screen, for a test's click into it.
    struct TField {
        String Text;
        TRect Screen;
    };
    std::vector<TField> Fields;
    // A message box's lines to copy (TInteractionRequest::Commands) as its field holds them, and
    // whether each shows whole, on one line of the field; its details (TInteractionRequest::
    // Details, behind its 详细信息 button) and whether they show. "" where it has none.
    String Commands;
    bool CommandsWhole = false;
    String Details;
    bool DetailsShown = false;
    // What a screen reader calls the two fields ("" where the box has none).
    String CommandsName;
    String DetailsName;
    // Whether a message box's text may be selected, by the mouse and by the keys, and copied.
    bool TextSelectable = false;
    // The dialog's window as the window system names it (as WindowSystemId names a form's).
    String WindowId;
};

// Watches for the next dialog of the toolkit to open. Once it shows on the screen (framed by the
// window manager, when one runs; a file dialog once its folder is read, at most TimeoutMs), Seen receives
// what it shows (and may take a picture of the screen), then the button captioned Press is clicked; the
// dialog is rejected when it has no such button, or when Seen returns false. Seen may answer the
// dialog itself (by real keys or clicks); a dialog closed in Seen is left as it was answered. After
// TimeoutMs without a dialog the watch ends.
void WatchToolkitDialog(std::function<bool(const TToolkitDialog& Dialog)> Seen, const String& Press,
                        int TimeoutMs = 5000);
