// ShowMess through a replaceable handler: the windowing layer installs the message box at start;
// until then (and in programs without windows) messages go to the standard error stream and a
// question is answered with the negative answer.
#include "app/core/Vardessa.h"

#include "app/core/AppErrors.h"

#include <cstdio>

namespace {

TShowMessHandler& Handler() {
    static TShowMessHandler handler;
    return handler;
}

} // namespace

TShowMessHandler SetShowMessHandler(TShowMessHandler handler) {
    TShowMessHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

int ShowMess(const String& text, int kind) {
    // What follows, in the same action of the user, from the database server's going away told
    // a moment ago is not told again.
    if (FollowsServerGone(kind)) return 1;
    if (Handler()) return Handler()(text, kind);
    std::fprintf(stderr, "%s\n", text.c_str());
    return kind == 1 ? 2 : 1;
}
