/*
 * Edits the company's data kept in SysInfo. One query serves both directions: LoadCompanyInfo
 * fills the controls from it or blanks them, and btnSaveClick reuses it to write them back inside
 * a transaction. Nothing typed reaches the database before "保存". Double-clicks on home page and
 * e-mail hand a checked target to the shell, and the key handlers make Enter walk through the
 * fields.
 */
#include "app/core/uFrmUserInfo.h"

#include "app/core/DataDm.h"
#include "app/core/FormControls.h"
#include "app/core/NotSetDate.h"
#include "app/core/ShellRun.h"
#include "app/core/TypedInput.h"
#include "app/core/Vardessa.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "gui/ComCtrls.h"
#include "gui/Input.h"
#include "gui/StdCtrls.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

// A plain filter ahead of the mail link, not a full address check. Only ASCII letters, digits and
// the characters - . @ _ pass; an empty text fails.
bool IsValidEmail(const String& s) {
    if (s.empty()) return false;
    for (char c : s) {
        const bool ok = c == '-' || c == '.' || c == '@' || c == '_' || (c >= '0' && c <= '9') ||
                        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!ok) return false;
    }
    // The text is split at the first @. Two dots in a row are refused anywhere, on either side of
    // it.
    const size_t at = s.find('@');
    if (at == String::npos || s.find("..") != String::npos) return false;
    const String local = s.substr(0, at), domain = s.substr(at + 1);
    // The minimum of 4 also keeps size() - 2 below from wrapping around, as the sizes are
    // unsigned.
    if (local.empty() || domain.size() < 4) return false;
    const size_t dot = domain.find('.');
    // At least three characters must follow the first dot of the domain. With 5 characters and the
    // dot at index 1 the test is 2 < 3 and passes; with 4 characters and the same dot it is 2 < 2
    // and fails.
    return dot != String::npos && dot + 1 < domain.size() - 2;
}

// Gives the page with a scheme in front, or an empty string when nothing but blanks was typed,
// which the caller takes as "do not open".
String HomePageTarget(const String& text) {
    const String page = Trim(text);
    if (page.empty()) return String();
    const String lower = LowerCase(page);
    if (StartsStr("http://", lower) || StartsStr("https://", lower)) return page;
    return "http://" + page;
}

TFrmUserInfo::TFrmUserInfo(TComponent* AOwner) : TForm(AOwner) {
    SetName("FrmUserInfo");
    SetCaption("公司信息");
    SetBorderStyle(bsDialog);
    // No close box: "关闭" closes the window.
    SetBorderIcons(TBorderIcons{});
    SetPosition(poOwnerFormCenter);
    SetKeyPreview(true);
    SetClientWidth(470);
    SetClientHeight(372);

    QryTable = new TADOQuery(this);
    QryTable->SetName("QryTable");
    QryTable->SetConnection(dmData->ADOcnn());
    // LoadCompanyInfo and btnSaveClick both replace this text, so neither may count on what the
    // query last held.
    QryTable->SQL()->SetText("Select * from SysInfo");

    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetBounds(8, 8, 454, 316);
    tsBasic = new TTabSheet(this);
    tsBasic->SetName("tsBasic");
    tsBasic->SetPageControl(PageControl1);
    tsBasic->SetCaption("基本资料");
    tsProfile = new TTabSheet(this);
    tsProfile->SetName("tsProfile");
    tsProfile->SetPageControl(PageControl1);
    tsProfile->SetCaption("公司简介");
    PageControl1->SetActivePage(tsBasic);

    const int left = 20, width = 330;
    edtname = AddEdit(this, tsBasic, "edtname", "公司名称：", left, 14, width);
    edtaddress = AddEdit(this, tsBasic, "edtaddress", "联系地址：", left, 46, width);
    edtphone = AddEdit(this, tsBasic, "edtphone", "电    话：", left, 78, 130);
    edtfax = AddEdit(this, tsBasic, "edtfax", "传    真：", left, 110, 130);
    edtLinker = AddEdit(this, tsBasic, "edtLinker", "联 系 人：", left, 142, 130);
    edtHomepage = AddEdit(this, tsBasic, "edtHomepage", "公司主页：", left, 174, width);
    edtHomepage->SetCursor(crHandPoint);
    edtHomepage->OnDblClick = [this](TObject*) { HomePageDblClick(); };
    edtEmail = AddEdit(this, tsBasic, "edtEmail", "电子邮箱：", left, 206, width);
    edtEmail->SetCursor(crHandPoint);
    edtEmail->OnDblClick = [this](TObject*) { EmailDblClick(); };
    dtpBuildDate = AddDatePicker(this, tsBasic, "dtpBuildDate", "成立时间：", left, 238, 130);
    // The check box gives the picker a state without a date, for a company whose founding date is
    // unknown.
    dtpBuildDate->SetShowCheckbox(true);

    edtEnroler = AddEdit(this, tsProfile, "edtEnroler", "注册法人：", left, 14, 130);
    ceEnrolprice = AddCurrencyEdit(this, tsProfile, "ceEnrolprice", "注册资金：", left, 46, 130);
    ceEnrolprice->SetDecimalPlaces(4);
    // Two decimals always show, the third and fourth only when needed: 1234.5 appears as ￥1,234.50
    // and 1234.5678 as ￥1,234.5678. The part after the semicolon is for negative amounts.
    ceEnrolprice->SetDisplayFormat("￥,0.00##;-￥,0.00##");
    ceEnrolprice->SetMinValue(-99999999999.9999L);
    ceEnrolprice->SetMaxValue(99999999999.9999L);
    rceEmpNumber = AddCalcEdit(this, tsProfile, "rceEmpNumber", "员 工 数：", left, 78, 130);
    rceEmpNumber->SetDecimalPlaces(0);
    rceEmpNumber->SetMinValue(0);
    rceEmpNumber->SetMaxValue(999999999);
    Mem = AddMemo(this, tsProfile, "Mem", "公司简介：", left, 110, width, 164);

    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetParent(this);
        b->SetBounds(left, 336, 80, 26);
        b->SetCaption(caption);
        return b;
    };
    btnClear = button("btnClear", "重填", 110);
    // "重填" blanks the controls only. The stored row stays until "保存", and "修改" brings its values
    // back, dropping whatever was typed.
    btnClear->OnClick = [this](TObject*) { LoadCompanyInfo(false); };
    btnEdit = button("btnEdit", "修改", 198);
    btnEdit->OnClick = [this](TObject*) { LoadCompanyInfo(true); };
    btnSave = button("btnSave", "保存", 286);
    btnSave->OnClick = [this](TObject*) { btnSaveClick(); };
    btnClose = button("btnClose", "关闭", 374);
    btnClose->SetModalResult(mrCancel);
    btnClose->SetCancel(true); // Esc closes the window, as it does every dialog
    DoCreate();

    // Ties each single-line edit to the column it is saved in, so the list must follow any change
    // of the fields in btnSaveClick. The memo, the date and the two numbers are not part of it.
    LimitToColumns("SysInfo", {{edtname, "F_Name"},
                               {edtaddress, "F_Address"},
                               {edtphone, "F_Phone"},
                               {edtfax, "F_Fax"},
                               {edtLinker, "F_Linker"},
                               {edtHomepage, "F_HomePage"},
                               {edtEmail, "F_Email"},
                               {edtEnroler, "F_Enroler"}});
}

TFrmUserInfo::~TFrmUserInfo() = default;

void TFrmUserInfo::DoShow() {
    // Read at every showing, before the form appears, so entries left unsaved from an earlier
    // showing are replaced.
    LoadCompanyInfo(true);
    TForm::DoShow();
}

// With false the controls are blanked without touching the database; with true they take the
// stored row.
void TFrmUserInfo::LoadCompanyInfo(bool fromDatabase) {
    if (!fromDatabase) {
        for (TEdit* edit :
             {edtname, edtaddress, edtphone, edtfax, edtLinker, edtHomepage, edtEmail, edtEnroler})
            edit->SetText("");
        Mem->SetText("");
        DateToPicker(*dtpBuildDate, NotSetDateText);
        ceEnrolprice->SetValue(0);
        rceEmpNumber->SetValue(0);
        return;
    }
    // When the query cannot be opened, the controls keep what they showed.
    if (!dmData->OpenSQL("Select * from SysInfo", QryTable)) return;
    auto text = [this](const char* field) { return QryTable->FieldByName(field)->AsString(); };
    edtname->SetText(text("F_Name"));
    edtaddress->SetText(text("F_Address"));
    edtphone->SetText(text("F_Phone"));
    edtfax->SetText(text("F_Fax"));
    edtLinker->SetText(text("F_Linker"));
    edtHomepage->SetText(text("F_HomePage"));
    edtEmail->SetText(text("F_Email"));
    edtEnroler->SetText(text("F_Enroler"));
    const TField* built = QryTable->FieldByName("F_buildDate");
    // A null date and a table without a row both reach the picker as an empty text; otherwise the
    // date goes over as text such as 2004-03-09.
    DateToPicker(*dtpBuildDate, built->IsNull() || QryTable->IsEmpty()
                                    ? String()
                                    : FormatDateTime("yyyy-mm-dd", built->AsDateTime()));
    ceEnrolprice->SetValue(QryTable->FieldByName("F_EnrolPrice")->AsCurrency().ToDouble());
    rceEmpNumber->SetValue(QryTable->FieldByName("F_empNumber")->AsFloat());
    Mem->SetText(text("F_Mem"));
}

void TFrmUserInfo::btnSaveClick() {
    TADOConnection* connection = dmData->ADOcnn();
    dmData->EnsureConnected();
    // This list is the only place that names the saved columns; the statements and parameters are
    // all derived from it. A new field needs one more pair here and its line in LoadCompanyInfo.
    // The values are taken from the controls once, so update and insert write the same data.
    const std::vector<std::pair<const char*, Variant>> values = {
        {"F_name", TypedText(edtname->Text())},
        {"F_Address", TypedText(edtaddress->Text())},
        {"F_phone", TypedText(edtphone->Text())},
        {"F_fax", TypedText(edtfax->Text())},
        {"F_HomePage", TypedText(edtHomepage->Text())},
        {"F_linker", TypedText(edtLinker->Text())},
        {"F_buildDate", DateFromPicker(*dtpBuildDate)},
        {"F_email", TypedText(edtEmail->Text())},
        {"F_enroler", TypedText(edtEnroler->Text())},
        {"F_enrolPrice", MoneyOf(ceEnrolprice)},
        {"F_empNumber", static_cast<double>(rceEmpNumber->Value())},
        {"F_Mem", TypedText(Mem->Text())},
    };
    // Three texts grow side by side. After the first two pairs update is "F_name =
    // :F_name,F_Address = :F_Address", columns is "F_name,F_Address" and params is
    // ":F_name,:F_Address". The tests for empty put the comma before every field but the first.
    String update, columns, params;
    for (const auto& [field, value] : values) {
        (void)value;
        update += String(update.empty() ? "" : ",") + field + " = :" + field;
        columns += String(columns.empty() ? "" : ",") + field;
        params += String(params.empty() ? ":" : ",:") + field;
    }
    // Closes the query, sets the statement and binds all values anew, since a new text brings its
    // own parameters. The result is the number of rows affected, which decides below whether an
    // insert is needed.
    auto run = [&](const String& sql) {
        QryTable->Close();
        QryTable->SQL()->SetText(sql);
        for (const auto& [field, value] : values)
            QryTable->Parameters()->ParamByName(field)->SetValue(value);
        return QryTable->ExecSQL();
    };
    // The one settings row: every row is updated; a table without its row gets it now, so what
    // was typed is not lost behind a success message.
    connection->BeginTrans();
    try {
        // An update that meets no row returns 0, and only then is the row inserted. Both run in
        // one transaction, so a failed insert leaves nothing behind.
        if (run("Update SysInfo Set " + update + " ") == 0)
            run("Insert into SysInfo(" + columns + ") Values(" + params + ")");
        connection->CommitTrans();
    } catch (...) {
        // Whatever fails, the transaction is undone and the query closed before the error goes on
        // to the caller; the success message is then not reached and the typed values stay in the
        // controls.
        connection->RollbackTrans();
        QryTable->Close();
        throw;
    }
    QryTable->Close();
    ShowMess(MsgCompanySaved, 0);
}

void TFrmUserInfo::HomePageDblClick() {
    const String target = HomePageTarget(edtHomepage->Text());
    if (!target.empty()) ShellOpenOrTell(target);
}

void TFrmUserInfo::EmailDblClick() {
    const String address = Trim(edtEmail->Text());
    // An address that fails the check is ignored without a message, as is an empty home page
    // above.
    if (IsValidEmail(address)) ShellOpenOrTell("mailto:" + address + "?subject");
}

void TFrmUserInfo::KeyDown(Word& Key, TShiftState Shift) {
    // Enter moves to the next control, except with Ctrl or inside a memo, where it must remain a
    // line break. Without an active control the cast yields null, which counts as "not a memo".
    // The key is set to 0 so that the control does not handle it as well.
    if (Key == VK_RETURN && !Shift.Contains(ssCtrl) && !dynamic_cast<TCustomMemo*>(ActiveControl())) {
        Key = 0;
        SelectNext(ActiveControl(), true, true);
        return;
    }
    TForm::KeyDown(Key, Shift);
}

void TFrmUserInfo::KeyPress(char16_t& Key) {
    // The same key press arrives again as a character; outside a memo it is dropped here, because
    // clearing the key code in KeyDown does not cover it.
    if (Key == u'\r' && !dynamic_cast<TCustomMemo*>(ActiveControl())) Key = 0;
    TForm::KeyPress(Key);
}
