// The named connections editor and its item window.
#include "report/designer/vrConnEditor.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrWindows.h"
#include "rtl/Registry.h"
#include "rtl/StringList.h"

#include <memory>

namespace {
// The path is the same below both roots. FillList and SaveList open it in HKEY_LOCAL_MACHINE for
// "System" connections and in HKEY_CURRENT_USER for "User" ones. Each value under the key is one
// connection: the value's name is the connection name and its data the connection string.
const char* const ConnectionsKey = "\\Software\\Vure Vuviror\\Connections";
// AddRow puts this text in sub-item 1 of each row, and EditConnection and SaveList test for it. A
// row with other text there can be neither edited nor saved.
const char* const AdoType = "ADO Database";

// The parent is also passed as the owner. The 75 by 25 size is only a start: ConnB is narrowed to
// 24 by 23 afterwards.
TButton* ConnButton(TWinControl* parent, const char* name, int left, int top, const String& caption) {
    auto* b = new TButton(parent);
    b->SetName(name);
    b->SetParent(parent);
    b->SetBounds(left, top, 75, 25);
    b->SetCaption(caption);
    return b;
}

TLabel* ConnLabel(TWinControl* parent, int left, int top, const String& caption) {
    auto* l = new TLabel(parent);
    l->SetParent(parent);
    l->SetLeft(left);
    l->SetTop(top);
    l->SetCaption(caption);
    return l;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// One connection

ORV_META_IMPL(TvrConnectionItemEdit)
void TvrConnectionItemEdit::DeclareMeta(meta::Class<TvrConnectionItemEdit>&) {}

// The group box has to exist before the radio buttons, because sharing it as parent is what makes
// them exclude each other. The values set here are only defaults: EditRow overwrites the texts and
// the chosen kind before showing the window.
TvrConnectionItemEdit::TvrConnectionItemEdit(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrConnectionItemEdit");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetShowHint(true);
    SetClientWidth(360);
    SetClientHeight(200);
    SetCaption("Edit connection");
    NameL = ConnLabel(this, 8, 8, "Connection name ");
    NameE = new TEdit(this);
    NameE->SetName("NameE");
    NameE->SetParent(this);
    NameE->SetBounds(8, 24, 344, 21);
    ConnL = ConnLabel(this, 8, 52, "Connection string");
    ConnE = new TEdit(this);
    ConnE->SetName("ConnE");
    ConnE->SetParent(this);
    ConnE->SetBounds(8, 68, 316, 21);
    // The button starts 4 pixels after the edit (8 + 316 = 324) and ends at 328 + 24 = 352, in
    // line with the right edge of NameE (8 + 344).
    ConnB = ConnButton(this, "ConnB", 328, 67, "...");
    ConnB->SetWidth(24);
    ConnB->SetHeight(23);
    ConnB->OnClick = [this](TObject*) { ConnBClick(); };
    TypeGB = new TGroupBox(this);
    TypeGB->SetParent(this);
    TypeGB->SetBounds(8, 96, 344, 64);
    TypeGB->SetCaption("Connection type");
    SystemRB = new TRadioButton(this);
    SystemRB->SetName("SystemRB");
    SystemRB->SetParent(TypeGB);
    SystemRB->SetBounds(10, 18, 320, 17);
    SystemRB->SetCaption("System connection");
    SystemRB->SetHint("Should be used for ZezuDerevu Server, Scheduler, etc");
    SystemRB->SetChecked(true);
    UserRB = new TRadioButton(this);
    UserRB->SetName("UserRB");
    UserRB->SetParent(TypeGB);
    UserRB->SetBounds(10, 38, 320, 17);
    UserRB->SetCaption("User connection");
    UserRB->SetHint("Generic applications");
    OkB = ConnButton(this, "OkB", 196, 168, GetResourceStringById(1));
    OkB->SetModalResult(mrOk);
    OkB->SetDefault(true);
    CancelB = ConnButton(this, "CancelB", 277, 168, GetResourceStringById(2));
    CancelB->SetModalResult(mrCancel);
    CancelB->SetCancel(true);
}

// Whatever the handler returns replaces the text, so a handler whose own dialog is cancelled has
// to return the string it was given.
void TvrConnectionItemEdit::ConnBClick() {
    if (Report && Report->OnEditConnection) ConnE->SetText(Report->OnEditConnection(ConnE->Text()));
}

// ---------------------------------------------------------------------------------------------
// The editor

ORV_META_IMPL(TvrConnEditorForm)
void TvrConnEditorForm::DeclareMeta(meta::Class<TvrConnEditorForm>&) {}

TvrConnEditorForm::TvrConnEditorForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrConnEditorForm");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    // The form must see keys before the focused list or button does, otherwise F1 would not reach
    // KeyDown.
    SetKeyPreview(true);
    SetClientWidth(520);
    SetClientHeight(260);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    ConnLV = new TListView(this);
    ConnLV->SetName("ConnLV");
    ConnLV->SetParent(this);
    ConnLV->SetBounds(8, 8, 420, 244);
    ConnLV->SetViewStyle(vsReport);
    ConnLV->SetGridLines(true);
    ConnLV->SetRowSelect(true);
    ConnLV->SetReadOnly(true);
    // The first column shows the caption, the other two show sub-items 0 and 1, the kind and
    // AdoType. The connection string in sub-item 2 has no column; the row carries it for editing
    // and saving.
    const std::pair<String, int> columns[] = {{GetResources().GetString("cpName"), 100}, {"Type", 90}, {"Database", 220}};
    for (const auto& [caption, width] : columns) {
        TListColumn* column = ConnLV->AddColumn();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    NewB = ConnButton(this, "NewB", 437, 8, GetResourceStringById(5801));
    NewB->OnClick = [this](TObject*) { NewConnection(); };
    EditB = ConnButton(this, "EditB", 437, 38, GetResourceStringById(132));
    EditB->OnClick = [this](TObject*) { EditConnection(); };
    DeleteB = ConnButton(this, "DeleteB", 437, 68, GetResourceStringById(5802));
    DeleteB->OnClick = [this](TObject*) { DeleteConnection(); };
    // What a test of a connection should do is not settled; the button does nothing.
    TestB = ConnButton(this, "TestB", 437, 98, "Test");
    OKB = ConnButton(this, "OKB", 437, 227, GetResources().GetString("clClose"));
    OKB->SetDefault(true);
    OKB->SetCancel(true);
    // Enter and Esc also click this button, so they end with mrOk too, the one result on which
    // DoHide saves.
    OKB->OnClick = [this](TObject*) {
        ConnLV->SetSelected(nullptr);
        SetModalResult(mrOk);
    };
    SetCaption(GetResourceStringById(5800));
    // Mirroring comes last, when all controls have been created and placed.
    vrMirrorForReadingOrder(this);
}

// The inherited handling runs first and may change Key, so F1 is tested on what it leaves. Setting
// Key to 0 marks the key as used.
void TvrConnEditorForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        Key = 0;
    }
}

// The order of the sub-items is a contract: 0 is the kind, 1 the type, 2 the connection string.
// EditConnection and SaveList read them by these indexes.
TListItem* TvrConnEditorForm::AddRow(const String& name, const String& kind, const String& text) {
    TListItem* item = ConnLV->AddItem();
    item->SetCaption(name);
    item->SubItems()->Add(kind);
    item->SubItems()->Add(AdoType);
    item->SubItems()->Add(text);
    item->Update();
    return item;
}

// Machine-wide rows come first, then the user's. A name present under both roots gives two rows,
// told apart by their kind.
void TvrConnEditorForm::FillList() {
    ConnLV->ClearItems();
    for (const auto& [root, kind] : {std::pair<HKEY, const char*>{HKEY_LOCAL_MACHINE, "System"}, {HKEY_CURRENT_USER, "User"}}) {
        TRegistry registry;
        registry.SetRootKey(root);
        // Opening read-only lets a user without write access to the machine-wide key still see its
        // connections. A root without the key adds no rows.
        if (!registry.OpenKeyReadOnly(ConnectionsKey)) continue;
        TStringList names;
        registry.GetValueNames(names);
        for (int i = 0; i < names.Count(); ++i) {
            // A value other programs left there that is not a string reads as an empty string.
            const String text = registry.GetDataType(names[i]) == TRegDataType::rdString ? registry.ReadString(names[i]) : String();
            AddRow(names[i], kind, text);
        }
    }
}

// Rows are sorted back to their roots by the kind in sub-item 0. Value names are unique within a
// key, so of two rows with the same name and kind the later one is kept.
void TvrConnEditorForm::SaveList() {
    for (const auto& [root, kind] : {std::pair<HKEY, const char*>{HKEY_LOCAL_MACHINE, "System"}, {HKEY_CURRENT_USER, "User"}}) {
        TRegistry registry;
        registry.SetRootKey(root);
        // The try block sits inside the loop so that a refused machine-wide key does not keep the
        // user's connections from being written.
        try {
            // Deleting the key first is what drops deleted connections and the old names of
            // renamed ones; writing alone would leave them behind.
            registry.DeleteKey(ConnectionsKey);
            if (!registry.OpenKey(ConnectionsKey, true)) continue;
            for (int i = 0; i < ConnLV->ItemCount(); ++i) {
                TListItem* item = ConnLV->Items(i);
                TStrings* sub = item->SubItems();
                // The count is tested first because the later tests and the write read sub-items 0
                // to 2.
                if (sub->Count() < 3 || sub->Strings(1) != AdoType || sub->Strings(0) != kind) continue;
                registry.WriteString(item->Caption(), sub->Strings(2));
            }
        } catch (const Exception&) {
            // Without the right to change a root's key that root stays as it was.
        }
    }
}

// The list is read again at each showing, so rows that were not saved are gone the next time.
void TvrConnEditorForm::DoShow() {
    FillList();
    TForm::DoShow();
}

void TvrConnEditorForm::DoHide() {
    if (ModalResult() == mrOk) SaveList();
    TForm::DoHide();
}

// The parameters carry the row's values in and the edited ones out. They are written only after
// OK, so on cancel the caller's variables are unchanged.
bool TvrConnEditorForm::EditRow(String& name, bool& system, String& text) {
    const std::unique_ptr<TvrConnectionItemEdit> edit(new TvrConnectionItemEdit(this));
    edit->Report = Report;
    edit->NameE->SetText(name);
    edit->ConnE->SetText(text);
    edit->SystemRB->SetChecked(system);
    edit->UserRB->SetChecked(!system);
    if (edit->ShowModal() != mrOk) return false;
    name = edit->NameE->Text();
    system = edit->SystemRB->Checked();
    text = edit->ConnE->Text();
    return true;
}

// A new connection starts as "System". The row is added to the list only; the registry changes
// when SaveList runs.
void TvrConnEditorForm::NewConnection() {
    String name, text;
    bool system = true;
    if (!EditRow(name, system, text)) return;
    ConnLV->SetSelected(AddRow(name, system ? "System" : "User", text));
}

// The row is changed in place and keeps its position. Switching the kind from "System" to "User"
// moves the connection to the other root at the next SaveList, which picks the root by sub-item 0.
void TvrConnEditorForm::EditConnection() {
    TListItem* item = ConnLV->Selected();
    if (!item || item->SubItems()->Count() < 3 || item->SubItems()->Strings(1) != AdoType) return;
    String name = item->Caption();
    String text = item->SubItems()->Strings(2);
    bool system = item->SubItems()->Strings(0) == "System";
    if (!EditRow(name, system, text)) return;
    item->SetCaption(name);
    item->SubItems()->SetStrings(0, system ? "System" : "User");
    item->SubItems()->SetStrings(2, text);
    item->Update();
    ConnLV->SetSelected(item);
}

// Only the row goes, after a confirmation; the stored value disappears when SaveList rebuilds the
// key.
void TvrConnEditorForm::DeleteConnection() {
    TListItem* item = ConnLV->Selected();
    if (!item) return;
    if (ShowConfirmMessage("Delete connection " + item->Caption() + "?", MB_YESNO) == IDYES)
        ConnLV->DeleteItem(item->Index());
}
