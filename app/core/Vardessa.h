// The support operations every window uses: message boxes, window placement, the stored form of
// operator passwords and compaction of the database.
#pragma once

#include "rtl/Types.h"

#include <functional>

// What a message box shows besides its text, "" for none: commands to be copied, one a line, each
// shown whole and selectable below the text; and details kept behind the box's 详细信息 button
// (what the database, the system or a library said, in its own words, for whoever helps: the
// text says what went wrong in the program's).
struct TMessParts {
    String Commands;
    String Details;
};

// Shows the text in a modal message box of a kind: 0 information, 1 question, 2 warning, 3 error.
// A question returns 1 for the affirmative answer and 2 for the negative one; the other kinds
// return 1.
int ShowMess(const String& text, int kind, const TMessParts& parts = {});
// Who shows the messages of ShowMess; returns the handler it replaces. The windowing layer
// installs the message box; tests install a recorder, which may take the text and the kind alone
// (the parts are then not shown).
using TShowMessHandler = std::function<int(const String& text, int kind, const TMessParts& parts)>;
TShowMessHandler SetShowMessHandler(TShowMessHandler handler);
TShowMessHandler SetShowMessHandler(std::function<int(const String& text, int kind)> handler);
// Shows the text that tells the database server's going away (an error box), once in an action of
// the user (gui/UserActions.h): what the action shows after it (ShowMess of any kind but a
// question) follows from it and is left out; the user's next action is told anew. Outside any
// action of the user (before the first press) everything is told.
void ShowServerGoneMess(const String& text, const TMessParts& parts = {});
// Shows the text in a box of that kind also where the server's going away was told in the action
// under way (it tells more than that); with serverGone it tells that for the action.
void ShowMessBesideServerGone(const String& text, int kind, bool serverGone, const TMessParts& parts = {});

class TCustomForm;

// Places a window before it is shown: mode 0 list and statistics windows and 1 dialogs centred
// in the work area, no larger than it; 2 the main window, maximised over the work area. Sizes
// count the window manager's frame, so the whole frame stays inside the work area.
void DispFormPos(TCustomForm* form, int mode);
// Makes ShowMess show the platform's message boxes (captioned "系统提示").
void InstallMessageBoxes();

// Compacts the database a connection string names, on a connection of its own: a file rebuilt in
// place (VACUUM), keeping its password; a database on a server cleaned and its statistics brought
// up to date (VACUUM ANALYZE). Raises the database's error when it was not compacted (one that
// may only be read is not: EDatabaseReadOnly).
void CompactDatabase(const String& connectionString);

// The clear password from its stored form, and the stored form of a clear password; the two are
// inverse for every password, the empty one included (whose stored form is empty). A stored text
// that is not in the stored form is taken as the clear password itself.
String GetPass(const String& stored);
String SavePass(const String& clear);
