// The code editor's caret and view, keys, mouse and completion list.
#include "report/designer/vrDesgnCtrls.h"
#include "report/designer/vrSynMemo.h"

#include "gui/Caret.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"
#include "rtl/CodePage.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <algorithm>

namespace {

// Word characters: ASCII letters, digits, "_", and the letters beyond ASCII (code page bytes
// 192 to 255 in the program's code page); punctuation beyond ASCII separates words.
bool SynIsWordChar(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    // Codes D7 and F7 are the multiplication and division signs, the two non-letters between C0
    // and FF.
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows, boxes
    if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation, ideographic space
    if (c >= 0xFE30 && c <= 0xFE4F) return false;  // CJK compatibility forms
    if (c >= 0xFF00 && c <= 0xFF0F) return false;  // full-width punctuation
    if (c >= 0xFF1A && c <= 0xFF20) return false;
    if (c >= 0xFF3B && c <= 0xFF40) return false;
    if (c >= 0xFF5B && c <= 0xFF65) return false;
    // Whatever the ranges above leave over counts as a word character, so ideographs, full-width
    // letters and codes beyond the basic plane extend a word.
    return true;
}

// The characters of a line with their first columns.
struct TSynChar {
    char32_t Code;
    // Column is the 1-based first column. Width is 1 or 2, so Column + Width is the column just
    // after the character.
    int Column;
    int Width;
};
// Walks the bytes once and keeps the column beside the byte index. For "aé b" it gives a at column
// 1, é at column 2 with width 2, the blank at 4 and b at 5.
std::vector<TSynChar> SynChars(const String& s) {
    std::vector<TSynChar> out;
    int col = 1;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = static_cast<unsigned char>(s[i]);
        size_t len = 1;
        int w = 1;
        if (cp >= 0x80) {
            len = Utf8Decode(s, i, cp);
            if (len == 0) {
                // A byte that does not decode is taken as one character of one column, so the loop
                // still advances.
                len = 1;
            } else {
                w = 2;
            }
        }
        out.push_back({cp, col, w});
        col += w;
        i += len;
    }
    return out;
}

// The index of the character at a column (its count beyond the end).
size_t SynCharAt(const std::vector<TSynChar>& chars, int x) {
    // Looks for the first character that ends past x, so both cells of a wide character give the
    // same index. In "aé b" columns 2 and 3 both yield index 1.
    for (size_t i = 0; i < chars.size(); ++i)
        if (chars[i].Column + chars[i].Width > x) return i;
    return chars.size();
}

} // namespace

String vrCompletionKindWord(const String& entry, int kind, TColor& color) {
    // The constructor test comes first and overrides the kind; it is case-sensitive and matches
    // anywhere in the entry. A kind outside the enum ends up as "function".
    color = clBlue;
    if (entry.find("Constructor") != String::npos) return "constructor";
    if (kind == ckVariable) return "var";
    if (kind == ckProperty) return "property";
    color = clFuchsia;
    return kind == ckProcedure ? "procedure" : "function";
}

// --- caret and view --------------------------------------------------------------------------

void TvrSyntaxMemo::MoveCaret(int x, int y) {
    // Every route that goes through MoveCaret dismisses the message bar, even when the caret ends
    // up where it was.
    if (!FMessageText.empty()) {
        FMessageText.clear();
        Invalidate();
    }
    // Callers may pass positions outside the text, such as y - 1 on the first line, and rely on
    // this clamping. The upper bound for y must be at least 1, so the list needs at least one
    // line.
    x = std::clamp(x, 1, MaxLineLength);
    y = std::clamp(y, 1, LineCount());
    // Snapping reads the line, so y has to be in range by now.
    x = SnapColumn(x, y);
    FCaret = TPoint(x, y);
    // Until Resize has found room for at least one cell there is no view to scroll, and the caret
    // position alone is stored.
    if (FVisLines > 0 && FVisCols > 0) {
        if (FTopLine > LineCount() - 1) FTopLine = LineCount() - 1;
        bool scrolled = false;
        // FLeftCol is the number of columns hidden on the left, so FLeftCol + 1 to FLeftCol +
        // FVisCols are visible. With 80 visible columns and nothing hidden, x = 81 sets FLeftCol
        // to 1 and the caret lands in the last cell. With 10 hidden, x = 10 sets it to 9 and the
        // caret lands in the first.
        if (x > FLeftCol + FVisCols) {
            FLeftCol = x - FVisCols;
            scrolled = true;
        } else if (x <= FLeftCol) {
            FLeftCol = x - 1;
            scrolled = true;
        }
        // The same rule for lines: FTopLine counts the lines hidden above, so it is also the
        // 0-based index of the first visible line.
        if (y > FTopLine + FVisLines) {
            FTopLine = y - FVisLines;
            scrolled = true;
        } else if (y <= FTopLine) {
            FTopLine = y - 1;
            scrolled = true;
        }
        if (scrolled) Invalidate();
    }
    PlaceCaret();
    UpdateScrollBars();
}

// Turns the caret's text position into pixels: with a gutter of 30, cells 8 wide and nothing
// hidden, column 5 is at 30 + 4 * 8 = 62. A caret scrolled out on the left is parked at -100, as
// it would otherwise stand in the gutter. OnCaretMoved fires here, so it also comes after
// scrolling, focus and font changes that leave the text position alone.
void TvrSyntaxMemo::PlaceCaret() {
    if (FCaret.X > FLeftCol)
        TControlCaret::SetPos(this, FGutter + (FCaret.X - FLeftCol - 1) * FCharWidth,
                              (FCaret.Y - FTopLine - 1) * FCharHeight);
    else
        TControlCaret::SetPos(this, -100, -100);
    if (OnCaretMoved) OnCaretMoved(this);
}

void TvrSyntaxMemo::UpdateScrollBars() {
    // While the flag is up, HorzScrollChanged and VertScrollChanged return at once. Otherwise a
    // setter that reports a change could write a half-updated bar position back into FLeftCol or
    // FTopLine. The guard lowers the flag on every way out.
    FSyncingBars = true;
    const TScopeExit done([this] { FSyncingBars = false; });
    SetVertExtent(LineCount());
    SetVertPageSize(FVisLines);
    SetLargeChange(std::max(1, FVisLines));
    SetVertScrollOffset(FTopLine);
    SetHorzExtent(MaxLineLength);
    SetHorzPageSize(FVisCols);
    SetHorzScrollOffset(FLeftCol);
}

void TvrSyntaxMemo::HorzScrollChanged() {
    if (FSyncingBars) return;
    // Dragging a bar moves the view but not the caret, which may therefore leave the visible part.
    // The next MoveCaret brings the view back to it.
    FLeftCol = std::min(HorzScrollOffset(), MaxLineLength);
    PlaceCaret();
    Invalidate();
}

void TvrSyntaxMemo::VertScrollChanged() {
    if (FSyncingBars) return;
    // The last line may be scrolled up to the top row, but not beyond it.
    FTopLine = std::min(VertScrollOffset(), LineCount() - 1);
    PlaceCaret();
    Invalidate();
}

bool TvrSyntaxMemo::DoMouseWheel(TShiftState, int wheelDelta, TPoint) {
    // Only the sign of the delta counts: each call moves the view by SmallChange() lines, up for a
    // positive delta. The caret keeps its text position.
    const int top = std::clamp(FTopLine + (wheelDelta > 0 ? -SmallChange() : SmallChange()), 0, LineCount() - 1);
    if (top != FTopLine) {
        FTopLine = top;
        PlaceCaret();
        UpdateScrollBars();
        Invalidate();
    }
    return true;
}

void TvrSyntaxMemo::FontChanged() {
    TvrScrollWin::FontChanged();
    // Name, size and character set follow the control's font, while colour and style stay as each
    // of the five fonts has them.
    for (TFont* f : {FCommentFont.get(), FKeywordFont.get(), FNumberFont.get(), FStringFont.get(), FTextFont.get()}) {
        f->SetName(Font()->Name());
        f->SetSize(Font()->Size());
        f->SetCharset(Font()->Charset());
    }
    TCanvas* c = Canvas();
    c->Font()->Assign(*Font());
    // The cell is measured in bold, so the grid is sized for bold glyphs as well. Both sizes are
    // kept at 1 or more because Resize and the mouse code divide by them.
    c->Font()->SetStyle(TFontStyles{fsBold});
    FCharHeight = std::max(1, c->TextHeight("Wg") + 1);
    FCharWidth = std::max(1, c->TextWidth("W"));
    FMonospace = UpperCase(Font()->Name()).find("COURIER NEW") != String::npos;
    // Must follow the measuring, since the visible rows and columns are computed from the new cell
    // size.
    Resize();
    // A caret's height is fixed when it is created, so a focused editor needs a new one after a
    // font change. Without focus, DoEnter creates it later with the current height.
    if (FHasCaret) {
        TControlCaret::Create(this, 2, FCharHeight);
        TControlCaret::Show(this);
        PlaceCaret();
    }
}

void TvrSyntaxMemo::Resize() {
    TvrScrollWin::Resize();
    const TRect r = ClientRect();
    // Cells cut off at the right or bottom edge are not counted: a width of 670 with a gutter of
    // 30 and cells of 8 gives 80 columns. A window narrower than the gutter gives 0, not a
    // negative count.
    FVisCols = std::max(0, (r.Width() - FGutter) / FCharWidth);
    FVisLines = std::max(0, r.Height() / FCharHeight);
    UpdateScrollBars();
}

void TvrSyntaxMemo::SetGutterVisible(bool value) {
    FGutterVisible = value;
    // A width of 0 also switches off breakpoint clicks, because a press counts as a gutter press
    // when X is below FGutter. Resize then hands the freed pixels to the text columns.
    FGutter = value ? 30 : 0;
    Resize();
    Invalidate();
}

void TvrSyntaxMemo::SetDebugLine(int value) {
    FDebugLine = value;
    Invalidate();
}

void TvrSyntaxMemo::SetMessageText(const String& value) {
    FMessageText = value;
    Invalidate();
}

void TvrSyntaxMemo::DoEnter() {
    TvrScrollWin::DoEnter();
    // FontChanged reads this flag to decide whether there is a caret to recreate.
    FHasCaret = true;
    TControlCaret::Create(this, 2, FCharHeight);
    TControlCaret::Show(this);
    PlaceCaret();
}

void TvrSyntaxMemo::DoExit() {
    TvrScrollWin::DoExit();
    FHasCaret = false;
    TControlCaret::Destroy(this);
}

// --- keys ------------------------------------------------------------------------------------

void TvrSyntaxMemo::ExtendOrClear(bool extend, TPos before) {
    // Call this after the caret has moved, with the position it had before. FSelStart is the
    // anchor and is set when no selection exists yet; FSelEnd follows the caret and can lie before
    // the anchor. The start (0, 0) stands for no selection, which works because real positions
    // begin at 1.
    if (extend) {
        if (!HasSelection()) FSelStart = TPoint(before.X, before.Y);
        FSelEnd = FCaret;
    } else {
        FSelStart = FSelEnd = TPoint(0, 0);
    }
    Invalidate();
}

void TvrSyntaxMemo::WordLeft() {
    int x = FCaret.X, y = FCaret.Y;
    const int trimmed = TrimmedColumns(y);
    // From the blanks beyond the text the search starts at the text's end.
    if (x > trimmed + 1) x = trimmed + 1;
    if (x == 1) {
        // The line end before the caret stops the step: the caret goes to the end of the line above.
        if (y > 1) MoveCaret(TrimmedColumns(y - 1) + 1, y - 1);
        else MoveCaret(1, 1);
        return;
    }
    const std::vector<TSynChar> chars = SynChars(Line(y));
    size_t i = SynCharAt(chars, x); // the character at the caret; the one before is i - 1
    // First back over separators, then over the word. In "foo  bar" column 9 leads to column 6,
    // and from there the two blanks and "foo" are passed to reach column 1.
    while (i > 0 && !SynIsWordChar(chars[i - 1].Code))
        --i;
    while (i > 0 && SynIsWordChar(chars[i - 1].Code))
        --i;
    MoveCaret(i < chars.size() ? chars[i].Column : x, y);
}

void TvrSyntaxMemo::WordRight() {
    int x = FCaret.X, y = FCaret.Y;
    // Past the text of a line the search continues from column 1 of the next one; on the last line
    // it stays there.
    if (x > TrimmedColumns(y) && y < LineCount()) {
        x = 1;
        ++y;
    }
    const std::vector<TSynChar> chars = SynChars(TrimRight(Line(y)));
    size_t i = SynCharAt(chars, x);
    // Passes the rest of the current word, then the separators after it: in "foo  bar" column 1
    // leads to column 6. If no further word follows, the caret goes just behind the trimmed text,
    // or to column 1 on an empty line.
    while (i < chars.size() && SynIsWordChar(chars[i].Code))
        ++i;
    while (i < chars.size() && !SynIsWordChar(chars[i].Code))
        ++i;
    const int end = chars.empty() ? 1 : chars.back().Column + chars.back().Width;
    MoveCaret(i < chars.size() ? chars[i].Column : std::max(end, std::min(x, end)), y);
}

// Double click: the word found as Ctrl+Left finds it, selected over its word characters.
void TvrSyntaxMemo::SelectWordAtCaret() {
    WordLeft();
    const std::vector<TSynChar> chars = SynChars(Line(FCaret.Y));
    size_t i = SynCharAt(chars, FCaret.X);
    const int start = FCaret.X;
    // The end is the column after the last word character. In "a foo b" with the caret at column
    // 5, WordLeft gives 3 and this loop gives 6, so columns 3 to 5 are selected.
    while (i < chars.size() && SynIsWordChar(chars[i].Code))
        ++i;
    const int end = i < chars.size() ? chars[i].Column : (chars.empty() ? 1 : chars.back().Column + chars.back().Width);
    FSelStart = TPoint(start, FCaret.Y);
    MoveCaret(std::max(start, end), FCaret.Y);
    // Taken from FCaret and not from end, because MoveCaret may have clamped or snapped the
    // column.
    FSelEnd = FCaret;
    // Equal ends would count as a selection in HasSelection, so an empty range is turned back into
    // none.
    if (FSelEnd == FSelStart) FSelStart = FSelEnd = TPoint(0, 0);
    Invalidate();
}

void TvrSyntaxMemo::BookmarkKey(int number, bool set) {
    // Bookmarks use 0-based line indexes, the caret 1-based lines.
    const int index = FCaret.Y - 1;
    if (!set) {
        GotoBookmark(number);
        return;
    }
    // Setting works as a toggle for the same number. A line that already holds another number is
    // left alone: with bookmark 3 on the line, Ctrl+Shift+5 does nothing.
    const int current = BookmarkOfLine(index);
    if (current == -1)
        SetBookmark(index, number);
    else if (current == number)
        ClearBookmark(number);
}

void TvrSyntaxMemo::Navigate(Word key, TShiftState shift) {
    // Saved before any move, because ExtendOrClear needs it as the anchor of a new selection.
    const TPos before{FCaret.X, FCaret.Y};
    const bool ctrl = shift.Contains(ssCtrl);
    const int x = FCaret.X, y = FCaret.Y;
    switch (key) {
    case VK_LEFT:
        if (ctrl) {
            WordLeft();
        } else if (x > 1) {
            const std::vector<TSynChar> chars = SynChars(Line(y));
            const size_t i = SynCharAt(chars, x);
            // Inside the text and right behind it the caret steps to the start of the previous
            // character, so behind a lone "é" it goes from column 3 to 1. Further out it steps
            // over one missing blank, from 6 to 5. The test i > 0 also keeps back() off an empty
            // list.
            MoveCaret(i > 0 && i <= chars.size() && x <= chars.back().Column + chars.back().Width ? chars[i - 1].Column : x - 1, y);
        }
        break;
    case VK_RIGHT:
        if (ctrl) {
            WordRight();
        } else {
            const std::vector<TSynChar> chars = SynChars(Line(y));
            const size_t i = SynCharAt(chars, x);
            // A wide character is passed in one step of two columns. Beyond the text the caret
            // goes on over blanks up to MaxLineLength.
            MoveCaret(std::min(MaxLineLength, i < chars.size() ? chars[i].Column + chars[i].Width : x + 1), y);
        }
        break;
    case VK_UP:
        MoveCaret(x, y - 1);
        break;
    case VK_DOWN:
        MoveCaret(x, y + 1);
        break;
    case VK_HOME:
        MoveCaret(1, ctrl ? 1 : y);
        break;
    case VK_END:
        if (ctrl)
            MoveCaret(LineColumns(LineCount()) + 1, LineCount());
        else
            MoveCaret(TrimmedColumns(y) + 1, y);
        break;
    case VK_PRIOR: {
        // One line less than the window, so one line of the old page remains visible.
        const int page = std::max(1, FVisLines - 1);
        if (FTopLine > page) {
            FTopLine -= page;
            MoveCaret(x, y - page);
        } else if (FTopLine == 0) {
            MoveCaret(x, 1);
        } else {
            const int offset = FTopLine;
            FTopLine = 0;
            MoveCaret(x, y - offset);
        }
        Invalidate();
        break;
    }
    case VK_NEXT: {
        const int page = std::max(1, FVisLines - 1);
        if (FTopLine + page + FVisLines <= LineCount()) {
            FTopLine += page;
            MoveCaret(x, y + page);
        } else {
            FTopLine = LineCount() - 1;
            MoveCaret(x, LineCount());
        }
        Invalidate();
        break;
    }
    default:
        return;
    }
    ExtendOrClear(shift.Contains(ssShift), before);
    // Commands raise FSnapshot and KeyPress lowers it after a typed character, so the flag tells a
    // run of plain typing from an edit that follows another command.
    FSnapshot = true;
}

void TvrSyntaxMemo::KeyDown(Word& Key, TShiftState Shift) {
    TvrScrollWin::KeyDown(Key, Shift);
    // The inherited handler can consume a key by setting it to 0.
    if (Key == 0) return;
    const bool ctrl = Shift.Contains(ssCtrl), shiftKey = Shift.Contains(ssShift), alt = Shift.Contains(ssAlt);
    bool handled = true;
    // Alt is excluded here and for the letter commands because Windows reports AltGr as Ctrl+Alt,
    // and AltGr combinations type characters on many keyboards.
    if (Key >= '0' && Key <= '9' && ctrl && !alt) {
        BookmarkKey(Key - '0', shiftKey);
    } else if ((Key >= VK_PRIOR && Key <= VK_DOWN) && !alt) {
        Navigate(Key, Shift);
    } else if (Key == VK_RETURN && !ctrl && !shiftKey && !alt) {
        InsertNewLine();
        FSnapshot = true;
    } else if (Key == VK_TAB && !ctrl && !alt) {
        TabKey();
        FSnapshot = true;
    } else if (Key == VK_BACK && ctrl) {
        SelectWordAtCaret();
        if (HasSelection()) ReplaceSelection(String());
        FSnapshot = true;
    } else if (Key == VK_BACK && !alt) {
        BackspaceKey();
        // The order of the Delete tests decides the combinations: Shift is asked first, so
        // Ctrl+Shift+Delete cuts and does not delete a word.
        FSnapshot = true;
    } else if (Key == VK_DELETE && shiftKey) {
        CutToClipboard();
    } else if (Key == VK_DELETE && ctrl) {
        SelectWordAtCaret();
        if (HasSelection()) ReplaceSelection(String());
        FSnapshot = true;
    } else if (Key == VK_DELETE) {
        DeleteKey();
        FSnapshot = true;
    } else if (Key == VK_INSERT && ctrl) {
        CopyToClipboard();
    } else if (Key == VK_INSERT && shiftKey) {
        PasteFromClipboard();
    } else if (Key == VK_INSERT) {
        FSnapshot = true;
    } else if (ctrl && !alt && Key == 'Y') {
        // Raised before the deletion, so the deletion already runs with the flag set even right
        // after typing.
        FSnapshot = true;
        DeleteCaretLine();
    } else if (ctrl && !alt && Key == 'I') {
        IndentBlock(true);
    } else if (ctrl && !alt && Key == 'U') {
        IndentBlock(false);
    } else if (ctrl && !alt && Key == 'Z') {
        Undo();
    } else if (ctrl && !alt && Key == 'X') {
        CutToClipboard();
    } else if (ctrl && !alt && Key == 'C') {
        CopyToClipboard();
    } else if (ctrl && !alt && Key == 'V') {
        PasteFromClipboard();
    } else if (ctrl && !alt && Key == 'A') {
        SelectAll();
    } else if (ctrl && !alt && Key == VK_SPACE) {
        // Without a handler the key still counts as handled.
        if (OnCompletion) ShowCompletion();
    } else {
        handled = false;
    }
    if (handled) Key = 0;
}

void TvrSyntaxMemo::KeyPress(char16_t& Key) {
    TvrScrollWin::KeyPress(Key);
    const char16_t key = Key;
    if (key == 0) return;
    // The key is consumed here, even if the tests below drop the character.
    Key = 0;
    // A negative GetKeyState means the key is down. Ctrl together with the right Alt key is AltGr
    // and does not count as Ctrl.
    const bool ctrlHeld = (GetKeyState(VK_LCONTROL) < 0 || GetKeyState(VK_RCONTROL) < 0 || GetKeyState(VK_CONTROL) < 0) &&
                          GetKeyState(VK_RMENU) >= 0;
    // A character beyond the basic plane comes as a pair of UTF-16 units.
    if (key >= 0xD800 && key <= 0xDBFF) {
        // The first half of a pair is kept until the next call brings the second one; nothing is
        // inserted yet.
        FHighSurrogate = key;
        return;
    }
    char32_t cp = key;
    if (key >= 0xDC00 && key <= 0xDFFF) {
        if (!FHighSurrogate) return;
        // Each half carries ten bits: D83D and DE00 give 10000 + F400 + 200 = 1F600, all in
        // hexadecimal.
        cp = 0x10000 + ((static_cast<char32_t>(FHighSurrogate) - 0xD800) << 10) + (key - 0xDC00);
    }
    // Also cleared by an ordinary character, so a leftover first half cannot join a later second
    // half.
    FHighSurrogate = 0;
    // Enter, Tab and Backspace arrive here as control codes too, and Ctrl+Backspace as 127.
    // KeyDown deals with those keys, so their codes must not reach the text.
    if (cp == 127 || (cp < 33 && cp != 32)) return;
    // Ctrl+Space asks for completion in KeyDown and must not leave a blank behind.
    if (cp == 32 && ctrlHeld) return;
    if (cp >= 0x80 && cp < 0xA0) return;
    String text;
    Utf8Append(text, cp);
    ReplaceSelection(text);
    // Lowered after the insertion, so the first character after a command is still inserted with
    // the flag up.
    FSnapshot = false;
}

// --- mouse -----------------------------------------------------------------------------------

void TvrSyntaxMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TvrScrollWin::MouseDown(Button, Shift, X, Y);
    // DblClick has already selected the word; handling this press would move the caret and clear
    // that selection.
    if (FIgnoreNextPress) {
        FIgnoreNextPress = false;
        return;
    }
    if (Button != mbLeft) return;
    FSnapshot = true;
    if (CanFocus()) SetFocus();
    FMouseSelecting = true;
    // The breakpoint is toggled by MouseUp, and only if the button is also released over the
    // gutter. The press itself just brings the caret to the line.
    FGutterPress = X < FGutter;
    const TPos before{FCaret.X, FCaret.Y};
    // The reverse of PlaceCaret: X = 62 with a gutter of 30 and cells of 8 gives 32 / 8 + 1 =
    // column 5. MoveCaret pulls positions outside the text back into range.
    MoveCaret((X - FGutter) / FCharWidth + FLeftCol + 1, Y / FCharHeight + FTopLine + 1);
    ExtendOrClear(Shift.Contains(ssShift), before);
}

void TvrSyntaxMemo::MouseMove(TShiftState Shift, int X, int Y) {
    TvrScrollWin::MouseMove(Shift, X, Y);
    SetCursor(X < FGutter ? crArrow : crIBeam);
    if (!FMouseSelecting || !Shift.Contains(ssLeft)) return;
    const TPos before{FCaret.X, FCaret.Y};
    const int x = std::max(1, (X - FGutter) / FCharWidth + FLeftCol + 1);
    const int y = std::max(1, Y / FCharHeight + FTopLine + 1);
    if (x == FCaret.X && y == FCaret.Y) return;
    MoveCaret(x, y);
    // Clamping or snapping can leave the caret where it was, for instance over the second cell of
    // a wide character; then the selection stays as it is.
    if (FCaret.X != before.X || FCaret.Y != before.Y) ExtendOrClear(true, before);
}

void TvrSyntaxMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TvrScrollWin::MouseUp(Button, Shift, X, Y);
    FMouseSelecting = false;
    // The line is the caret's, which the press, or a drag since then, has set.
    if (FGutterPress && X < FGutter) ToggleBreakpoint(FCaret.Y, String());
    FGutterPress = false;
}

void TvrSyntaxMemo::DblClick() {
    TvrScrollWin::DblClick();
    // The press that comes with the double click is not a new press.
    FIgnoreNextPress = true;
    // The release that ends the double click must not toggle the breakpoint a second time.
    FGutterPress = false;
    SelectWordAtCaret();
    FMouseSelecting = false;
}

// --- completion ------------------------------------------------------------------------------

String TvrSyntaxMemo::CompletionPrefix() const {
    const String line = Line(FCaret.Y);
    // A caret beyond the line's end gives an offset past the last byte, hence the limit.
    String s = line.substr(0, std::min(line.size(), ByteOfColumn(line, FCaret.X)));
    s = Trim(s);
    // Drops the character the request was made behind, such as the dot in "x := Report."; the scan
    // then runs leftwards over "Report" and stops at "=".
    if (!s.empty()) s.pop_back();
    String prefix;
    bool single = false, dbl = false;
    int paren = 0, bracket = 0;
    // Call arguments and indexes are skipped with their brackets, so "x := Foo(a, 1).Bar." yields
    // "Foo.Bar". Running right to left, a closing bracket opens a skipped part and its opening one
    // ends it.
    for (size_t i = s.size(); i > 0; --i) {
        const char c = s[i - 1];
        if (c == '\'' && !dbl) {
            single = !single;
            continue;
        }
        if (c == '"' && !single) {
            dbl = !dbl;
            continue;
        }
        // Brackets inside a quoted string do not count.
        if (single || dbl) continue;
        if (c == ')') {
            ++paren;
            continue;
        }
        if (c == '(') {
            if (paren > 0) --paren;
            continue;
        }
        if (c == ']') {
            ++bracket;
            continue;
        }
        if (c == '[') {
            if (bracket > 0) --bracket;
            continue;
        }
        if (paren > 0 || bracket > 0) continue;
        const bool ok = c == ' ' || c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                        (c >= 'a' && c <= 'z');
        if (!ok) break;
        prefix.insert(prefix.begin(), c);
    }
    // A blank before the name ("x := Report.") is not part of it.
    return Trim(prefix);
}

// The completion window frees itself when it closes.
void TvrSyntaxMemo::Notification(TComponent* AComponent, TOperation Operation) {
    TvrScrollWin::Notification(AComponent, Operation);
    // The list belongs to the form and goes with it, so both pointers are cleared together. An
    // earlier form no longer matches once FCompletionForm points to its successor.
    if (Operation == opRemove && AComponent != nullptr && AComponent == FCompletionForm) {
        FCompletionForm = nullptr;
        FCompletionList = nullptr;
    }
}

TvrPopupForm* TvrSyntaxMemo::CompletionForm() const {
    return FCompletionForm;
}

void TvrSyntaxMemo::ShowCompletion() {
    if (!OnCompletion) return;
    if (FCompletionForm) FCompletionForm->Release();
    auto* form = new TvrPopupForm(this);
    FCompletionForm = form;
    FCompletionList = new TListBox(form);
    FCompletionList->SetParent(form);
    FCompletionList->SetAlign(alClient);
    FCompletionList->SetSorted(true);
    FCompletionList->SetStyle(lbOwnerDrawFixed);
    FCompletionList->SetItemHeight(FCompletionList->ItemHeight() + 2);
    FCompletionList->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState s) {
        DrawCompletionItem(c, i, r, s);
    };
    FCompletionList->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { CompletionKeyDown(s, k, sh); };
    FCompletionList->OnDblClick = [this](TObject* s) { CompletionDblClick(s); };
    OnCompletion(this, CompletionPrefix(), FCompletionList->Items());
    // The first entry is preselected so that Enter can accept at once. An empty list is still
    // shown, with nothing selected.
    if (FCompletionList->Items()->Count() > 0) FCompletionList->SetItemIndex(0);
    // The row is not reduced by 1 as in PlaceCaret, so the window opens at the lower edge of the
    // caret's line and leaves that line readable.
    const TPoint at = ClientToScreen(
        TPoint(FGutter + (FCaret.X - FLeftCol - 1) * FCharWidth, (FCaret.Y - FTopLine) * FCharHeight));
    form->SetBounds(at.X, at.Y, 300, 100);
    form->Show();
    // The list takes the keys (Enter accepts, Esc closes).
    if (FCompletionList->CanFocus()) FCompletionList->SetFocus();
}

void TvrSyntaxMemo::DrawCompletionItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state) {
    auto* list = static_cast<TListBox*>(control);
    TCanvas* c = list->Canvas();
    const bool selected = state.Contains(odSelected);
    c->Brush()->SetColor(selected ? clHighlight : clWindow);
    c->FillRect(rect);
    c->Brush()->SetStyle(bsClear);
    const String entry = list->Items()->Strings(index);
    // The entry's object is not a pointer to anything but the kind number itself.
    const auto kind = static_cast<int>(reinterpret_cast<std::uintptr_t>(list->Items()->Objects(index)));
    TColor color = clBlue;
    const String word = vrCompletionKindWord(entry, kind, color);
    c->Font()->SetStyle(TFontStyles{});
    c->Font()->SetColor(selected ? clWhite : color);
    c->TextOut(rect.Left + 2, rect.Top + 2, word);
    // Names start behind the width of "constructor", the longest kind word, so they line up in all
    // rows.
    int x = rect.Left + c->TextWidth("constructor") + 6;
    size_t n = 0;
    // The first character is accepted whatever it is. AcceptCompletion splits entries by the same
    // rule, so the bold part is the name it inserts; keep the two loops alike.
    while (n < entry.size() && (n == 0 || SynIsWordChar(static_cast<unsigned char>(entry[n]))))
        ++n;
    const String ident = entry.substr(0, n);
    String rest = entry.substr(n);
    // The kind word already says it: "Create(AOwner: TComponent): Constructor" is drawn as
    // "Create" in bold and "(AOwner: TComponent)".
    const size_t cut = rest.find(": Constructor");
    if (cut != String::npos) rest = rest.substr(0, cut);
    c->Font()->SetStyle(TFontStyles{fsBold});
    c->Font()->SetColor(selected ? clWhite : clBlack);
    c->TextOut(x, rect.Top + 2, ident);
    // Measured while bold is still set, otherwise the rest would overlap the name.
    x += c->TextWidth(ident);
    c->Font()->SetStyle(TFontStyles{});
    c->TextOut(x, rect.Top + 2, rest);
}

void TvrSyntaxMemo::AcceptCompletion() {
    if (!FCompletionList) return;
    const int i = FCompletionList->ItemIndex();
    TvrPopupForm* form = FCompletionForm;
    if (i >= 0) {
        const String entry = FCompletionList->Items()->Strings(i);
        size_t n = 0;
        while (n < entry.size() && (n == 0 || SynIsWordChar(static_cast<unsigned char>(entry[n]))))
            ++n;
        // An entry with a parameter list gets empty brackets with the caret between them:
        // "Format(s: String)" inserts "Format()" and the caret steps back before the closing one.
        const bool params = n < entry.size() && entry[n] == '(';
        ReplaceSelection(entry.substr(0, n) + (params ? "()" : ""));
        if (params) MoveCaret(FCaret.X - 1, FCaret.Y);
    }
    // Also reached with nothing selected, where Enter simply closes the window.
    if (form) form->Close();
}

void TvrSyntaxMemo::CompletionKeyDown(TObject*, Word& key, TShiftState) {
    if (key == VK_RETURN) {
        // Cleared first, so the list does not process the key after the window has been told to
        // close.
        key = 0;
        AcceptCompletion();
    } else if (key == VK_ESCAPE) {
        key = 0;
        if (FCompletionForm) FCompletionForm->Close();
    }
}

void TvrSyntaxMemo::CompletionDblClick(TObject*) {
    AcceptCompletion();
}
