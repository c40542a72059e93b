// TvrMemoEditorForm: edits the text of a text object on the "Text" tab, with insertion of
// expressions, aggregates and local format tags, and its display format and highlight on the
// "Format" and "Highlight" tabs.
#pragma once

#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"

class TvrCustomMemoView;
class TvrFormat;
class TvrFormatEditorForm;
class TvrHighlightEditorForm;
class TUnicodeMemo;

class TvrMemoEditorForm : public TForm {
    ORV_META(TvrMemoEditorForm, TForm)
    explicit TvrMemoEditorForm(TComponent* AOwner);
    ~TvrMemoEditorForm() override;

    // The text object edited (set by the caller before showing).
    TvrCustomMemoView* MemoView = nullptr;
    // The edited text, filled whenever the dialog closes.
    WideString ResultText;

    TPageControl* PageControl1 = nullptr;
    TTabSheet *TextTS = nullptr, *FormatTS = nullptr, *HighlightTS = nullptr;
    TToolBar* ToolBar = nullptr;
    TToolButton *ExprB = nullptr, *AggrB = nullptr, *FormatB = nullptr, *WrapB = nullptr;
    TButton *OkB = nullptr, *CancelB = nullptr;
    // The editing control, made when the dialog is shown on the object's text.
    TUnicodeMemo* M = nullptr;
    TvrFormatEditorForm* FormatEditor() const { return FFormatEditor; }
    TvrHighlightEditorForm* HighlightEditor() const { return FHighlightEditor; }

    void InsertExpression();
    void InsertAggregate();
    void InsertFormat();
    // The control wraps its lines as the Word wrap button says.
    void ApplyWordWrap();

    // The expression between the delimiters ("[,]" by default; a lone field reference in angle
    // brackets loses them).
    static String DelimitedExpression(const String& delimiters, const String& expression);
    // The local format tag of a format (" #n%2,2f", " #ddd.mm.yyyy", " #bNo,Yes"; nothing for text).
    static String FormatTag(const TvrFormat& format);

protected:
    void DoShow() override;
    void DoHide() override;
    void Resize() override;

private:
    void PlaceButtons();
    void InsertAtCaret(const String& text);
    TvrFormatEditorForm* FFormatEditor = nullptr;
    TvrHighlightEditorForm* FHighlightEditor = nullptr;
};
