// The named connections editor: the database connections kept in the registry, machine-wide
// ("System") and per user ("User"), listed, added, edited and deleted, and written back when the
// editor closes with its button (or Enter or Esc); the title-bar close discards the changes.
#pragma once

#include "gui/Forms.h"

class TListView;
class TListItem;
class TButton;
class TEdit;
class TLabel;
class TGroupBox;
class TRadioButton;
class TvrReport;

// One connection: its name, string and kind.
class TvrConnectionItemEdit : public TForm {
    ORV_META(TvrConnectionItemEdit, TForm)
    explicit TvrConnectionItemEdit(TComponent* AOwner);

    TLabel* NameL = nullptr;
    TEdit* NameE = nullptr;
    TLabel* ConnL = nullptr;
    TEdit* ConnE = nullptr;
    TButton* ConnB = nullptr;
    TGroupBox* TypeGB = nullptr;
    TRadioButton* SystemRB = nullptr;
    TRadioButton* UserRB = nullptr;
    TButton* OkB = nullptr;
    TButton* CancelB = nullptr;

    TvrReport* Report = nullptr;
    // The report's connection string editor on ConnE; nothing without one.
    void ConnBClick();
};

class TvrConnEditorForm : public TForm {
    ORV_META(TvrConnEditorForm, TForm)
    explicit TvrConnEditorForm(TComponent* AOwner);

    TListView* ConnLV = nullptr;
    TButton* NewB = nullptr;
    TButton* EditB = nullptr;
    TButton* DeleteB = nullptr;
    TButton* TestB = nullptr;
    TButton* OKB = nullptr;

    TvrReport* Report = nullptr;

    void NewConnection();
    void EditConnection();
    void DeleteConnection();
    // The connections of both roots read into the list.
    void FillList();
    // The list written back over both roots' keys.
    void SaveList();

protected:
    void DoShow() override;
    void DoHide() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    TListItem* AddRow(const String& name, const String& kind, const String& text);
    // The item window on a row's values; false when cancelled.
    bool EditRow(String& name, bool& system, String& text);
};
