// Internal to platform/gui: a one-line edit of the toolkit held to a number of characters, as a
// database column counts them (a character beyond the 16-bit range, such as «𠀀», counts one),
// never holding half of one. What typing, pasting, dropping or an input method inserts is cut to
// the room the limit leaves (the text it replaces counted free), and the control is told; text
// the program sets is cut to the limit too, without a word. The toolkit's own limit counts 16-bit
// units and would cut a pair in half: it is set to twice the characters and one more, a cheap
// first cut that never reaches the characters kept.
#pragma once

#include "gui/StdCtrls.h"

#include <QString>
#include <QValidator>

#include <functional>

class QLineEdit;

// The characters of the text (a surrogate pair counts one).
qsizetype CharacterCount(const QString& text);
// The longest head of the text with at most n characters, never ending in half of one.
QString HeadCharacters(const QString& text, qsizetype n);
// The text as an edit or combo box of the given character case holds it.
QString CharCaseOf(const QString& text, TEditCharCase charCase);

class TLineEditLimit : public QValidator {
public:
    // Attaches to the edit (which owns it) as its validator. limit: characters, 0 for the
    // platform edit's default (DefaultEditMaxLength).
    TLineEditLimit(QLineEdit* edit, int limit);
    void SetLimit(int limit);
    int Limit() const { return FLimit; }
    // Typing and pasting take digits only.
    void SetDigitsOnly(bool on) { FDigitsOnly = on; }
    // The program's text cut to the limit.
    QString Fitting(const QString& text) const;
    // Run when typed or pasted text was cut (not for text the program sets).
    std::function<void()> Limited;
    // Whether the program is setting the text now (no telling then).
    std::function<bool()> ProgramSetting;

    State validate(QString& input, int& pos) const override;

private:
    QLineEdit* FEdit;
    int FLimit = 0;
    bool FDigitsOnly = false;
    QString FBefore;           // the text before the change being validated
    mutable bool FCut = false; // the change being validated was cut
};
