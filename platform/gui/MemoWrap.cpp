#include "gui/qt/MemoWrap.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

namespace {

// A line may break beside a blank and beside each character of the scripts written without
// blanks between words; other places (after a hyphen, between some punctuation) count as none
// here, which can only make a run look longer than it is.
bool OffersBreak(const QChar* at, const QChar* end) {
    const char16_t c = at->unicode();
    if (at->isSpace()) return true;
    if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFF00 && c <= 0xFFEF))
        return true;
    // The ideographs beyond the first plane (U+20000 to U+3FFFF).
    return c >= 0xD840 && c <= 0xD8BF && at + 1 < end && at[1].isLowSurrogate();
}

bool BreaksAnywhere(const QPlainTextEdit* edit) {
    return edit->wordWrapMode() == QTextOption::WrapAnywhere;
}

void SetBreaksAnywhere(QPlainTextEdit* edit, bool anywhere) {
    if (BreaksAnywhere(edit) == anywhere) return;
    edit->setWordWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

bool DocumentHasLongRun(const QTextDocument* doc) {
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        if (block.length() > LongUnbreakableRun && HasLongUnbreakableRun(block.text())) return true;
    return false;
}

} // namespace

bool HasLongUnbreakableRun(const QString& text) {
    if (text.size() <= LongUnbreakableRun) return false;
    int run = 0;
    const QChar* end = text.constData() + text.size();
    for (const QChar* at = text.constData(); at < end; ++at) {
        if (OffersBreak(at, end)) {
            run = 0;
        } else if (++run > LongUnbreakableRun) {
            return true;
        }
    }
    return false;
}

void FitMemoWrapTo(QPlainTextEdit* edit, const QString& text) {
    SetBreaksAnywhere(edit, HasLongUnbreakableRun(text));
}

void FitMemoWrapBefore(QPlainTextEdit* edit, const QString& inserted) {
    if (!BreaksAnywhere(edit) && HasLongUnbreakableRun(inserted)) SetBreaksAnywhere(edit, true);
}

void KeepMemoWrap(QPlainTextEdit* edit) {
    QObject::connect(edit->document(), &QTextDocument::contentsChange, edit,
                     [edit](int position, int /*removed*/, int added) {
                         const QTextDocument* doc = edit->document();
                         if (BreaksAnywhere(edit)) {
                             // Rare: only texts that held a long run get here.
                             if (!DocumentHasLongRun(doc)) SetBreaksAnywhere(edit, false);
                             return;
                         }
                         // The blocks the change touched; a run never spans two.
                         const QTextBlock last = doc->findBlock(position + added);
                         for (QTextBlock block = doc->findBlock(position); block.isValid();
                              block = block.next()) {
                             if (block.length() > LongUnbreakableRun && HasLongUnbreakableRun(block.text())) {
                                 SetBreaksAnywhere(edit, true);
                                 return;
                             }
                             if (block == last) break;
                         }
                     });
}
