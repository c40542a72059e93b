/*
 * Lets the user set where and when backups are made, start a backup, or put a backup file over the
 * live database. Opening the window fills the folder from SysInfo and the schedule from the
 * program's current mode; confirming stores the folder in the database first and the schedule in
 * the settings file after it. A restore passes the access code, the file dialog and a confirmation
 * before Restore checks the file and replaces the database. It works on the data module's shared
 * connection, which is closed on the way and afterwards either reopened or given up with the
 * program.
 */
#include "app/core/uFrmDataBack.h"

#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/core/DataBackup.h"
#include "app/core/DataDm.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"
#include "app/core/uDlgSelectPath.h"
#include "app/core/uFrmMain.h"
#include "app/core/uFrmSysInfoGl.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "gui/Dialogs.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

namespace {

// The fixed size sets the row's spacing: from 12, a width of 80 plus a gap of 8 puts the next
// button at 100, and the last, at 348, ends at 428, level with the group boxes.
TButton* NewDataBackButton(TForm* form, const char* name, const String& caption, int left, int top) {
    TButton* button = new TButton(form);
    button->SetName(name);
    button->SetParent(form);
    button->SetBounds(left, top, 80, 26);
    button->SetCaption(caption);
    return button;
}

} // namespace

TFrmDataBack::TFrmDataBack(TComponent* AOwner) : TForm(AOwner) {
    SetName("FrmDataBack");
    SetCaption(DataBackCaption);
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poOwnerFormCenter);
    SetClientWidth(440);
    SetClientHeight(292);

    gbPath = new TGroupBox(this);
    gbPath->SetName("gbPath");
    gbPath->SetParent(this);
    gbPath->SetBounds(12, 8, 416, 92);
    gbPath->SetCaption("备份路径");
    edtBackPath = new TEdit(this);
    edtBackPath->SetName("edtBackPath");
    edtBackPath->SetParent(gbPath);
    edtBackPath->SetBounds(12, 26, 352, 24);
    btnSelectPath = new TButton(this);
    btnSelectPath->SetName("btnSelectPath");
    btnSelectPath->SetParent(gbPath);
    btnSelectPath->SetBounds(370, 25, 34, 26);
    btnSelectPath->SetCaption("...");
    btnSelectPath->SetHint("选择备份路径");
    btnSelectPath->OnClick = [this](TObject*) { btnSelectPathClick(); };
    lblNote = new TLabel(this);
    lblNote->SetName("lblNote");
    lblNote->SetParent(gbPath);
    lblNote->SetBounds(12, 60, 392, 20);
    lblNote->Font()->SetColor(clRed);
    lblNote->SetCaption("注意：路径指的是数据库所在机器上的目录");

    rgAutoBackup = new TRadioGroup(this);
    rgAutoBackup->SetName("rgAutoBackup");
    rgAutoBackup->SetParent(this);
    rgAutoBackup->SetBounds(12, 108, 416, 128);
    rgAutoBackup->SetCaption("自动备份");
    // The position of an item is the value stored as ibak, so the order must not change: index 2
    // is the Monday backup.
    for (const char* item : {"不备份", "每次系统启动备份", "每周星期一备份", "每月一号备份"})
        rgAutoBackup->Items()->Add(item);

    btnBackup = NewDataBackButton(this, "btnBackup", "备份", 12, 252);
    btnBackup->OnClick = [this](TObject*) { btnBackupClick(); };
    btnRestore = NewDataBackButton(this, "btnRestore", "恢复", 100, 252);
    btnRestore->OnClick = [this](TObject*) { btnRestoreClick(); };
    btnOk = NewDataBackButton(this, "btnOk", "确定", 260, 252);
    btnOk->OnClick = [this](TObject*) { btnOkClick(); };
    btnClose = NewDataBackButton(this, "btnClose", "关闭", 348, 252);
    btnClose->SetModalResult(mrCancel);
    btnClose->SetCancel(true);

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetName("OpenDialog1");
    OpenDialog1->SetFilter(BackupFileFilter);
    DoCreate();
}

void TFrmDataBack::DoShow() {
    edtBackPath->SetText(dmData->GetString("Select F_BakPath from SysInfo"));
    // Modes 0 to 3 pick an item; any other value, such as 7, leaves the group with nothing chosen.
    rgAutoBackup->SetItemIndex(AutoBackupMode >= 0 && AutoBackupMode <= 3 ? AutoBackupMode : -1);
    TForm::DoShow();
}

void TFrmDataBack::btnSelectPathClick() {
    const String current = Trim(edtBackPath->Text());
    const String chosen = SelectFolder(current, this);
    if (chosen != current) edtBackPath->SetText(chosen);
}

void TFrmDataBack::btnBackupClick() {
    BackupDatabase(edtBackPath->Text());
}

void TFrmDataBack::btnOkClick() {
    const String folder = Trim(edtBackPath->Text());
    const TBackupFolderState state = PrepareBackupFolder(folder, false);
    if (state == TBackupFolderState::Declined) edtBackPath->SetFocus();
    // Only an existing folder is saved; in every other state the window stays open with nothing
    // stored.
    if (state != TBackupFolderState::Exists) return;
    // The folder goes in as a parameter: quotes and percent signs are part of it.
    try {
        TADOQuery* query = dmData->QryPub();
        dmData->EnsureConnected();
        query->Close();
        query->SQL()->SetText("update sysInfo set F_bakPath = :path");
        query->Parameters()->ParamByName("path")->SetValue(folder);
        query->ExecSQL();
    } catch (const Exception& error) {
        TellFailure(OperationFailure, error);
        return;
    }
    const int mode = rgAutoBackup->ItemIndex();
    // Without a settings file the schedule still holds for the running program through
    // AutoBackupMode.
    if (IniFile) IniFile->WriteInteger("config", "ibak", mode);
    AutoBackupMode = mode;
    ShowMess(MsgSettingsSaved, 0);
    SetModalResult(mrOk);
}

void TFrmDataBack::btnRestoreClick() {
    String code;
    if (!InputQuery("密码提示", "请输入恢复密码", code)) return;
    if (code != RestoreAccessCode) {
        ShowMess(MsgRestoreCodeWrong, 3);
        return;
    }
    dmData->ADOcnn()->Close();
    btnRestore->SetEnabled(false);
    SetCaption(RestoringCaption);
    // Runs on every way out, including a cancelled dialog and an exception, so the button and
    // caption are put back without repeating it at each return.
    TScopeExit restoreState([this] {
        btnRestore->SetEnabled(true);
        SetCaption(DataBackCaption);
    });
    OpenDialog1->SetFileName("");
    OpenDialog1->SetInitialDir(BackupFolderPath(edtBackPath->Text()));
    if (!OpenDialog1->Execute()) return;
    if (ShowMess(MsgRestoreQuestion, 1) != 1) return;
    Restore(OpenDialog1->FileName());
}

void TFrmDataBack::Restore(const String& file) {
    TADOConnection* connection = dmData->ADOcnn();
    {
        // The guard resets the cursor only when this block ends, after any message box in it; the
        // handlers therefore reset it themselves before they show one.
        Screen()->SetCursor(crHourGlass);
        TScopeExit normalCursor([] { Screen()->SetCursor(crDefault); });
        try {
            // The check comes before anything is replaced, so a failure here leaves the database
            // as it was. Whatever the exception, the user hears that the file is not a valid
            // backup.
            TADOConnection::CheckDatabaseFile(file, connection->DatabasePassword(), DefaultDatabaseTables());
        } catch (const Exception&) {
            Screen()->SetCursor(crDefault);
            ShowMess(MsgRestoreNotBackup, 3);
            return;
        }
        try {
            dmData->RestoreDatabase(file);
            connection->Close();
        } catch (const Exception& error) {
            connection->Close();
            Screen()->SetCursor(crDefault);
            if (DatabaseFailureOf(error) == TDatabaseFailure::InUse) {
                // On a server the stations still connected are named, for the office to find them.
                String stations;
                // Only an error of this type carries station names; for any other the cast gives
                // null, the list stays empty and the message goes out without its heading.
                if (const auto* by = dynamic_cast<const EDatabaseInUseBy*>(&error))
                    for (const TServerStation& s : by->Stations())
                        stations += "\n" + s.Name + " (" + s.Role + ", " +
                                    (s.Address.empty() ? StationOnServerMachine : s.Address) + ")";
                ShowMess(MsgDatabaseInUse +
                             (stations.empty() ? String() : "\n" + MsgStationsOnDatabase + stations),
                         2);
                ShowMess(MsgRestoreFailed, 3);
            } else {
                TellFailure(RestoreFailure, error);
            }
            return;
        }
    }
    // Answer 2 stays in the program and reopens the connection, which also shows whether the
    // restored database can be opened; any other answer ends the program.
    if (ShowMess(MsgRestoreRestart, 1) == 2) {
        try {
            connection->Close();
            connection->Open();
        } catch (const Exception&) {
            ShowMess(MsgRestoreBroken, 3);
        }
        return;
    }
    // The program ends without the exit question; the user starts it again.
    Application()->Terminate();
}

void RegisterDataBackWindow() {
    RegisterActionWindow(104, ModalActionWindow<TFrmDataBack>(1));
    RegisterDataBackup();
}
