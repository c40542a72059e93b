// Label, edit and memo.
#include "gui/StdCtrls.h"

#include "gui/Forms.h"
#include "gui/Menus.h"
#include "gui/qt/AccessibleCells.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/ItemStrings.h"
#include "gui/qt/LineEditLimit.h"
#include "gui/qt/MemoWrap.h"
#include "gui/qt/QtSupport.h"
#include "rtl/CodePage.h"

#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <functional>

// ---------------------------------------------------------------------------------------------
// Label

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    TControlAccess::I(this).ClickEvents = true;
    // A label shows on its parent's colour unless given one of its own.
    SetColor(clBtnFace);
    SetParentColor(true);
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetAutoSize(bool v) {
    FAutoSize = v;
    // Switching it off keeps the present size, since AdjustBounds then returns at once.
    AdjustBounds();
}
void TLabel::SetAlignment(TAlignment v) {
    FAlignment = v;
    Invalidate();
}
void TLabel::SetLayout(TTextLayout v) {
    FLayout = v;
    Invalidate();
}
void TLabel::SetWordWrap(bool v) {
    FWordWrap = v;
    AdjustBounds();
    Invalidate();
}
void TLabel::SetTransparent(bool v) {
    FTransparent = v;
    Invalidate();
}
void TLabel::SetShowAccelChar(bool v) {
    FShowAccelChar = v;
    AdjustBounds();
    Invalidate();
}
void TLabel::SetFocusControl(TWinControl* v) {
    // The old box loses its tie while the pointer to it is still at hand.
    if (FFocusControl && FFocusControl != v) UntieLabelFromBox(FFocusControl);
    FFocusControl = v;
    // Asks to be told when the box is destroyed, so that Notification can clear the pointer.
    if (v) v->FreeNotification(this);
    // Screen readers name the box by the label.
    TieLabelToBox(this, v);
}
void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // The box is going away, so its pointer is dropped here; SetTextValue would otherwise go on
    // using it.
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TLabel::SetTextValue(const String& v) {
    TGraphicControl::SetTextValue(v);
    AdjustBounds();
    // The box is named by the caption, so a new caption means tying it again.
    TieLabelToBox(this, FFocusControl);
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    // The size was measured in the old font and no longer fits.
    AdjustBounds();
}

// Fits the label to its text. With word wrap the width stays and the height follows the lines;
// without it both follow the text. The left edge may move too, as the alignment asks.
void TLabel::AdjustBounds() {
    if (!FAutoSize) return;
    QFontMetrics fm(QFontOf(*Font()));
    QString text = ToQString(Caption());
    // The hotkey sign is not drawn as a character, so it must not be measured either.
    if (FShowAccelChar) text = ToQString(StripHotkey(Caption()));
    // An empty caption is measured as a space, so the label keeps the height of a line.
    if (text.isEmpty()) text = " ";
    QRect r = FWordWrap ? fm.boundingRect(QRect(0, 0, Width(), 100000), Qt::TextWordWrap, text)
                        : fm.boundingRect(QRect(0, 0, 100000, 100000), 0, text);
    int w = FWordWrap ? Width() : r.width();
    int h = std::max(r.height(), fm.height());
    int l = Left();
    // A right-aligned label keeps its right edge, a centred one its centre.
    if (!FWordWrap && FAlignment == taRightJustify) l = Left() + Width() - w;
    // A label at 100 that shrinks from 65 to 45 wide moves to 120 when right-aligned (its right
    // edge stays at 165) and to 110 when centred.
    if (!FWordWrap && FAlignment == taCenter) l = Left() + (Width() - w) / 2;
    SetBounds(l, Top(), w, h);
}

void TLabel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    if (!FTransparent) {
        c->Brush()->SetColor(Color());
        c->FillRect(r);
    }
    // A clear brush keeps the text from painting a ground of its own over what lies behind a
    // transparent label.
    c->Brush()->SetStyle(bsClear);
    Cardinal flags = DT_EXPANDTABS;
    if (FWordWrap) flags |= DT_WORDBREAK;
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    if (FAlignment == taRightJustify) flags |= DT_RIGHT;
    if (FAlignment == taCenter) flags |= DT_CENTER;
    // DrawText starts at the top of its rectangle, so for the other layouts the text is first
    // measured in a copy and the top then moved down. In a label 40 high with text 16 high that is
    // 24 for tlBottom and 12 for the centre.
    if (FLayout != tlTop) {
        TRect calc = r;
        String text = Caption();
        c->DrawText(text, calc, flags | DT_CALCRECT);
        int dy = FLayout == tlBottom ? r.Height() - calc.Height() : (r.Height() - calc.Height()) / 2;
        r.Top += dy;
    }
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    c->DrawText(Caption(), r, flags);
}

// ---------------------------------------------------------------------------------------------
// Edit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    if (dynamic_cast<TCustomMemo*>(this)) return; // the memo makes its own widget
    auto* e = new QLineEdit();
    TControlAccess::SetWidget(this, e);
    TControlAccess::I(this).ClickEvents = true;
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
    // The limit serves as the edit's validator, and LimitOf finds it again there. It starts with a
    // limit of 0.
    auto* limit = new TLineEditLimit(e, 0);
    limit->ProgramSetting = [this] { return IsApplying(this); };
    limit->Limited = [this] {
        if (OnTextLimited) OnTextLimited(this);
    };
    QObject::connect(e, &QLineEdit::textChanged, e, [this](const QString&) {
        // A text set by the program leaves the flag as it was, and any other change sets it.
        // Change runs in both cases.
        FModified = !IsApplying(this) || FModified;
        Change();
    });
    QObject::connect(e, &QLineEdit::textEdited, e, [this, e](const QString& s) {
        FModified = true;
        if (FCharCase != ecNormal) {
            QString c = CharCaseOf(s, FCharCase);
            if (c != s) {
                // setText moves the cursor to the end, so the user's place is put back after it.
                // It does not emit textEdited, so this handler is not called again for the
                // converted text.
                int pos = e->cursorPosition();
                e->setText(c);
                e->setCursorPosition(pos);
            }
        }
    });
}

String TCustomEdit::GetText() const {
    if (auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this))) return FromQString(e->text());
    return TWinControl::GetText();
}

void TCustomEdit::SetTextValue(const String& v) {
    if (auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this))) {
        // The guard keeps FModified as it was, though OnChange is still called through
        // textChanged.
        TApplyGuard guard(this);
        e->setText(CharCaseOf(ToQString(v), FCharCase));
        return;
    }
    TWinControl::SetTextValue(v);
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

namespace {

// Null for a memo, whose widget is no QLineEdit. The const is cast away because Qt hands out its
// validator as const while the limit has to be changed.
TLineEditLimit* LimitOf(const TControl* c) {
    auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(c));
    return e ? dynamic_cast<TLineEditLimit*>(const_cast<QValidator*>(e->validator())) : nullptr;
}

} // namespace

void TCustomEdit::SetMaxLength(int v) {
    FMaxLength = std::max(0, v);
    if (TLineEditLimit* limit = LimitOf(this)) {
        // Should the new limit alter the text, the change counts as the program's and does not set
        // FModified.
        TApplyGuard guard(this);
        limit->SetLimit(FMaxLength);
    }
}

void TCustomEdit::SetReadOnly(bool v) {
    FReadOnly = v;
    if (auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this))) e->setReadOnly(v);
}

namespace {

// The style of a password edit: the application's, but hiding each character behind the edit's
// PasswordChar instead of the toolkit's bullet.
class TPasswordCharStyle : public QProxyStyle {
public:
    // Through unsigned char, so that a character above 127 does not turn negative: -73 becomes
    // 183.
    explicit TPasswordCharStyle(char c) : FChar(static_cast<unsigned char>(c)) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return FChar;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    int FChar;
};

} // namespace

// A character switches the edit to hidden text with a style of its own, and 0 goes back to plain
// text and the application's style.
void TCustomEdit::SetPasswordChar(char v) {
    FPasswordChar = v;
    auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this));
    if (!e) return;
    // The style before goes once the edit has left it (a style lives as long as its edit).
    QPointer<QStyle> previous = dynamic_cast<TPasswordCharStyle*>(e->style());
    if (v) {
        auto* style = new TPasswordCharStyle(v);
        // setStyle does not take ownership, so the edit is made the style's parent and destroys it
        // at its end.
        style->setParent(e);
        e->setStyle(style);
    } else if (previous) {
        e->setStyle(nullptr);
    }
    // The cast above found only a style made here, so the application's shared style is never
    // deleted.
    if (previous) delete previous.data();
    e->setEchoMode(v ? QLineEdit::Password : QLineEdit::Normal);
}

void TCustomEdit::SetCharCase(TEditCharCase v) {
    FCharCase = v;
    // Goes through SetTextValue, which converts the text present. ecNormal changes nothing, as the
    // spelling before the conversion is not kept.
    if (v != ecNormal) SetTextValue(GetText());
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
    FBorderStyle = v;
    if (auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this))) e->setFrame(v != bsNone);
}

void TCustomEdit::SetNumbersOnly(bool v) {
    FNumbersOnly = v;
    if (TLineEditLimit* limit = LimitOf(this)) limit->SetDigitsOnly(v);
}

int TCustomEdit::SelStart() const {
    auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this));
    if (!e) return 0;
    // Qt gives -1 as the selection's start when nothing is selected, so the cursor stands in for
    // it.
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void TCustomEdit::SetSelStart(int v) {
    if (auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this))) {
        // Placing the start drops the selection. To select a range, call this first and
        // SetSelLength after it.
        e->deselect();
        e->setCursorPosition(v);
    }
}

int TCustomEdit::SelLength() const {
    auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this));
    return e && e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
}

void TCustomEdit::SetSelLength(int v) {
    if (auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this))) {
        // The selection grows from the present start: in "abcdef", a start of 2 and a length of 3
        // select "cde".
        int start = SelStart();
        e->setSelection(start, v);
    }
}

String TCustomEdit::SelText() const {
    auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this));
    return e ? FromQString(e->selectedText()) : String();
}

void TCustomEdit::SetSelText(const String& v) {
    // Qt's insert replaces the selection and passes the validator. No guard is held here, so the
    // change sets FModified.
    if (auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this))) e->insert(ToQString(v));
}

void TCustomEdit::SelectAll() {
    if (auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this))) e->selectAll();
}

// The clipboard commands and undo reach the widget of either kind of edit: a one-line edit or
// a memo's text box.
namespace {

// The two widget classes share no base with these commands, so the generic function is compiled
// once for each. Any other widget, or none, is passed over.
template <class F> void OnEditWidget(QWidget* w, F f) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        f(e);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        f(m);
}

} // namespace

void TCustomEdit::CopyToClipboard() {
    OnEditWidget(TControlAccess::Widget(this), [](auto* e) { e->copy(); });
}
void TCustomEdit::CutToClipboard() {
    OnEditWidget(TControlAccess::Widget(this), [](auto* e) { e->cut(); });
}
void TCustomEdit::PasteFromClipboard() {
    OnEditWidget(TControlAccess::Widget(this), [](auto* e) { e->paste(); });
}
void TCustomEdit::Undo() {
    OnEditWidget(TControlAccess::Widget(this), [](auto* e) { e->undo(); });
}
bool TCustomEdit::CanUndo() const {
    QWidget* w = TControlAccess::Widget(this);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isUndoAvailable();
    // The text box has no such question of its own and is asked through its document, which is why
    // OnEditWidget does not serve here.
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->document()->isUndoAvailable();
    return false;
}

bool TCustomEdit::WantsKey(Word Key, TShiftState) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

void TCustomEdit::DoEnter() {
    // Entering an edit by the keyboard selects its text.
    if (FAutoSelect && !dynamic_cast<TCustomMemo*>(this)) SelectAll();
    TWinControl::DoEnter();
}

// ---------------------------------------------------------------------------------------------
// Memo

namespace {

// Characters as the memo's Text counts them: a line break as two (CR LF).
int PlatformLength(const QString& text) {
    // "ab", a line break and "cd" are 5 characters to Qt and 6 here.
    return static_cast<int>(text.size() + text.count(QChar('\n')));
}

// The memo's text box: what typing, pasting, dropping and input methods insert is held to the
// room MaxLength leaves (the selection it replaces counted free), before the text box lays out a
// single character of it, so a paste of megabytes costs no more than one that fits.
class TMemoTextEdit : public QPlainTextEdit {
public:
    // Asked anew at each insertion, so a changed limit holds without the widget being told.
    std::function<int()> MaxLength;
    std::function<void()> Limited;

protected:
    void insertFromMimeData(const QMimeData* source) override {
        const int room = Room();
        if (source->hasText()) FitMemoWrapBefore(this, source->text());
        // Without a limit, or for data that has no text, Qt's own insertion does the work.
        if (room < 0 || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
        QString text = source->text();
        // The pairs go first; the other way round each CR LF would become two line breaks.
        text.replace("\r\n", "\n");
        text.replace('\r', '\n');
        if (PlatformLength(text) <= room) {
            FitMemoWrapBefore(this, text);
            return QPlainTextEdit::insertFromMimeData(source);
        }
        text = Fitting(text, room);
        FitMemoWrapBefore(this, text);
        // An empty head is not inserted, because insertText would still delete the selection.
        if (!text.isEmpty()) textCursor().insertText(text);
        // This insertion does not go through Qt's paste, so the caret is brought into view here.
        ensureCursorVisible();
        if (Limited) Limited();
    }
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        // Keys that insert nothing, such as the arrows or Backspace, and those held with Ctrl or
        // Alt go on to Qt even when the memo is full.
        const bool inserts = !typed.isEmpty() && (typed.at(0).isPrint() || typed == "\r" || typed == "\t") &&
                             !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const int room = Room();
        // Enter costs two: with room for 1 a letter still goes in, but a line break is refused.
        if (inserts && room >= 0 && PlatformLength(typed == "\r" ? QString("\n") : typed) > room) {
            event->accept();
            if (Limited) Limited();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        const int room = Room();
        // Only the committed text is counted. What is still being composed is not part of the
        // document yet.
        if (room < 0 || PlatformLength(event->commitString()) <= room) return QPlainTextEdit::inputMethodEvent(event);
        // A new event carries the shortened commit, with the composed text, its attributes and the
        // range to replace taken over from the old one.
        QInputMethodEvent fitting(event->preeditString(), event->attributes());
        fitting.setCommitString(Fitting(event->commitString(), room), event->replacementStart(),
                                event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&fitting);
        if (Limited) Limited();
    }

public:
    // The longest head of the text that fits the room, never splitting a surrogate pair.
    static QString Fitting(const QString& text, int room) {
        qsizetype n = 0;
        int used = 0;
        while (n < text.size()) {
            // A pair moves as one step of cost 2. With room for 3, "a", a break and "b" give "a"
            // and the break (1 + 2); with room for 2 just "a", since the break no longer fits.
            const qsizetype step = text.at(n).isHighSurrogate() && n + 1 < text.size() ? 2 : 1;
            const int cost = text.at(n) == QChar('\n') ? 2 : static_cast<int>(step);
            if (used + cost > room) break;
            used += cost;
            n += step;
        }
        return text.left(n);
    }

private:
    // What still fits, -1 without a limit.
    int Room() const {
        const int limit = MaxLength ? MaxLength() : 0;
        if (limit <= 0) return -1;
        const QTextDocument* doc = document();
        // Qt counts one separator for each block, the last included. For "ab" and "cd" on two
        // lines that is 6 - 1 characters and 2 - 1 breaks, 6 in all. With a limit of 10 and "cd"
        // selected the room is 10 - 6 + 2 = 6.
        const int length = doc->characterCount() - 1 + doc->blockCount() - 1;
        QString selected = textCursor().selectedText();
        // Qt marks line breaks in a selection with its paragraph separator, which PlatformLength
        // does not count as a break.
        selected.replace(QChar::ParagraphSeparator, QChar('\n'));
        // A text already over the limit leaves 0. A negative result would read as no limit at all.
        return std::max(0, limit - length + PlatformLength(selected));
    }
};

} // namespace

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
    auto* e = new TMemoTextEdit();
    e->MaxLength = [this] { return FMaxLength; };
    e->Limited = [this] {
        if (OnTextLimited) OnTextLimited(this);
    };
    e->setTabChangesFocus(true);
    KeepMemoWrap(e);
    TControlAccess::SetWidget(this, e);
    TControlAccess::I(this).ClickEvents = true;
    FLines = std::make_unique<TMemoStrings>(e);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
    // Also sets the wrapping, since SetScrollBars ends in SetWordWrap.
    SetScrollBars(ssNone);
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] {
        // A text set under the guard leaves the flag alone, but OnChange is called for it too.
        if (!IsApplying(this)) FModified = true;
        Change();
    });
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetLines(TStrings* v) {
    // The strings are copied into the memo's own list, and null is ignored.
    if (v) FLines->Assign(*v);
}

String TCustomMemo::GetText() const {
    auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this));
    if (!e) return String();
    QString t = e->toPlainText();
    // Qt separates lines by a single LF. The text goes out with CR LF, matching how lengths and
    // positions are counted.
    t.replace("\n", "\r\n");
    return FromQString(t);
}

void TCustomMemo::SetTextValue(const String& v) {
    auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this));
    if (!e) return;
    // A text far beyond the limit is converted only as far as the limit can reach into it: one
    // character more than the limit tells that it was cut.
    QString t = FMaxLength > 0 && v.size() > static_cast<size_t>(FMaxLength) + 1
                    ? ToQString(Utf8Copy(v, 1, FMaxLength + 1))
                    : ToQString(v);
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    // Only the head that fits is kept, before any of the text is laid out.
    const bool cut = FMaxLength > 0 && PlatformLength(t) > FMaxLength;
    // With a limit of 5, "ab", a break and "cd" count 6 and are cut to "ab", the break and "c".
    if (cut) t = TMemoTextEdit::Fitting(t, FMaxLength);
    FitMemoWrapTo(e, t);
    {
        // FModified stays as it was while the text is replaced.
        TApplyGuard guard(this);
        e->setPlainText(t);
    }
    // Called when the new text is in place and the guard is gone. What the user types or pastes
    // beyond the limit is reported by OnTextLimited instead.
    if (cut && OnTextCut) OnTextCut(this);
}

void TCustomMemo::SetScrollBars(TScrollStyle v) {
    FScrollBars = v;
    auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this));
    if (!e) return;
    const bool h = v == ssHorizontal || v == ssBoth;
    const bool vert = v == ssVertical || v == ssBoth;
    e->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Whether lines wrap depends on the bars, so it is worked out again.
    SetWordWrap(FWordWrap);
}

void TCustomMemo::SetWordWrap(bool v) {
    // The wish is kept as given, so wrapping comes back when the horizontal bar is taken away.
    FWordWrap = v;
    // A horizontal scroll bar turns wrapping off, as on the platform.
    const bool wrap = v && FScrollBars != ssHorizontal && FScrollBars != ssBoth;
    if (auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this)))
        e->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TCustomMemo::SetWantTabs(bool v) {
    FWantTabs = v;
    if (auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this))) e->setTabChangesFocus(!v);
}

void TCustomMemo::SetAlignment(TAlignment v) {
    FAlignment = v;
}

void TCustomMemo::SetReadOnly(bool v) {
    FReadOnly = v;
    if (auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this))) e->setReadOnly(v);
}

void TCustomMemo::SetMaxLength(int v) {
    // The text present is not cut. One longer than the new limit leaves no room, so nothing more
    // can be typed until enough is deleted or selected.
    FMaxLength = std::max(0, v);
}

TPoint TCustomMemo::CaretPos() const {
    auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this));
    if (!e) return {};
    QTextCursor c = e->textCursor();
    // Column and line, both from 0. Blocks are counted, so a line wrapped over several rows is
    // still one line.
    return {c.positionInBlock(), c.blockNumber()};
}

void TCustomMemo::SetCaretPos(const TPoint& p) {
    auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this));
    if (!e) return;
    QTextBlock b = e->document()->findBlockByNumber(p.Y);
    if (!b.isValid()) return;
    QTextCursor c(b);
    // A block's length includes its separator, hence the - 1: in "abc" (length 4) an X of 10 stops
    // at 3, behind the "c".
    c.setPosition(b.position() + std::min(p.X, b.length() - 1));
    e->setTextCursor(c);
}

namespace {
// Positions in the platform's text count a line break as two characters (CR LF).
int PlatformPos(QPlainTextEdit* e, int qtPos) {
    // Each line before this one adds one for its CR. With "ab" and "cd" on two lines, Qt's
    // position 4 before the "d" becomes 5.
    QTextBlock b = e->document()->findBlock(qtPos);
    return qtPos + (b.isValid() ? b.blockNumber() : 0);
}
// The way back from PlatformPos. With "ab" and "cd" on two lines, 4 passes the first line (end 2)
// and gives 4 - 1 = 3, before the "c". A position of 3, between CR and LF, gives the first line's
// end, 2, and one past the text gives its end.
int QtPos(QPlainTextEdit* e, int pos) {
    int lineBreaks = 0;
    for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next()) {
        int end = b.position() + b.length() - 1 + lineBreaks; // platform position of the line's end
        if (pos <= end + 1 || !b.next().isValid())
            return std::min(pos - lineBreaks, b.position() + b.length() - 1);
        ++lineBreaks;
    }
    return 0;
}
} // namespace

int TCustomMemo::SelStart() const {
    auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this));
    // Without a selection Qt's start is the cursor's own position.
    return e ? PlatformPos(e, e->textCursor().selectionStart()) : 0;
}

void TCustomMemo::SetSelStart(int v) {
    auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this));
    if (!e) return;
    QTextCursor c = e->textCursor();
    // Moves the anchor along with the cursor, so the selection is dropped.
    c.setPosition(QtPos(e, v));
    e->setTextCursor(c);
}

int TCustomMemo::SelLength() const {
    auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this));
    if (!e) return 0;
    QTextCursor c = e->textCursor();
    // Both ends are converted before subtracting, so a line break inside the selection counts as
    // two.
    return PlatformPos(e, c.selectionEnd()) - PlatformPos(e, c.selectionStart());
}

void TCustomMemo::SetSelLength(int v) {
    auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this));
    if (!e) return;
    QTextCursor c = e->textCursor();
    int start = SelStart();
    c.setPosition(QtPos(e, start));
    // The length is added in platform positions and then converted. With "ab" and "cd" on two
    // lines, a start of 1 and a length of 3 reach position 4, Qt's 3, and select "b" with its line
    // break.
    c.setPosition(QtPos(e, start + v), QTextCursor::KeepAnchor);
    // textCursor gives a copy, so the selection shows only once the cursor is handed back.
    e->setTextCursor(c);
}

String TCustomMemo::SelText() const {
    auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this));
    if (!e) return String();
    QString s = e->textCursor().selectedText();
    // Qt's separator becomes CR LF here, so the text has the length SelLength reports.
    s.replace(QChar::ParagraphSeparator, "\r\n");
    return FromQString(s);
}

void TCustomMemo::SetSelText(const String& v) {
    auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this));
    if (!e) return;
    QString t = ToQString(v);
    t.replace("\r\n", "\n");
    // The cursor is a copy but edits the same document. The selection is replaced, and without a
    // guard the change sets FModified.
    e->textCursor().insertText(t);
}

void TCustomMemo::SelectAll() {
    if (auto* e = qobject_cast<QPlainTextEdit*>(TControlAccess::Widget(this))) e->selectAll();
}

bool TCustomMemo::WantsKey(Word Key, TShiftState Shift) const {
    if (Key == VK_RETURN) return FWantReturns;
    // Ctrl+Tab is not claimed even when the memo takes tabs, and Shift+Tab is.
    if (Key == VK_TAB) return FWantTabs && !Shift.Contains(ssCtrl);
    return TCustomEdit::WantsKey(Key, Shift);
}

void TCustomMemo::KeyPress(char16_t& Key) {
    TCustomEdit::KeyPress(Key);
    // The inherited handling sees Enter first. Setting the key to 0 then keeps a line break out of
    // a memo that does not take returns.
    if (Key == u'\r' && !FWantReturns) Key = 0;
}
