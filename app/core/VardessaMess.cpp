// ShowMess through a replaceable handler: the windowing layer installs the message box at start;
// until then (and in programs without windows) messages go to the standard error stream and a
// question is answered with the negative answer.
#include "app/core/Vardessa.h"

#include "gui/UserActions.h"
#include "rtl/ScopeGuards.h"

#include <cstdio>

namespace {

TShowMessHandler& Handler() {
    static TShowMessHandler handler;
    return handler;
}

// The action of the user in which the server's going away was told (0: none).
unsigned long& ServerGoneToldIn() {
    static unsigned long action = 0;
    return action;
}

bool ServerGoneToldInThisAction() {
    return UserActionNumber() != 0 && ServerGoneToldIn() == UserActionNumber();
}

// The message that tells the server's going away (or stands beside it) is being shown.
bool& TellingServerGone() {
    static bool telling = false;
    return telling;
}

// Whether ShowMess leaves out a message of that kind (never a question): the server's going away
// was told in the action under way.
bool FollowsServerGone(int kind) {
    return kind != 1 && !TellingServerGone() && ServerGoneToldInThisAction();
}

} // namespace

void ShowServerGoneMess(const String& text, const TMessParts& parts) {
    if (ServerGoneToldInThisAction()) return;
    ShowMessBesideServerGone(text, 3, true, parts);
}

void ShowMessBesideServerGone(const String& text, int kind, bool serverGone, const TMessParts& parts) {
    if (serverGone) ServerGoneToldIn() = UserActionNumber();
    TellingServerGone() = true;
    const TScopeExit told([] { TellingServerGone() = false; });
    ShowMess(text, kind, parts);
}

TShowMessHandler SetShowMessHandler(TShowMessHandler handler) {
    TShowMessHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

TShowMessHandler SetShowMessHandler(std::function<int(const String& text, int kind)> handler) {
    if (!handler) return SetShowMessHandler(TShowMessHandler());
    return SetShowMessHandler(
        [handler = std::move(handler)](const String& text, int kind, const TMessParts&) {
            return handler(text, kind);
        });
}

int ShowMess(const String& text, int kind, const TMessParts& parts) {
    // What follows, in the same action of the user, from the database server's going away told
    // a moment ago is not told again.
    if (FollowsServerGone(kind)) return 1;
    if (Handler()) return Handler()(text, kind, parts);
    // Without windows, on the standard error stream: the commands and the details after the text.
    String all = text;
    for (const String* part : {&parts.Commands, &parts.Details})
        if (!part->empty()) all += "\n\n" + *part;
    std::fprintf(stderr, "%s\n", all.c_str());
    return kind == 1 ? 2 : 1;
}
