// Internal to platform/gui: a memo's text laid out in time linear in its length.
//
// The toolkit's text box breaks a line at the end of a word where it can. In a run of characters
// that offers no place to break (a line of a megabyte of letters with no blank) it scans the rest
// of the run for each line it lays out, so laying out such a run takes time in the square of its
// length: a run of 64 K letters took three quarters of a second, one of 1 M letters minutes. A
// memo whose text holds a run longer than LongUnbreakableRun breaks its lines anywhere instead,
// which costs the same for every character; any other text keeps breaking at word ends.
#pragma once

class QPlainTextEdit;
class QString;

inline constexpr int LongUnbreakableRun = 1000;

// Whether the text holds a run of more than LongUnbreakableRun characters without a place to
// break a line: a blank, or a Chinese, Japanese or Korean character (a line may break beside
// each of them).
bool HasLongUnbreakableRun(const QString& text);

// Gives the text box the wrap mode for a text about to be set as its whole text.
void FitMemoWrapTo(QPlainTextEdit* edit, const QString& text);
// Switches the text box to breaking anywhere before text about to be inserted that holds a long
// run is laid out.
void FitMemoWrapBefore(QPlainTextEdit* edit, const QString& inserted);
// Keeps the wrap mode in step with every later change of the text (typing, deleting, the
// program's edits of single lines): checks what changed, and the whole text once it breaks
// anywhere (to break at word ends again when the long run is gone).
void KeepMemoWrap(QPlainTextEdit* edit);
