/*
 * Keeps one observer for the whole process, empty until set, and calls it with the text of each
 * statement passed to NotifyStatement.
 */
#include "db/DbEngine.h"

namespace {

std::function<void(const String&)>& StatementObserver() {
    static std::function<void(const String&)> observer;
    return observer;
}

} // namespace

void TDbEngine::SetStatementObserver(std::function<void(const String& sql)> observer) {
    StatementObserver() = std::move(observer);
}

void TDbEngine::NotifyStatement(const String& sql) {
    if (StatementObserver()) StatementObserver()(sql);
}
