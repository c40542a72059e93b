// A new user's road through the preview window over the engine tests' 120-row report (with its
// outline and drill-down groups): paging, every zoom choice, thumbnails, the outline, collapsing
// and expanding, finding, page settings, inserting and deleting a page, saving and reopening a
// ".dp3", full screen, printing and closing. The dialogs are played through the responder; the
// desktop test runs it on a real display and keeps screenshots, the report tests headless. What a
// step acts on is waited for with the walks' deadline (WalkDeadlineMs), never for a fixed time;
// what does not come fails at the road's line.
#pragma once

#include "../app/desktop/StepPlace.h"

#include "gui/Interaction.h"
#include "report/vrClassReport.h"

#include <functional>

struct TPreviewRoad {
    TvrReport* Report = nullptr;
    TScriptedResponder* User = nullptr;
    // The folder the ".dp3" goes to.
    String Folder;
    // The printer chosen in the print dialog, and the file it prints into ("" prints to it).
    String PrinterName;
    String PrintFile;
    // Called at the places worth a look, with a short name ("opened", "thumbnails" ...).
    std::function<void(const String& name)> Shot;
    // On a display: waits until the window shows where the program shows it and holds the
    // keyboard, or, given no window, until every window stands where the program shows it (the
    // window manager has placed them); fails and returns false when that does not come. Unset
    // headless, where no window manager places windows.
    std::function<bool(TCustomForm* window, TStepPlace where)> AwaitPlaced;

    void Run();
};
