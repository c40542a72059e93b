// The expression editor: one expression composed in a memo with the help of an embedded data
// tree, whose double click or drop inserts the selected name.
#pragma once

#include "gui/Forms.h"

class TPanel;
class TLabel;
class TMemo;
class TButton;
class TSplitter;
class TvrReport;
class TvrDataTreeForm;

class TvrExprEditorForm : public TForm {
    ORV_META(TvrExprEditorForm, TForm)
    // The owner is the designer window, whose report the data tree shows.
    explicit TvrExprEditorForm(TComponent* AOwner);
    ~TvrExprEditorForm() override;

    TPanel* Panel = nullptr;
    TSplitter* Splitter1 = nullptr;
    TLabel* ExprL = nullptr;
    TMemo* ExprMemo = nullptr;
    TButton* OkB = nullptr;
    TButton* CancelB = nullptr;

    TvrDataTreeForm* DataTree() const { return FDataTree; }
    // The memo's selection becomes the data tree's insertion text.
    void InsertFromTree();

protected:
    void DoShow() override;
    void DoHide() override;
    void Resize() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    TvrReport* FReport = nullptr;
    TvrDataTreeForm* FDataTree = nullptr;
};

// The expression editor on the designer's report, opened modally with the expression; the edited
// text on OK, an empty text otherwise.
String vrEditExpression(TComponent* designer, const String& expression);
