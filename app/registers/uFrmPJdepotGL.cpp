/*
 * Lists the spare parts of T_PJinfo under a header and a filter row that the constructor builds
 * itself. Five actions hold the main commands, and the header buttons, the popup menu and the
 * function keys mostly run those same actions, so a command is changed in one place. Typing in the
 * search box or choosing a category refreshes the list, and BuildListStatement reads both filters
 * straight from the controls. Adding, editing and stock moves each open a dialog that gets this
 * window as its list.
 */
#include "app/registers/uFrmPJdepotGL.h"

#include "app/registers/SearchCondition.h"
#include "app/registers/TypedText.h"
#include "app/registers/uDLGpjDepotJTH.h"
#include "app/registers/uFrmPJdepotEdit.h"

#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/ExtCtrls.h"
#include "gui/Input.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"

#include <memory>

namespace {

// Mode 1: the stock in the quantity format, the presale and purchase prices ("_price") as prices.
const TListWindowSpec PJdepotSpec{"库存配件管理", "T_PJinfo", "PJdepotGL", "frGoodList.di3", "配件资料统计列表", 1};

} // namespace

// Shared by this window and the part card, so both ask in the same words and differ only in the
// caption.
String LeaveQuestion(const String& caption) {
    return "真的要退 \"" + caption + "\" 操作界面吗？";
}

TfrmPJdepotGL::TfrmPJdepotGL(TComponent* AOwner) : TListWindow(AOwner, PJdepotSpec) {
    SetName("frmPJdepotGL");
    SetWidth(960);
    ToolBar1->SetVisible(false);
    ActionList1 = new TActionList(this);
    ActionList1->SetName("ActionList1");
    // Makes an action owned by the window. Its handler keeps its own copy of the function passed
    // in, because it runs long after the constructor has ended.
    auto action = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* a = new TAction(this);
        a->SetName(name);
        a->SetCaption(caption);
        a->SetActionList(ActionList1);
        a->OnExecute = [run](TObject*) { run(); };
        return a;
    };
    Action1 = action("Action1", "配件进退货(F5)", [this] { StockClick(); });
    Action2 = action("Action2", "添加配件(F2)", [this] { NewClick(); });
    Action3 = action("Action3", "修改配件(F3)", [this] { EditClick(); });
    Action4 = action("Action4", "删除配件(F4)", [this] { DeleteClick(); });
    Action5 = action("Action5", "查询(F8)", [this] { RefreshList(); });

    PanelHeader = new TPanel(this);
    PanelHeader->SetName("PanelHeader");
    PanelHeader->SetParent(this);
    PanelHeader->SetAlign(alTop);
    PanelHeader->SetHeight(44);
    PanelHeader->SetBevelOuter(bvNone);
    PanelHeader->SetCaption("");
    auto* title = new TLabel(this);
    title->SetParent(PanelHeader);
    title->SetBounds(12, 12, 150, 20);
    title->SetCaption("配件资料日常管理");
    title->Font()->SetSize(12);
    title->Font()->SetStyle(TFontStyles{fsBold});
    int left = 170;
    // Lays the buttons out from left to right: the helper holds "left" by reference and moves it
    // on by the width plus a gap of 2. The first button starts at 170 and is 96 wide, so the
    // second starts at 268. The order of the calls below is therefore the order on the screen.
    auto button = [this, &left](const char* name, TAction* bound, const char* caption, int width,
                                std::function<void()> click) {
        auto* b = new TSpeedButton(this);
        b->SetName(name);
        b->SetParent(PanelHeader);
        b->SetBounds(left, 8, width, 28);
        b->SetFlat(true);
        left += width + 2;
        // A bound button takes its caption, its handler and its enabled state from the action,
        // which is why those calls pass an empty caption and no function. A button without an
        // action must be given a function, since its click calls it untested.
        if (bound)
            b->SetAction(bound);
        else {
            b->SetCaption(caption);
            b->OnClick = [click](TObject*) { click(); };
        }
        return b;
    };
    sbAddGood = button("sbAddGood", Action2, "", 96, nullptr);
    sbEditGood = button("sbEditGood", Action3, "", 96, nullptr);
    sbDelGood = button("sbDelGood", Action4, "", 96, nullptr);
    sbDepotGood = button("sbDepotGood", Action1, "", 104, nullptr);
    // Sets the general commands apart from those for parts: the stock button ends the first group
    // with "left" at 570, so printing starts at 580.
    left += 10;
    sbPrint = button("SpeedButton1", nullptr, "打印", 52, [this] { PrintClick(); });
    sbSet = button("SpeedButton2", nullptr, "设置", 52, [this] { SetClick(); });
    sbExport = button("SpeedButton3", nullptr, "导出", 52, [this] { ExportClick(); });
    sbClose = button("SpeedButton4", nullptr, "关闭", 52, [this] { ExitClick(); });

    PanelFilter = new TPanel(this);
    PanelFilter->SetName("PanelFilter");
    PanelFilter->SetParent(this);
    PanelFilter->SetAlign(alTop);
    // Panels aligned to the top are stacked by their Top value. Starting at the header's height,
    // 44, puts the filter row below the header and not above it.
    PanelFilter->SetTop(PanelHeader->Height());
    PanelFilter->SetHeight(34);
    PanelFilter->SetBevelOuter(bvNone);
    PanelFilter->SetCaption("");
    auto* label = new TLabel(this);
    label->SetParent(PanelFilter);
    label->SetBounds(10, 10, 190, 16);
    label->SetCaption("请输入配件的编号、名称或产地：");
    edtQryCode = new TEdit(this);
    edtQryCode->SetName("edtQryCode");
    edtQryCode->SetParent(PanelFilter);
    edtQryCode->SetBounds(200, 6, 160, 22);
    edtQryCode->SetText("");
    edtQryCode->SetMaxLength(50);
    // Attached after the text has been set, so building the box does not refresh a list whose
    // columns and filter controls are not there yet. From then on each change of the text
    // refreshes the list.
    edtQryCode->OnChange = [this](TObject*) { RefreshList(); };
    sbFind = new TSpeedButton(this);
    sbFind->SetName("sbFind");
    sbFind->SetParent(PanelFilter);
    sbFind->SetBounds(364, 5, 70, 24);
    sbFind->SetAction(Action5);
    auto* typeLabel = new TLabel(this);
    typeLabel->SetParent(PanelFilter);
    typeLabel->SetBounds(450, 10, 80, 16);
    typeLabel->SetCaption("按类别过滤：");
    cbbPJtype = new TComboBox(this);
    cbbPJtype->SetName("cbbPJtype");
    cbbPJtype->SetParent(PanelFilter);
    cbbPJtype->SetBounds(530, 6, 120, 22);
    cbbPJtype->SetMaxLength(50);
    // The categories are read again each time the box is entered, so one added meanwhile can be
    // chosen. The text is put back afterwards because refilling the items may disturb it.
    cbbPJtype->OnEnter = [this](TObject*) {
        const String text = cbbPJtype->Text();
        dmData->FillCombo("select distinct F_name from t_code where (F_name <> '') and F_type = 'pjtype' ",
                          *cbbPJtype->Items());
        cbbPJtype->SetText(text);
    };
    // Typing raises OnChange and a pick from the list raises OnSelect, so both lead to the same
    // refresh.
    cbbPJtype->OnChange = [this](TObject*) { RefreshList(); };
    cbbPJtype->OnSelect = [this](TObject*) { RefreshList(); };

    BuildColumns({
        {"F_code", "编号", 70, fvtStaticText, "合  计"},
        {"F_name", "名称", 100},
        {"F_type", "类别", 70},
        {"F_spec", "规格", 70},
        {"F_unit", "单位", 50},
        {"F_address", "产地", 80},
        {"F_price1", "预售单价", 80},
        {"F_price2", "进货单价", 80},
        {"F_amount", "库存数量", 80, fvtSum},
        {"F_rate", "最低折扣", 70},
        {"F_mem", "备注", 150},
    });
    // The popup: the four commands, then the family's two entries.
    int at = 0;
    // A null entry stands for a separator line. Inserting at 0, 1, 2 and so on keeps this order
    // and pushes the entries already in the menu down to start at position 6.
    for (TAction* command : {Action1, (TAction*)nullptr, Action2, Action3, Action4, (TAction*)nullptr}) {
        auto* item = new TMenuItem(this);
        if (command)
            item->SetAction(command);
        else
            item->SetCaption("-");
        PopupMenu1->Items()->Insert(at++, item);
    }
}

bool TfrmPJdepotGL::BuildListStatement(TSqlStatement& statement) {
    statement.Add("select * from T_pjInfo where (1=1) " + XQScopeSQL);
    // The category has to match from its beginning, so its first characters are enough to filter
    // by. The search text may stand anywhere in the code, the name or the place of origin: "12"
    // finds code "A120" too.
    AddTextCondition(statement, "F_type", cbbPJtype->Text(), tmStartsWith);
    AddAnyTextCondition(statement, {"F_code", "F_name", "F_address"}, edtQryCode->Text(), tmContains);
    statement.Add("order by F_code");
    return true;
}

void TfrmPJdepotGL::NewClick() {
    OpenEditor(false);
}

void TfrmPJdepotGL::EditClick() {
    if (NoRowToActOn(MsgNothingToEdit)) return;
    OpenEditor(true);
}

void TfrmPJdepotGL::OpenEditor(bool editMode) {
    auto dialog = std::make_unique<TfrmPJdepotEdit>(this);
    DispFormPos(dialog.get(), 1);
    dialog->ShowEditor(editMode);
}

void TfrmPJdepotGL::StockClick() {
    // The stock dialog works on the current row, so an empty list stops here with a message before
    // the dialog is made.
    if (NoRowToActOn(MsgNoPartToMove)) return;
    auto dialog = std::make_unique<TDLGpjDepotJTH>(this);
    DispFormPos(dialog.get(), 1);
    dialog->ShowStockDialog();
}

String TfrmPJdepotGL::DeleteQuestion() const {
    return "真的要删除当前配件 \"" + QryTable->FieldByName("F_Name")->AsString() + "\"？";
}

bool TfrmPJdepotGL::ConfirmDelete(const String& question) {
    return ShowMess(question, 1) != 2;
}

void TfrmPJdepotGL::KeyDown(Word& Key, TShiftState Shift) {
    if (HandleStockKey(Key, Shift)) {
        Key = 0;
        return;
    }
    TListWindow::KeyDown(Key, Shift);
}

bool TfrmPJdepotGL::HandleStockKey(Word key, TShiftState shift) {
    // With Ctrl or Alt held nothing is taken, so Alt+F4 does not run the delete command on F4.
    // Such keys go on to TListWindow::KeyDown.
    if (!shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
        TAction* command = nullptr;
        switch (key) {
        case VK_F2:
            command = Action2;
            break;
        case VK_F3:
            command = Action3;
            break;
        case VK_F4:
            command = Action4;
            break;
        case VK_F5:
            command = Action1;
            break;
        case VK_F8:
            command = Action5;
            break;
        case VK_ESCAPE:
            // Esc counts as handled even when the user chooses to stay; otherwise the base window
            // would get the key after the question had been answered.
            if (ShowMess(LeaveQuestion(Caption()), 1) == 1) ExitClick();
            return true;
        default:
            break;
        }
        if (command) {
            // A disabled action is not run, but its key is still taken, so it cannot set off
            // something else in the base window.
            if (command->Enabled()) command->Execute();
            return true;
        }
    }
    return false;
}
