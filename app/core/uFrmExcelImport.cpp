/*
 * Moves rows from an Excel sheet into a database table through a wizard driven by FStep. The
 * buttons change FStep, and WizardStep does that step's work and puts FStep back when the step
 * cannot be completed. Rows go from QryTable1 (the sheet) through the map in QryTable2 into
 * QryTable3, where they can be edited, and ImportRows writes them from there to FTarget. Each step
 * relies on the one before: the open sheet supplies the pick list, and the map supplies the
 * preview's columns. FTarget must be set before step 2; FLeftOut, FWritten and FBlank carry the
 * outcome to the closing message.
 */
#include "app/core/uFrmExcelImport.h"

#include "app/core/DataDm.h"
#include "app/core/HouseChecks.h"
#include "app/core/ShellRun.h"
#include "app/core/TypedInput.h"
#include "app/core/Vardessa.h"
#include "app/core/uDLGeditCurList.h"
#include "app/core/uFrmMain.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "db/DataSource.h"
#include "db/WorkbookDatabase.h"
#include "grid/DBGridGx.h"
#include "grid/DBGridGxSelection.h"
#include "gui/AccessibleName.h"
#include "gui/ComCtrls.h"
#include "gui/Dialogs.h"
#include "gui/ExtCtrls.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <memory>

String ImportFieldFailed(const String& column) {
    return "字段“" + column + "”出错，导入失败！";
}

namespace {

// The table that action 107 imports into. ImportRows also compares its target with this name to
// decide whether the house checks run, so both uses must keep the same spelling apart from case.
const String HouseTarget = "T_FCinfo";

// Why a row cannot be imported: the message and its ShowMess kind.
struct TImportRefusal {
    // Empty means the row is not refused; ImportRows tests this text and not Kind.
    String Message;
    int Kind;
};

// Memos count as text, so an empty memo is written as an empty text like the other text types;
// only the length limit leaves them out.
bool IsText(TFieldType type) {
    return type == ftString || type == ftWideString || type == ftMemo || type == ftFixedChar;
}

// Decides two things: the reason given for a refused cell, and which empty fields ImportRows
// writes as zero. A type missing here would keep its Null in the import.
bool IsNumber(TFieldType type) {
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftLargeint || type == ftFloat ||
           type == ftCurrency || type == ftBCD;
}

// Why a text the field refused does not go into it.
String RefusalReason(const TField& field) {
    // The field's type alone picks the reason, not the text: "abc" refused by an integer field
    // gives the number reason, and by a date field the date reason.
    if (IsNumber(field.DataType())) return ImportReasonNotNumber;
    if (field.DataType() == ftDate || field.DataType() == ftDateTime || field.DataType() == ftTime)
        return ImportReasonNotDate;
    return ImportReasonNotValue;
}

// The import's failures: a failed connection keeps the import's own message.
const TFailedOperation ImportFailure{MsgImportFailed, "导入失败"};

// A text longer than its text column (memos take any length) does not fit the field any more
// than a word fits a number.
bool TooLongFor(const TField& field, const String& text) {
    // A character takes at least a byte: a text no longer in bytes than the column fits it.
    return IsText(field.DataType()) && field.DataType() != ftMemo && field.Size() > 0 &&
           text.size() > static_cast<size_t>(field.Size()) && Utf8Length(text) > field.Size();
}

// The owner frees the label, while the parent is the page it is drawn on. They differ here: the
// form owns the labels of all pages.
TLabel* NewLabel(TComponent* owner, TWinControl* parent, const String& caption, int left, int top, int width) {
    auto* label = new TLabel(owner);
    label->SetParent(parent);
    label->SetBounds(left, top, width, 18);
    label->SetCaption(caption);
    return label;
}

// The handler is copied into OnClick and the sender dropped, so callers can pass a plain lambda
// that captures the form.
TButton* NewWizardButton(TComponent* owner, TWinControl* parent, const String& name, const String& caption, int left,
                   int top, std::function<void()> click) {
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetParent(parent);
    button->SetBounds(left, top, 80, 26);
    button->SetCaption(caption);
    button->OnClick = [click](TObject*) { click(); };
    return button;
}

TDBGridGx* NewGrid(TComponent* owner, TWinControl* parent, const String& name, TDataSource* source) {
    auto* grid = new TDBGridGx(owner);
    grid->SetName(name);
    grid->SetParent(parent);
    grid->SetDataSource(source);
    // The preview's memo columns (房屋备注, 合同备注) show and edit their text.
    grid->DrawMemoText = true;
    return grid;
}

} // namespace

// Builds the queries and data sources first because the grids are bound to them as they are
// created, and shows a page only once all four exist. The target is not known yet, so nothing here
// may depend on FTarget.
TfrmExcelImport::TfrmExcelImport(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmExcelImport");
    SetCaption("Excel 数据导入");
    SetPosition(poScreenCenter);
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetClientWidth(640);
    SetClientHeight(440);

    ADOcnn = new TADOConnection(this);
    ADOcnn->SetName("ADOcnn");
    ADOcnn->SetLoginPrompt(false);
    QryTable1 = new TADOQuery(this);
    QryTable1->SetName("QryTable1");
    QryTable1->SetConnection(ADOcnn);
    QryTable1->SetLockType(ltReadOnly);
    QryTable2 = new TADOQuery(this);
    QryTable2->SetName("QryTable2");
    QryTable2->SetConnection(dmData->ADOcnn());
    // With batch optimistic locking, posted changes stay in the local record set until a batch
    // update is sent. No code here sends one, so edits to the map stay in memory; QryTable3 relies
    // on the same for the preview.
    QryTable2->SetLockType(ltBatchOptimistic);
    QryTable3 = new TADOQuery(this);
    QryTable3->SetName("QryTable3");
    QryTable3->SetConnection(dmData->ADOcnn());
    QryTable3->SetLockType(ltBatchOptimistic);
    dsTable1 = new TDataSource(this);
    dsTable1->SetDataSet(QryTable1);
    dsTable2 = new TDataSource(this);
    dsTable2->SetDataSet(QryTable2);
    dsTable3 = new TDataSource(this);
    dsTable3->SetDataSet(QryTable3);

    pnlButtons = new TPanel(this);
    pnlButtons->SetName("pnlButtons");
    pnlButtons->SetParent(this);
    pnlButtons->SetAlign(alBottom);
    pnlButtons->SetHeight(44);
    pnlButtons->SetCaption("");
    ProgressBar1 = new TProgressBar(this);
    ProgressBar1->SetName("ProgressBar1");
    ProgressBar1->SetParent(pnlButtons);
    ProgressBar1->SetBounds(12, 12, 300, 18);
    ProgressBar1->SetVisible(false);
    btnPrior = NewWizardButton(this, pnlButtons, "btnPrior", "上一步", 360, 9, [this] { PriorClick(); });
    btnNext = NewWizardButton(this, pnlButtons, "btnNext", "下一步", 448, 9, [this] { NextClick(); });
    btnCancel = NewWizardButton(this, pnlButtons, "btnCancel", "取  消", 548, 9, [this] { Close(); });
    btnCancel->SetCancel(true);

    // 数据准备
    TabSheet1 = AddPage("TabSheet1", "数据准备");
    NewLabel(this, TabSheet1, "欢迎使用Orvanta数据导入向导", 24, 24, 580);
    TLabel* sampleLabel = NewLabel(this, TabSheet1, "您可以参考以下模版来制做导入源文件", 24, 80, 580);
    edtSample = new TEdit(this);
    edtSample->SetName("edtSample");
    edtSample->SetParent(TabSheet1);
    edtSample->SetBounds(24, 104, 480, 22);
    edtSample->SetReadOnly(true);
    btnOpenSample = NewWizardButton(this, TabSheet1, "btnOpenSample", "打开", 516, 102, [this] { OpenSampleClick(); });
    TLabel* fileLabel = NewLabel(this, TabSheet1, "请选择要导入的Excel源文件", 24, 160, 580);
    edtXlsFileName = new TEdit(this);
    edtXlsFileName->SetName("edtXlsFileName");
    edtXlsFileName->SetParent(TabSheet1);
    edtXlsFileName->SetBounds(24, 184, 480, 22);
    // A screen reader names each box by the line above it.
    sampleLabel->SetFocusControl(edtSample);
    fileLabel->SetFocusControl(edtXlsFileName);
    btnOpenFile = NewWizardButton(this, TabSheet1, "btnOpenFile", "打开", 516, 182, [this] { OpenFileClick(); });
    // The two 打开 are told apart by what each opens.
    SetAccessibleName(btnOpenSample, "打开模版");
    SetAccessibleName(btnOpenFile, "打开Excel源文件");
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetName("OpenDialog1");
    OpenDialog1->SetTitle("请选择excel源文件");
    OpenDialog1->SetDefaultExt("xls");
    OpenDialog1->SetFilter("Excel文件(*.xls)|*.xls");

    // 源文件
    TabSheet2 = AddPage("TabSheet2", "源文件");
    NewLabel(this, TabSheet2, "请选择一个表名：", 12, 14, 110);
    cbbSheet = new TComboBox(this);
    cbbSheet->SetName("cbbSheet");
    cbbSheet->SetParent(TabSheet2);
    cbbSheet->SetBounds(124, 10, 240, 22);
    cbbSheet->SetStyle(csDropDownList);
    // Choosing another sheet replaces the rows and the pick list, but leaves the map as it is.
    cbbSheet->OnChange = [this](TObject*) { ChooseSheet(cbbSheet->Text()); };
    DBGridGx1 = NewGrid(this, TabSheet2, "DBGridGx1", dsTable1);
    DBGridGx1->SetBounds(12, 40, 616, 310);
    DBGridGx1->SetReadOnly(true);
    DBGridGx1->SetUseMultiTitle(true);
    NewLabel(this, TabSheet2, "以上是要导入的数据，请检查是否有误！", 12, 362, 600);

    // 对应字段
    TabSheet3 = AddPage("TabSheet3", "对应字段");
    DBGridGx2 = NewGrid(this, TabSheet3, "DBGridGx2", dsTable2);
    DBGridGx2->SetBounds(12, 12, 420, 360);
    // The order of the two columns matters: ChooseSheet reaches them by index, 0 for this one and
    // 1 for the Excel column that gets the pick list.
    TColumnGx* source = DBGridGx2->Columns()->AddColumn();
    source->SetFieldName("F_fieldName");
    source->Title()->SetCaption("源字段名");
    source->Title()->SetAlignment(taCenter);
    source->SetWidth(150);
    source->SetReadOnly(true);
    TColumnGx* excel = DBGridGx2->Columns()->AddColumn();
    excel->SetFieldName("F_Field");
    excel->Title()->SetCaption("对应的Excel字段");
    excel->Title()->SetAlignment(taCenter);
    excel->SetWidth(200);
    auto* note = new TLabel(this);
    note->SetParent(TabSheet3);
    note->SetBounds(444, 12, 184, 120);
    note->SetWordWrap(true);
    note->SetCaption("请为每个源字段选择对应的Excel字段；没有对应Excel字段的源字段，请清空它的Excel字段。");

    // 结果预览
    TabSheet4 = AddPage("TabSheet4", "结果预览");
    DBGridGx3 = NewGrid(this, TabSheet4, "DBGridGx3", dsTable3);
    DBGridGx3->SetBounds(12, 12, 616, 330);
    // Multi-selection is what fills SelectedRows, which both menu commands read; the indicator
    // column is where rows are marked.
    DBGridGx3->SetOptions(DBGridGx3->Options() | dgEditing | dgIndicator | dgMultiSelect);
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    miBatchEdit = new TMenuItem(this);
    miBatchEdit->SetName("miBatchEdit");
    miBatchEdit->SetCaption("批量修改当前所选列");
    miBatchEdit->OnClick = [this](TObject*) { BatchEditClick(); };
    PopupMenu1->Items()->Add(miBatchEdit);
    miDeleteRows = new TMenuItem(this);
    miDeleteRows->SetName("miDeleteRows");
    miDeleteRows->SetCaption("删除当前指定所选行");
    miDeleteRows->OnClick = [this](TObject*) { DeleteRowsClick(); };
    PopupMenu1->Items()->Add(miDeleteRows);
    DBGridGx3->SetPopupMenu(PopupMenu1);
    auto* previewNote = new TLabel(this);
    previewNote->SetParent(TabSheet4);
    previewNote->SetBounds(12, 348, 616, 36);
    previewNote->SetWordWrap(true);
    previewNote->SetCaption("以上数据还没有导入数据库，可以直接修改；导入前请删除空行（按住Ctrl或Shift点击左侧的固定列选择多行）。");

    // All four pages fill the same area, so the other three have to be hidden before the window is
    // first seen.
    ShowPage(TabSheet1);
    DoCreate();
    // The window's connection is closed when the window is created.
    ADOcnn->Close();
}

TfrmExcelImport::~TfrmExcelImport() = default;

TPanel* TfrmExcelImport::AddPage(const String& name, const String& caption) {
    auto* page = new TPanel(this);
    page->SetName(name);
    page->SetParent(this);
    page->SetAlign(alClient);
    page->SetBevelOuter(bvNone);
    page->SetCaption("");
    page->SetHint(caption);
    return page;
}

// Pages are told apart by pointer; showing one hides the other three in the same pass.
void TfrmExcelImport::ShowPage(TPanel* page) {
    for (TPanel* each : {TabSheet1, TabSheet2, TabSheet3, TabSheet4})
        if (each) each->SetVisible(each == page);
}

// Each showing starts again at step 0. The page is set up before the inherited call, so whatever
// that runs already finds the first page.
void TfrmExcelImport::DoShow() {
    FStep = 0;
    WizardStep();
    TForm::DoShow();
}

// The step is raised before its work is tried. With no file chosen, for example, FStep goes 0 to 1
// and WizardStep sets it back to 0.
void TfrmExcelImport::NextClick() {
    ++FStep;
    WizardStep();
}

// Going back runs the earlier step's work again and does not just show its page: from 3 to 2
// reloads the map, and from 2 to 1 reopens the workbook and selects its first sheet.
void TfrmExcelImport::PriorClick() {
    if (FStep > 0) --FStep;
    WizardStep();
}

void TfrmExcelImport::WizardStep() {
    switch (FStep) {
    case 0:
        ShowPage(TabSheet1);
        btnPrior->SetEnabled(false);
        btnNext->SetEnabled(true);
        btnNext->SetCaption("下一步");
        break;
    case 1:
        if (!OpenWorkbook(Trim(edtXlsFileName->Text()))) {
            // An empty FUnreadable after a failed open means that no file name was given;
            // otherwise it holds the text to show.
            if (FUnreadable.empty())
                ShowMess(MsgImportNoWorkbook, 0);
            else
                ShowMess(FUnreadable, 3);
            // Back to 0, so that the next press of "下一步" tries step 1 again instead of moving past
            // it.
            FStep = 0;
            return;
        }
        ShowPage(TabSheet2);
        btnPrior->SetEnabled(true);
        btnNext->SetCaption("下一步");
        break;
    case 2:
        ShowPage(TabSheet3);
        // The stored map each time: changes made to it earlier in the wizard are dropped.
        dmData->OpenSQL("select * from cfg_import where (F_tablename = '" + AnsiReplaceStr(FTarget, "'", "''") +
                            "')and(F_iFlag = 1) ",
                        QryTable2);
        // This step can be entered more than once, so the columns of the earlier visit must go or
        // they would be doubled.
        DBGridGx3->Columns()->Clear();
        if (QryTable2->Active()) {
            // S_Field is the field's name in the target table, which binds the preview column;
            // F_FieldName is the title the user reads.
            TField* field = QryTable2->FieldByName("S_Field");
            TField* title = QryTable2->FieldByName("F_FieldName");
            for (QryTable2->First(); !QryTable2->Eof(); QryTable2->Next()) {
                TColumnGx* column = DBGridGx3->Columns()->AddColumn();
                column->SetFieldName(field->AsString());
                column->Title()->SetCaption(title->AsString());
                column->Title()->SetAlignment(taCenter);
                column->SetWidth(75);
                column->SetVisible(true);
                column->SetReadOnly(false);
                column->SetAlignment(taLeftJustify);
            }
            // The loop left the map past its last row; the map grid should start at the top.
            QryTable2->First();
        }
        btnPrior->SetEnabled(true);
        btnNext->SetCaption("下一步");
        break;
    case 3:
        ShowPage(TabSheet4);
        btnNext->SetCaption("完成");
        // The preview is rebuilt on each entry from "上一步" and "下一步", so edits and deletions made
        // in it earlier are lost. A failed import does not come through here, and its edits stay.
        BuildPreview();
        btnPrior->SetEnabled(true);
        break;
    case 4:
        // FWritten is above zero here only after a commit, because ImportRows sets it to 0 at the
        // start and again on failure. That leaves three outcomes: true with 0 rows (nothing to
        // write), above 0 (done), and false with 0 (failed, already reported).
        if (ImportRows() && FWritten == 0) {
            // Nothing to write is no success: the preview stays, to go back from.
            ShowMess(ImportNothingText(FLeftOut), 3);
            FStep = 3;
        } else if (FWritten > 0) {
            ShowMess(ImportDoneText(FWritten, FBlank, FLeftOut), FLeftOut.Any() ? 2 : 0);
            SetModalResult(mrOk);
            Close();
        } else {
            // The preview stays with its rows: "完成" tries again, "上一步" goes to the map.
            FStep = 3;
        }
        break;
    default:
        break;
    }
}

// Leaves either an open connection with a filled sheet list, or a closed one with an empty list.
// An empty name and a missing file return before the current workbook is touched.
bool TfrmExcelImport::OpenWorkbook(const String& file) {
    FUnreadable.clear();
    if (file.empty()) return false;
    if (!FileExists(file)) {
        FUnreadable = UnreadableWorkbookText(file, TWorkbookProblem::NotFound);
        return false;
    }
    // The query uses the connection, so it is closed first; the connection has to be closed before
    // its connection string changes.
    QryTable1->Close();
    ADOcnn->Close();
    ADOcnn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0; Data Source=" + file + "; " +
                               "Extended Properties=Excel 8.0; " + "Persist Security Info=False");
    try {
        ADOcnn->Open();
        ADOcnn->GetTableNames(cbbSheet->Items());
    } catch (const EWorkbookNotReadable& error) {
        // The reader's own exception carries the exact problem, so it has to be caught before the
        // general handler, which can only report the file as damaged.
        FUnreadable = UnreadableWorkbookText(file, error.Problem);
    } catch (const Exception&) {
        FUnreadable = UnreadableWorkbookText(file, TWorkbookProblem::Damaged);
    }
    // A workbook that opens but lists no sheets is treated as unreadable too, since the next page
    // would have nothing to choose.
    if (FUnreadable.empty() && cbbSheet->Items()->Count() == 0)
        FUnreadable = "不能读取所选的Excel文件：" + file + "\n工作簿中没有工作表。";
    // The shared exit for failures after the connection was tried: whatever was opened is closed,
    // and names of sheets that cannot be loaded are not left in the list.
    if (!FUnreadable.empty()) {
        ADOcnn->Close();
        cbbSheet->Items()->Clear();
        return false;
    }
    cbbSheet->SetItemIndex(0);
    // Called directly, so that loading the first sheet does not depend on the combo box raising
    // OnChange for a change made in code.
    ChooseSheet(cbbSheet->Items()->Strings(0));
    // True means the workbook opened. If the first sheet failed to load, ChooseSheet has already
    // said so, and the user can pick another sheet on the page.
    return true;
}

void TfrmExcelImport::ChooseSheet(const String& sheet) {
    QryTable1->Close();
    // The brackets are needed because the Jet provider lists worksheets with a trailing dollar
    // sign, as in [Sheet1$], and names may contain spaces.
    QryTable1->SQL()->SetText("select * from [" + sheet + "] ");
    try {
        QryTable1->Open();
    } catch (const Exception& error) {
        QryTable1->Close();
        TellFailure(OpenFailure, error);
        return;
    }
    // The sheet grid laid out once for all its widths, not once per column.
    DBGridGx1->BeginLayout();
    // EndLayout must match BeginLayout even when setting a width throws, or the grid would stay
    // with its layout suspended.
    try {
        for (int i = 0; i < DBGridGx1->Columns()->Count(); ++i)
            DBGridGx1->Columns()->ColumnAt(i)->SetWidth(75);
    } catch (...) {
        DBGridGx1->EndLayout();
        throw;
    }
    DBGridGx1->EndLayout();
    TColumnGx* excel = DBGridGx2->Columns()->ColumnAt(1);
    excel->PickList()->Clear();
    // The list offers the sheet's field names exactly, because the chosen text is stored in
    // F_Field and BuildPreview looks the column up by that name.
    for (int i = 0; i < QryTable1->FieldCount(); ++i)
        excel->PickList()->Add(QryTable1->Fields()[i]->FieldName());
    DBGridGx2->Columns()->ColumnAt(0)->SetReadOnly(true);
}

// Appends one preview row per sheet row, converting each mapped cell through its text. It stops at
// the first cell that does not fit: rows posted before it stay, while that row and those after it
// are left out and recorded in FLeftOut. With no sheet rows or no map, the preview stays empty.
void TfrmExcelImport::BuildPreview() {
    const TCursor cursor = Screen()->Cursor();
    Screen()->SetCursor(crHourGlass);
    // At least 1, so the bar has a range even for an inactive or empty sheet: 0 records give
    // max(-1, 1) = 1.
    ProgressBar1->SetMax(std::max(QryTable1->Active() ? QryTable1->RecordCount() - 1 : 0, 1));
    ProgressBar1->SetPosition(1);
    ProgressBar1->SetVisible(true);
    // Runs on each way out, including the early returns and exceptions, so neither the bar nor the
    // hourglass is left behind.
    TScopeExit restore([this, cursor] {
        ProgressBar1->SetVisible(false);
        Screen()->SetCursor(cursor);
    });
    // Cleared before the early returns; otherwise the rows left out by an earlier preview would be
    // reported in the next import's verdict.
    FLeftOut = TImportLeftOut();
    // A condition that is never true fetches the target's fields without its rows, giving an empty
    // record set of the right shape.
    if (!dmData->OpenSQL("select * from " + FTarget + " where (1<>1)", QryTable3)) return;
    if (!QryTable1->Active() || QryTable1->IsEmpty() || !QryTable2->Active() || QryTable2->IsEmpty()) return;

    // The map rows that name a column: the preview field, the sheet's column and its title.
    struct TMapped {
        TField* Target;
        TField* Source;
        String Column;
    };
    // Fields are looked up once here and not for each cell; the pointers hold because none of the
    // three queries is reopened before the loop ends.
    std::vector<TMapped> mapped;
    {
        TField* sField = QryTable2->FieldByName("S_Field");
        TField* fField = QryTable2->FieldByName("F_Field");
        for (QryTable2->First(); !QryTable2->Eof(); QryTable2->Next()) {
            const String column = fField->AsString();
            // A row with an empty F_Field is one the user left without an Excel column; its target
            // field stays empty in the preview.
            if (column.empty()) continue;
            // A column or field that is not found is kept as a null pointer rather than skipped,
            // so the first data row stops the preview and names it.
            mapped.push_back({QryTable3->FindField(sField->AsString()), QryTable1->FindField(column), column});
        }
        QryTable2->First();
    }
    // Without this the grids would follow each move and each appended row.
    QryTable1->DisableControls();
    QryTable3->DisableControls();
    TScopeExit enable([this] {
        QryTable1->EnableControls();
        QryTable3->EnableControls();
    });
    // The bar's fill grows a pixel at most every `stride` rows: it is moved no more often.
    const int stride = std::max(1, ProgressBar1->Max() / std::max(1, ProgressBar1->Width()));
    // A new row's fields are empty, unless a handler of the new row fills them: until a cell of
    // the row gives a field a value, there is nothing to clear in it.
    const bool newRowsEmpty = !QryTable3->OnNewRecord && !QryTable3->AfterInsert;
    // Matters when two map rows name the same target. If the first gives it "12" and the second's
    // cell is empty, the field must be cleared again, so the later map row wins.
    std::vector<const TField*> given; // the fields given a value in this row
    int row = 0;
    for (QryTable1->First(); !QryTable1->Eof(); QryTable1->Next()) {
        ++row;
        QryTable3->Append();
        given.clear();
        for (const TMapped& map : mapped) {
            String text, reason;
            if (!map.Source) {
                reason = ImportReasonNoColumn;
            } else if (!map.Target) {
                reason = ImportReasonNoField;
            } else if (map.Source->IsNull()) {
                // Clearing an empty field again would only store the same Null.
                const bool mayHold =
                    !newRowsEmpty || std::find(given.begin(), given.end(), map.Target) != given.end();
                // When new rows start empty and no earlier cell set the field, mayHold is false
                // and the field is not even read.
                if (mayHold && !map.Target->IsNull()) map.Target->Clear();
                continue;
            } else {
                text = map.Source->AsString();
                if (TooLongFor(*map.Target, text)) {
                    reason = ImportReasonTooLong(map.Target->Size());
                } else {
                    try {
                        map.Target->SetAsString(text);
                        // Recorded only after the assignment succeeded; a refused text leads to
                        // StopPreview, which cancels the row.
                        given.push_back(map.Target);
                        continue;
                    } catch (const Exception&) {
                        reason = RefusalReason(*map.Target);
                    }
                }
            }
            // The title is the workbook's first row: the data row counted from 1 is its row + 1.
            StopPreview(row + 1, map.Column, text, reason);
            // Leaves the whole build, not just this row; the scope guards bring back the controls,
            // the bar and the cursor.
            return;
        }
        // With no mapped column the appended row could only be blank, so it is dropped and the
        // preview ends up empty.
        if (mapped.empty())
            QryTable3->Cancel();
        else
            QryTable3->Post();
        // With 3000 records the maximum is 2999, and a bar 300 wide gives a stride of 2999 / 300 =
        // 9, so the bar moves at rows 9, 18, 27 and so on.
        if (row % stride == 0) ProgressBar1->SetPosition(row);
    }
    QryTable3->First();
}

// Expects QryTable3 to be on the appended, unposted row, which is cancelled here. The row number
// is the workbook's, with the title as row 1.
void TfrmExcelImport::StopPreview(int row, const String& column, const String& value, const String& reason) {
    QryTable3->Cancel();
    FLeftOut.Row = row;
    // The record count leaves out the title row, hence the + 1. If the fifth of 10 records fails,
    // Row is 6 and LastRow is 11: six rows left out. The max keeps the range valid if the count
    // comes out lower than the row reached.
    FLeftOut.LastRow = std::max(row, QryTable1->RecordCount() + 1);
    FLeftOut.Column = column;
    FLeftOut.Value = value;
    FLeftOut.Reason = reason;
    ShowMess(ImportPreviewStoppedText(FLeftOut), 3);
    QryTable3->First();
}

// The unique_ptr frees the dialog on return instead of leaving it to the form that owns it.
// Confirming an empty box looks the same as cancelling, so BatchEditClick cannot be used to empty
// a column.
String TfrmExcelImport::EditValue() {
    auto dialog = std::make_unique<TDLGeditCurList>(this);
    if (dialog->ShowModal() != mrOk) return String();
    return dialog->edtCurValue->Text();
}

String TfrmExcelImport::FieldTitle(const String& fieldName) const {
    for (int i = 0; i < DBGridGx3->Columns()->Count(); ++i) {
        TColumnGx* column = DBGridGx3->Columns()->ColumnAt(i);
        // Compared without case, because the names in the map need not match the case of the
        // database's field names. Fields without a preview column fall through to their own name.
        if (SameText(column->FieldName(), fieldName)) return column->Title()->Caption();
    }
    return fieldName;
}

// Writes one value into the current column of each marked row. Rows are posted one at a time, so a
// refusal stops the run but keeps the earlier ones: of three marked rows with the second failing,
// the first is changed, the second restored and the third untouched.
void TfrmExcelImport::BatchEditClick() {
    TBookmarkListGx* marked = DBGridGx3->SelectedRows();
    if (!QryTable3->Active() || marked->BookmarkCount() == 0) {
        ShowMess(MsgImportSelectRows, 0);
        return;
    }
    TField* field = DBGridGx3->SelectedField();
    if (!field) return;
    const String value = EditValue();
    if (value.empty()) return;
    // A cell still being edited is posted before the dataset moves to the marked rows.
    if (QryTable3->State() == dsEdit || QryTable3->State() == dsInsert) QryTable3->Post();
    // Copied first, so the loop does not read the grid's live selection while it moves the
    // dataset.
    std::vector<TBookmark> rows;
    for (int i = 0; i < marked->BookmarkCount(); ++i)
        rows.push_back(marked->BookmarkAt(i));
    for (const TBookmark& row : rows) {
        QryTable3->GotoBookmark(row);
        QryTable3->Edit();
        try {
            // Thrown only to share the handler below, which cancels the edit and shows its own
            // message; this text is not shown.
            if (TooLongFor(*field, value)) throw EDatabaseError("too long");
            field->SetAsString(value);
            QryTable3->Post();
        } catch (const Exception&) {
            QryTable3->Cancel();
            ShowMess(ImportFieldFailed(FieldTitle(field->FieldName())), 3);
            return;
        }
    }
}

// Marked rows take precedence; with none marked, the current row is meant, and an empty preview
// then deletes nothing. Only the preview changes, so a deleted row is simply not imported.
void TfrmExcelImport::DeleteRowsClick() {
    if (!QryTable3->Active()) return;
    TBookmarkListGx* marked = DBGridGx3->SelectedRows();
    if (marked->BookmarkCount() == 0) {
        if (ShowMess(MsgImportDeleteRow, 1) == 1 && !QryTable3->IsEmpty()) QryTable3->Delete();
        return;
    }
    if (ShowMess(MsgImportDeleteRows, 1) != 2) marked->DeleteMarkedRecords();
}

void TfrmExcelImport::OpenSampleClick() {
    const String sample = edtSample->Text();
    if (sample.empty() || !FileExists(sample)) {
        ShowMess(MsgImportNoSample, 0);
        return;
    }
    ShellOpenOrTell(sample);
}

// Cancelling the dialog keeps the name already typed. The file itself is not opened until step 1.
void TfrmExcelImport::OpenFileClick() {
    if (OpenDialog1->Execute()) edtXlsFileName->SetText(OpenDialog1->FileName());
}

// Writes the preview to FTarget in one transaction and reports its own failures, except when there
// is no open preview or no field to write. On success FWritten may still be 0, when each row was
// blank, and the caller has to tell that apart.
bool TfrmExcelImport::ImportRows() {
    FWritten = 0;
    FBlank = 0;
    if (!QryTable3->Active()) return false;
    // A cell still being edited would not be part of the stored row, so it is posted first; if
    // that fails, nothing has been started yet.
    if (QryTable3->State() == dsEdit || QryTable3->State() == dsInsert) {
        try {
            QryTable3->Post();
        } catch (const Exception& error) {
            TellFailure(ImportFailure, error);
            return false;
        }
    }
    const bool houses = SameText(FTarget, HouseTarget);
    // The fields the preview shows (one per map row): a row with all of them empty is skipped.
    std::vector<TField*> shown;
    // A column whose name matches no field of the preview has no Field and cannot make a row count
    // as filled.
    for (int i = 0; i < DBGridGx3->Columns()->Count(); ++i)
        if (TField* field = DBGridGx3->Columns()->ColumnAt(i)->Field()) shown.push_back(field);
    std::vector<TField*> written;
    std::vector<String> columns;
    for (int i = 0; i < QryTable3->FieldCount(); ++i) {
        TField* field = QryTable3->Fields()[i];
        // The database numbers these itself. All other fields are written, including those no
        // Excel column was mapped to, which then get the empty values chosen below.
        if (field->DataType() == ftAutoInc) continue;
        columns.push_back(field->FieldName());
        written.push_back(field);
    }
    if (written.empty()) return false;

    TADOConnection* cnn = dmData->ADOcnn();
    // The user's row, returned to if an exception ends the import. An empty preview has no row to
    // mark, hence the empty bookmark.
    const TBookmark current = QryTable3->IsEmpty() ? TBookmark() : QryTable3->GetBookmark();
    QryTable3->DisableControls();
    TScopeExit enable([this] { QryTable3->EnableControls(); });
    TBookmark failedRow;
    // Filled by the first row that fails a length or house check. It is declared outside the try
    // because its message is shown after the rollback.
    TImportRefusal refusal{String(), 0};
    try {
        // The rows are written many a statement, in their order.
        TADORowsInsert insert(cnn, FTarget, columns);
        // Taken at once for writing: the checks see the table as the rows will meet it.
        cnn->BeginTrans();
        // Stays null for other targets, which skips the house checks. One checker serves the whole
        // loop, so it meets the rows in the order they are written.
        std::unique_ptr<THouseBatchCheck> check;
        TField* estateField = nullptr;
        TField* buildingField = nullptr;
        TField* codeField = nullptr;
        if (houses) {
            check = std::make_unique<THouseBatchCheck>();
            estateField = QryTable3->FieldByName("F_XQname");
            buildingField = QryTable3->FieldByName("F_LDcode");
            codeField = QryTable3->FieldByName("F_code");
        }
        // The values of a row as they are written, in the order of the statement's parameters.
        std::vector<Variant> values(written.size());
        for (QryTable3->First(); !QryTable3->Eof(); QryTable3->Next()) {
            // Blanks are judged by the shown fields only, and spaces count as empty: a row holding
            // just "  " is skipped, even if a field without a column has a value.
            bool blank = true;
            for (TField* field : shown)
                if (!field->IsNull() && !Trim(field->AsString()).empty()) {
                    blank = false;
                    break;
                }
            if (blank) {
                ++FBlank;
                continue;
            }
            // Marked before the row's values are built, so whichever check refuses the row, this
            // is the one to return to.
            failedRow = QryTable3->GetBookmark();
            for (size_t i = 0; i < written.size(); ++i) {
                TField* field = written[i];
                const bool null = field->IsNull();
                if (IsText(field->DataType())) {
                    // An empty text field is written as an empty text (what its text reads).
                    if (null) {
                        values[i] = String();
                        continue;
                    }
                    // Memos have no length limit, so they leave before the length check.
                    if (field->DataType() == ftMemo) {
                        values[i] = TypedMemo(field->AsString());
                        continue;
                    }
                    String text = TypedText(field->AsString());
                    // Checked again although the preview did so, because cells can be edited by
                    // hand since then and the text measured here is the one TypedText returned.
                    if (TooLongFor(*field, text)) {
                        refusal = {ImportFieldFailed(FieldTitle(field->FieldName())), 3};
                        // Leaves only the loop over fields; the refusal is acted on below, where
                        // the row is not added.
                        break;
                    }
                    values[i] = std::move(text);
                } else if (null && IsNumber(field->DataType())) {
                    // An empty number is written as zero, in currency form for the two decimal
                    // types so that the parameter keeps a matching type.
                    values[i] = field->DataType() == ftBCD || field->DataType() == ftCurrency ? Variant(Currency())
                                                                                             : Variant(0);
                } else if (null && field->DataType() == ftBoolean) {
                    values[i] = false;
                } else {
                    // Values that are present go in unchanged, and so does the Null of the
                    // remaining types: an empty date stays Null.
                    values[i] = field->Value();
                }
            }
            // A row already refused for its length is not checked further, so its first failure is
            // the one reported.
            if (refusal.Message.empty() && check) {
                // The checks get the texts through TypedText, as the insert does, so they judge
                // the values that will be stored.
                const THouseRefusal checked = check->CheckAndHold(TypedText(estateField->AsString()),
                                                                  TypedText(buildingField->AsString()),
                                                                  TypedText(codeField->AsString()));
                if (!checked.Passed()) refusal = {checked.Message, checked.Kind};
            }
            if (!refusal.Message.empty()) {
                // The rows before it are written first: a write that fails among them is what
                // the import meets first.
                insert.Flush();
                break;
            }
            insert.Add(values);
            // Counts rows handed over, not yet stored: the insert groups them, and the number is
            // final only after the commit.
            ++FWritten;
        }
        // Sends the rows still waiting in the last, possibly partial group; without it they would
        // be missing from the commit.
        insert.Flush();
        if (!refusal.Message.empty()) {
            cnn->RollbackTrans();
        } else {
            cnn->CommitTrans();
            return true;
        }
    } catch (const Exception& error) {
        // The exception may come before the transaction has begun, for instance while the insert
        // is being prepared, and then there is nothing to roll back.
        if (cnn->InTransaction()) cnn->RollbackTrans();
        if (!current.empty()) QryTable3->GotoBookmark(current);
        FWritten = 0;
        TellFailure(ImportFailure, error);
        return false;
    }
    // The rollback undid the rows counted so far; WizardStep would take a number above zero for
    // success.
    FWritten = 0;
    // The row that failed becomes current.
    QryTable3->GotoBookmark(failedRow);
    ShowMess(refusal.Message, refusal.Kind);
    return false;
}

// The target and the sample path are set before ShowModal, because the wizard needs them as soon
// as the user starts working. The form is destroyed on return even when it has an owner.
void RunImport(const String& target, TComponent* owner) {
    auto form = std::make_unique<TfrmExcelImport>(owner);
    form->SetTarget(target);
    form->edtSample->SetText(IncludeTrailingPathDelimiter(ProgramFolder()) + ImportSampleName);
    form->ShowModal();
}

void RegisterImportWindow() {
    // The handler creates a new wizard on each call, owned by the main window passed to it, so
    // nothing carries over from one import to the next.
    RegisterActionWindow(107, [](TFrmMain* main) { RunImport(HouseTarget, main); });
}
