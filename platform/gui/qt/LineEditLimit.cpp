#include "gui/qt/LineEditLimit.h"

#include "gui/StdCtrls.h"

#include <QLineEdit>

#include <algorithm>

qsizetype CharacterCount(const QString& text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    return n;
}

QString HeadCharacters(const QString& text, qsizetype n) {
    qsizetype i = 0;
    for (qsizetype taken = 0; i < text.size() && taken < n; ++taken) {
        if (text.at(i).isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate()) break; // half a character
            ++i;
        }
        ++i;
    }
    return text.left(i);
}

namespace {

// The text without halves of characters (a surrogate without its partner).
QString WithoutHalves(const QString& text, int& pos) {
    QString whole;
    whole.reserve(text.size());
    const int cursor = pos;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            whole += c;
            whole += text.at(++i);
        } else if (c.isSurrogate()) {
            if (i < cursor) --pos;
        } else {
            whole += c;
        }
    }
    return whole;
}

bool HasHalves(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

bool AllDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

TLineEditLimit::TLineEditLimit(QLineEdit* edit, int limit) : QValidator(edit), FEdit(edit) {
    FBefore = edit->text();
    // Held by the edit's text since: what a change is compared with, and the cut reported once
    // the edit holds its new text.
    QObject::connect(edit, &QLineEdit::textChanged, this, [this] {
        FBefore = FEdit->text();
        if (FCut) {
            FCut = false;
            if (Limited) Limited();
        }
    });
    SetLimit(limit);
    edit->setValidator(this);
}

void TLineEditLimit::SetLimit(int limit) {
    FLimit = limit > 0 ? limit : DefaultEditMaxLength;
    // Room for one character more than the limit in 16-bit units: the toolkit's cut never reaches a
    // character kept, and whatever it drops leaves the text over the limit, so the cut is told.
    FEdit->setMaxLength(FLimit > (1 << 29) ? (1 << 30) : FLimit * 2 + 2);
    const QString text = FEdit->text();
    if (CharacterCount(text) > FLimit) FEdit->setText(HeadCharacters(text, FLimit));
}

QString TLineEditLimit::Fitting(const QString& text) const {
    int pos = 0;
    const QString whole = HasHalves(text) ? WithoutHalves(text, pos) : text;
    return CharacterCount(whole) > FLimit ? HeadCharacters(whole, FLimit) : whole;
}

QValidator::State TLineEditLimit::validate(QString& input, int& pos) const {
    if (FDigitsOnly && !AllDigits(input)) return Invalid;
    const bool halves = HasHalves(input);
    if (!halves && CharacterCount(input) <= FLimit) return Acceptable;
    QString text = halves ? WithoutHalves(input, pos) : input;
    if (CharacterCount(text) > FLimit) {
        // What the change put in: the part between what it kept of the text before at either end.
        const QString& before = FBefore;
        qsizetype head = 0;
        const qsizetype most = std::min(before.size(), text.size());
        while (head < most && before.at(head) == text.at(head))
            ++head;
        qsizetype tail = 0;
        while (tail < most - head && before.at(before.size() - 1 - tail) == text.at(text.size() - 1 - tail))
            ++tail;
        // Never between the halves of a character.
        if (head > 0 && text.at(head - 1).isHighSurrogate()) --head;
        if (tail > 0 && text.at(text.size() - tail).isLowSurrogate()) --tail;
        const QString kept = text.left(head) + text.right(tail);
        const qsizetype keptCount = CharacterCount(kept);
        if (keptCount > FLimit) {
            text = HeadCharacters(text, FLimit);
            pos = static_cast<int>(text.size());
        } else {
            const QString inserted = HeadCharacters(text.mid(head, text.size() - head - tail), FLimit - keptCount);
            text = text.left(head) + inserted + text.right(tail);
            pos = static_cast<int>(head + inserted.size());
        }
        if (!(ProgramSetting && ProgramSetting())) FCut = true;
    }
    input = text;
    pos = std::clamp(pos, 0, static_cast<int>(input.size()));
    return Acceptable;
}

QString CharCaseOf(const QString& text, TEditCharCase charCase) {
    switch (charCase) {
    case ecUpperCase:
        return text.toUpper();
    case ecLowerCase:
        return text.toLower();
    default:
        return text;
    }
}
