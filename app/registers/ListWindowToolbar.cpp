// The toolbar of a list window: built from a table of buttons; the four navigation buttons move
// the list and switch each other on and off as the family does (all four on when the window
// opens; nothing else changes them).
#include "app/registers/ListWindow.h"

#include "app/registers/RegisterImages.h"

#include "app/core/AppErrors.h"
#include "app/core/ListNotRead.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "gui/ImgList.h"

namespace {

enum TNavWhich { navFirst, navPrior, navNext, navLast };

} // namespace

// A spec without a name becomes a narrow separator, any other a button carrying the spec's name.
// The member pointers are then looked up by those names, so a button left out of the table leaves
// its pointer null, which SetNavState and ClickIfEnabled allow for.
void TListWindow::BuildToolBar(const std::vector<TListButton>& buttons) {
    ToolBar1->SetImages(RegisterToolImages());
    for (const TListButton& spec : buttons) {
        auto* button = new TToolButton(this);
        if (spec.Name.empty()) {
            button->SetStyle(tbsSeparator);
            button->SetWidth(8);
        } else {
            button->SetName(spec.Name);
            button->SetCaption(spec.Caption);
            button->SetImageIndex(spec.Image);
            if (spec.Click) {
                // The handler keeps its own copy of the function: spec refers into the caller's
                // vector, which may be gone by the time the button is clicked.
                std::function<void()> click = spec.Click;
                button->OnClick = [click](TObject*) { click(); };
            }
        }
        button->SetParent(ToolBar1);
    }
    ToolBar1->ArrangeButtons();
    // Finds the buttons made above because the window is their owner; a name that is absent, or
    // belongs to another kind of component, gives null.
    auto find = [this](const char* name) { return dynamic_cast<TToolButton*>(FindComponent(name)); };
    tbNew = find("tbNew");
    tbEdit = find("tbEdit");
    tbDel = find("tbDel");
    tbFirst = find("tbFirst");
    tbPrior = find("tbPrior");
    tbNext = find("tbNext");
    tbLast = find("tbLast");
    tbQuery = find("tbQuery");
    tbPrint = find("tbPrint");
    tbset = find("tbset");
    ToolButton1 = find("ToolButton1");
    tbExit = find("tbExit");
}

TListButton TListWindow::NavButton(int which) {
    switch (which) {
    case navFirst:
        return {"tbFirst", "首项", tiFirst, [this] { FirstClick(); }};
    case navPrior:
        return {"tbPrior", "前项", tiPrior, [this] { PriorClick(); }};
    case navNext:
        return {"tbNext", "后项", tiNext, [this] { NextClick(); }};
    default:
        return {"tbLast", "末项", tiLast, [this] { LastClick(); }};
    }
}

// The names must stay those BuildToolBar looks up. An empty entry becomes a separator, and 查询
// carries no function here, so BuildToolBar leaves its OnClick unset.
std::vector<TListButton> TListWindow::FamilyButtons() {
    return {
        {"tbNew", "新增", tiNew, [this] { NewClick(); }},
        {"tbEdit", "修改", tiEdit, [this] { EditClick(); }},
        {"tbDel", "删除", tiDelete, [this] { DeleteClick(); }},
        {},
        NavButton(navFirst),
        NavButton(navPrior),
        NavButton(navNext),
        NavButton(navLast),
        {},
        {"tbQuery", "查询", tiQuery, nullptr},
        {"tbPrint", "打印", tiPrint, [this] { PrintClick(); }},
        {"tbset", "设置", tiSet, [this] { SetClick(); }},
        {"ToolButton1", "导出", tiExport, [this] { ExportClick(); }},
        {},
        {"tbExit", "退出", tiExit, [this] { ExitClick(); }},
    };
}

void TListWindow::SetNavState(bool firstAndPrior, bool nextAndLast) {
    if (tbFirst) tbFirst->SetEnabled(firstAndPrior);
    if (tbPrior) tbPrior->SetEnabled(firstAndPrior);
    if (tbNext) tbNext->SetEnabled(nextAndLast);
    if (tbLast) tbLast->SetEnabled(nextAndLast);
}

void TListWindow::FirstClick() {
    if (QryTable->Active()) QryTable->First();
    SetNavState(false, true);
}

// Bof is tested before the move, so the click that arrives at the first row leaves 首项 and 前项 on; a
// later click that finds Bof set moves nothing and turns them off. 后项 and 末项 come on either way,
// also while the list is closed.
void TListWindow::PriorClick() {
    if (QryTable->Active()) {
        if (QryTable->Bof())
            SetNavState(false, true);
        else
            QryTable->Prior();
    }
    if (tbNext) tbNext->SetEnabled(true);
    if (tbLast) tbLast->SetEnabled(true);
}

void TListWindow::NextClick() {
    if (QryTable->Active()) {
        // The mirror of PriorClick: the click that finds Eof already set turns 后项 and 末项 off
        // instead of moving.
        if (QryTable->Eof())
            SetNavState(true, false);
        else
            QryTable->Next();
    }
    if (tbFirst) tbFirst->SetEnabled(true);
    if (tbPrior) tbPrior->SetEnabled(true);
}

void TListWindow::LastClick() {
    if (QryTable->Active()) QryTable->Last();
    SetNavState(true, false);
}

void TListWindow::NewClick() {
    OpenEditorTelling(false);
}

void TListWindow::OpenEditorTelling(bool editMode) {
    // A dialog that cannot read what it opens with (the server cannot be reached) does not open;
    // its failure is the click's one box.
    try {
        OpenEditor(editMode);
    } catch (const EDatabaseError& error) {
        // Only a database error ends here; any other exception goes on to whoever called the
        // click.
        TellFailure(OpenFailure, error);
    }
}

// True means the caller must stop. The failed reading is asked about first, so it is not taken for
// a list without rows; with an empty message an empty list stops the action silently.
bool TListWindow::NoRowToActOn(const String& emptyMessage) const {
    if (TellListNotRead(QryTable)) return true;
    if (!ListEmpty()) return false;
    if (!emptyMessage.empty()) ShowMess(emptyMessage, 3);
    return true;
}

void TListWindow::EditClick() {
    if (NoRowToActOn(MsgNothingToEdit)) return;
    OpenEditorTelling(true);
}

void TListWindow::DeleteClick() {
    if (NoRowToActOn()) return;
    DeleteCurrentRow();
}

void TListWindow::ExitClick() {
    Close();
}

// False when the button is absent, hidden or disabled, which HandleListKey passes on as its own
// answer: a shortcut obeys the same button state as the mouse.
bool TListWindow::ClickIfEnabled(TToolButton* button) {
    if (!button || !button->Visible() || !button->Enabled()) return false;
    button->Click();
    return true;
}
