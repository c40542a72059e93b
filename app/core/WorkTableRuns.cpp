#include "app/core/WorkTableRuns.h"

#include "db/DB.h"

void RunAgainIfWorkTablesLost(const std::function<void()>& action, const std::function<void()>& restart) {
    try {
        action();
        return;
    } catch (const EDatabaseWorkTablesLost&) {
        // The connection is open again: the action starts anew on it.
    }
    if (restart) restart();
    action();
}
