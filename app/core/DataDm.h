// The data module: the one database connection ADOcnn, the shared queries QryPub and QryTemp,
// and the operations every window runs its statements through.
//
// The guarded operations (RunSQL, OpenSQL, DeleteByID, GetString, GetFloat, GetInteger,
// FillCombo) catch every error, show their message (AppErrors.h: TellFailure, which tells the
// database server's going away once an action of the user) and return false, empty text or 0;
// NextCode and NewDatedCode let errors reach the caller; WriteLog ignores its own errors. Each
// operation closes its shared query first; NextCode and NewDatedCode close QryTemp and read the
// highest code off the connection. When compaction or restore closed the connection, the
// next operation opens it again with the same connection string; a connection the database server
// ended (a restart, a stop) the engine opens again by itself at the next statement.
#pragma once

#include "app/core/AppErrors.h"
#include "app/core/ServerDatabase.h"
#include "classes/Component.h"
#include "rtl/Types.h"

#include <functional>
#include <memory>

class TADOConnection;
class TADOQuery;
class TDataSet;
class TDateTimePicker;
class TDBGridGx;
class TPrintDBGridGx;
class TStrings;
class TvrDBDataset;
class TvrXMLExport;
class TvrDesigner;
class TvrCSVExport;
class TvrDBFExport;
class TvrHTMLExport;
class TvrBMPExport;
class TvrJPEGExport;
class TvrGIFExport;
class TvrDotMatrixExport;
class TvrTXTExport;
class TvrSimpleTextExport;
class TvrRTFExport;
class TvrReport;

inline const String MsgFolderNotWritable = "数据库文件夹不可写";
inline const String MsgNotValidDatabase = "不是有效的数据库文件";
inline const String MsgDatabaseNotOpened = "数据库文件暂时不能打开";
inline const String MsgRetryQuestion = "是否重试？";
inline const String MsgDatabaseReadOnly =
    "数据库文件是只读的，只能查看数据，不能保存任何修改！请检查数据库文件的权限...";
inline const String MsgDatabaseDamaged = "数据库文件已损坏，部分数据可能不能读取或保存，请尽快用备份恢复或联系技术人员处理...";
inline const String MsgNoDatabaseInFolder = "文件夹中没有数据库文件 wuyegl.mdb";
// The database server of config.ini's `server` (AppConfig.h).
inline const String MsgServerNotReached = "数据库服务器连接不上，请检查网络和数据库服务器！";
inline const String MsgServerRefused = "数据库服务器拒绝了登录，请检查 config.ini 中的 server 和 .pgpass 中的用户与密码！";
inline const String MsgServerNoDatabase =
    "数据库服务器上没有 config.ini 中 server 指定的数据库，请检查 server 中的 dbname，或先用 orvanta-newdb --server "
    "建立数据库！";
inline const String MsgServerNoRights =
    "数据库服务器上的用户没有读取本程序数据的权限，请检查 config.ini 中 server 的 user，或请管理员为该用户授权！";
// A database an earlier program made on the server, whose functions of the program the station's
// role may not bring up to date (only the office's role, which owns them, may).
inline const String MsgServerFunctionsOutdated =
    "数据库服务器上本程序的函数是旧版本程序建立的，这个工作站的用户不能更新它们：请先用办公室的用户（拥有这些函数的用户）"
    "启动一次本程序，由它更新服务器上的函数，再打开这个工作站！";
// A server's database that did not open for another reason once the server let the station in.
inline const String MsgServerNotOpened = "数据库服务器上的数据库打开失败！";
inline const String MsgServerReadOnly =
    "数据库服务器只允许这个工作站的用户读取数据，只能查看数据，不能保存任何修改！请检查 config.ini 中 server 的 user "
    "及其在服务器上的权限...";
inline const String MsgServerNotProgramDatabase =
    "服务器上的数据库不是本程序的数据库，请先用 orvanta-newdb --server 建立或迁移数据库！";
inline const String MsgServerKeyInvalid = "config.ini 中的 server 不是有效的数据库服务器连接串！";
inline const String MsgServerRetryQuestion = "是否重试？选“否”则选择本机的数据库文件 wuyegl.mdb。";
inline const String MsgServerPasswordIgnored =
    "config.ini 的 server 中写有密码，程序不会使用它：请把密码写进 .pgpass 文件（或 PGPASSFILE 指定的文件），"
    "并从 server 中删去 password。";
inline const String MsgExcelMissing = "系统中的MS Excel软件没有安装或安装不正确！";
// The line after MsgExcelMissing, before the workbook's full name.
inline const String MsgWorkbookSavedAs = "导出的工作簿已保存为：";

class TdmData : public TComponent {
public:
    explicit TdmData(TComponent* AOwner);
    // The program's start makes the print components later (MakePrintComponents), while the
    // splash window's last line shows: nothing uses them before the login.
    struct TPrintComponentsLater {};
    TdmData(TComponent* AOwner, TPrintComponentsLater);
    ~TdmData() override;
    // Makes the print components of a data module made without them (once).
    void MakePrintComponents();
    String ClassName() const override { return "TdmData"; }

    TADOConnection* ADOcnn() const { return FADOcnn.get(); }
    TADOQuery* QryPub() const { return FQryPub.get(); }
    TADOQuery* QryTemp() const { return FQryTemp.get(); }

    // True only when the creation handler opened the connection.
    bool Connected() const { return FConnected; }

    // The creation handler: opens config.ini beside the program, builds the connection string from
    // ds and opens the connection. When that fails, AskDatabaseFile is asked for the database
    // file: the folder of the answer is written to ds and everything is tried again; an empty
    // answer (the dialog cancelled) gives up. Before the dialog the user is told why (a warning):
    // a database folder that cannot be written (MsgFolderNotWritable and the folder), a database
    // file that does not open (MsgNotValidDatabase, the file, the cause; the error's own text the
    // box's details),
    // and, once a file was picked, a folder without the database file (MsgNoDatabaseInFolder, the
    // folder). A database that is simply not there at the first try goes straight to the dialog.
    // A database that another program holds locked, or that lies on a full disk, is the right
    // file: MsgDatabaseNotOpened, the file and the cause, asking MsgRetryQuestion; 1 tries again,
    // anything else gives up without the dialog. A database file the user may not write opens for
    // reading and is told (MsgDatabaseReadOnly, the file), once. A database that opens but whose
    // check finds a damaged page is told (MsgDatabaseDamaged, the file; what the check found the
    // box's details) and
    // used. Status
    // receives the splash window's progress texts.
    //
    // With config.ini's `server` set, the database on that server is opened instead (its password,
    // should the key give one, is left out and the user told so, MsgServerPasswordIgnored). A role
    // that may only read is told at once (MsgServerReadOnly, the server). A server that cannot be
    // reached (MsgServerNotReached), refuses the login (MsgServerRefused), has no such database
    // (MsgServerNoDatabase), whose role may not connect to the database or read the program's
    // tables (MsgServerNoRights), whose functions of the program an earlier program made and the
    // role may not bring up to date (MsgServerFunctionsOutdated), that holds no database of the
    // program (MsgServerNotProgramDatabase), whose database was made with another encoding or
    // locale (ServerLocaleAdvice: its heading, its cause, the question, what to do, and the
    // commands shown whole below the text), or whose database fails to open otherwise
    // (MsgServerNotOpened) is told once: the heading, the server it names (host, port, database,
    // role), for a server not reached why (ServerFailureWhy), asking MsgServerRetryQuestion, with
    // the server's own words behind the box's 详细信息 button (a key libpq cannot read,
    // MsgServerKeyInvalid, with config.ini, libpq's words the details):
    // 1 tries again; otherwise AskDatabaseFile is asked for a local file, which is used until the
    // program ends and whose folder is written to ds. `server` is kept: the office's shared
    // database is what the next start tries first, so a station that once lost the network does
    // not go on alone on a file of its own.
    std::function<String()> AskDatabaseFile;
    std::function<void(const String& text)> Status;
    bool DataModuleCreate();
    // Starts opening the database config.ini names (TADOConnection::OpenAhead) before the data
    // module exists, so the file is checked and its schema read while the toolkit starts; the
    // next data module takes the connection over, and its creation handler waits for it.
    static void BeginConnecting();

    // Opens the connection again when compaction or restore closed it; a file that no longer
    // opens raises EDatabaseConnectionLost (or the cause it tells). (A connection the server
    // ended stays open: its next statement opens it again, db/PgDatabase.h.)
    void EnsureConnected();

    // Whether the open database keeps the receipt numbers issued (IssuedReceipts.h): learnt once
    // an opening of the connection, which makes the table in an older database it may write, and
    // after a restore; false while closed.
    bool IssuedReceiptsKept() const { return FIssuedReceiptsKept; }
    // Replaces the database with a checked backup (TADOConnection::RestoreFrom); a backup from
    // before the table of issued receipt numbers gets it, inside the restore's transaction on the
    // server, right after the copy on a file.
    void RestoreDatabase(const String& file);

    bool RunSQL(const String& sql);
    bool OpenSQL(const String& sql, TADOQuery* query);
    bool DeleteByID(const String& table, int id);
    String GetString(const String& sql);
    // GetString that tells a failure (message shown, false) from an empty value.
    bool TryGetString(const String& sql, String& value);
    double GetFloat(const String& sql);
    int GetInteger(const String& sql);
    // Replaces the items with the first column of every row that is not blank, as read.
    void FillCombo(const String& sql, TStrings& items);
    void WriteLog(const String& operType);
    String NewDatedCode(const String& sql, const String& prefix, int digits);
    String NextCode(const String& sql, int digits);
    // Numbering a new row without handing out a code twice, also with several program instances
    // on one file: the read of the highest code and insert(code) run in one write transaction;
    // when the insert meets a unique index (the code is taken by a row the statement does not
    // see), the following code is tried. Returns the code the row was written with. Called inside
    // a transaction, they run in it and leave a failure to its rollback.
    using TCodeInsert = std::function<void(const String& code)>;
    String NewDatedCode(const String& sql, const String& prefix, int digits, const TCodeInsert& insert);
    String NextCode(const String& sql, int digits, const TCodeInsert& insert);
    // True when the logged-in operator holds the right of that code.
    bool HasRight(const String& code);
    // The estate scope of an operator (F_XQflag and F_XQname of OperList) through QryPub; 0 and
    // "" when the operator is not there. A failing read shows its message and returns false.
    bool ReadOperatorScope(const String& name, int& flag, String& list);
    // The decimal places of SysInfo through QryPub; raises when they cannot be read.
    void ReadDecimalPlaces(int& amount, int& price, int& total);

    // ---- grid layouts and display formats (DataDmGridLayout.cpp, DataDmGridColumns.cpp) --------
    // The grid's columns from the cfg_Grid rows of the window key (case ignored), in F_Order;
    // rows with an empty F_FieldName are skipped. A key without rows leaves the designed columns.
    // A failure shows MsgOperationFailed and leaves the columns read so far.
    void LoadGridLayout(TDBGridGx* grid, const String& key);
    // Writes every column's caption, width, read-only, visibility, order, alignment, display
    // format and footer into the existing cfg_Grid row of the key and field; rows are never
    // added. A failing row shows MsgOperationFailed and the other rows are still written.
    void SaveGridLayout(TDBGridGx* grid, const String& key);
    // Lets the user tick the visible columns in the column chooser (TFrmDispFieldXZ).
    void ChooseGridColumns(TDBGridGx* grid);
    // Gives price, money and quantity columns, and their footers, FmtPrice, FmtTotal or FmtAmount
    // by the lower-cased field name; modes 1 to 5 (other modes do nothing):
    //   1 "_price" FmtPrice, "totalprice" FmtTotal, "amount" FmtAmount   2 "area" FmtAmount, "price"
    //   FmtTotal   3 "price" FmtTotal   4 "sz" FmtTotal, "totalprice" FmtTotal   5 "price" FmtPrice
    // Later matches replace earlier ones. Call it after LoadGridLayout.
    void ApplyColumnFormats(TDBGridGx* grid, int mode);

    // ---- export and grid printing (DataDmGridExport.cpp, DataDmGridPrint.cpp) --------------------
    // "统计日期：自 " + from + " 至 " + to: each picker's date as "yyyy-MM-dd" when ticked, else
    // "启用系统" and "记帐最后一天".
    String PeriodCaption(TDateTimePicker* from, TDateTimePicker* to);
    // Writes what the grid shows into a new workbook in the user's temporary folder, named title +
    // "-yyyymmdd-hhnnss.xlsx": a title row of every column's caption (hidden columns too, unless
    // shownOnly), then a row per record of the grid's data set (read from the first record on,
    // with the controls disabled; the data set is left on its first record). A numeric field
    // gives number cells in the number format of the column's display format (the general one
    // without), a date field date cells ("yyyy-mm-dd", with the time when it has one; a time field
    // "hh:mm:ss"), every other column, and a number the grid shows as a text of its own
    // (OnGetText), text cells; a date that is not set (IsDateNotSet) is left empty. With visible
    // the desktop's program for workbooks opens it; when the desktop names none or it cannot be
    // started, an error box says MsgExcelMissing and, on the next line, MsgWorkbookSavedAs and the
    // file's full name. Returns the file written; "" when the grid's data set could not be read,
    // which is told instead (TellListNotRead).
    String ExportGridToExcel(TDBGridGx* grid, const String& title, bool visible = true, bool shownOnly = false);
    // Prints the grid through pDBGgrid into the grid preview: mode 0 fits the page width, coloured,
    // rows stretched to their text; mode 1 fits the page width, coloured, fitted by column widths;
    // other modes keep the options. The title prints between two empty lines; the header is the
    // page header's left text and the footer the page footer's right text, with "date" replaced
    // by "打印日期：" and today's date. An empty header or footer clears that text. A grid whose
    // data set could not be read prints nothing: that is told (TellListNotRead).
    void PrintGrid(TDBGridGx* grid, const String& title, const String& header, const String& footer,
                   int mode);

    // ---- report printing (DataDmReport.cpp) -----------------------------------------------------
    // Loads the layout Qr/ + file beside the program into the report (a missing file gives an
    // empty report and no message), points vrDM at master and vrDD at detail (either may be
    // nullptr) and shows the report in its preview, modal: the pages are built inside the
    // preview, the user prints, saves or exports from it, and the call returns when it closes.
    // Its figures print in the office's display formats and its dates not set empty
    // (ApplyReportFieldFormats). A data set that could not be read is told (TellListNotRead) and
    // nothing is shown.
    void ShowLayoutReport(TvrReport* report, const String& file, TDataSet* master,
                          TDataSet* detail = nullptr);
    // The same with a step between loading and showing, where the window fills the layout's
    // objects (a period caption); an error of that step is the caller's to catch.
    void ShowLayoutReport(TvrReport* report, const String& file, TDataSet* master, TDataSet* detail,
                          const std::function<void(TvrReport* report)>& beforePreparing);
    // Loads the layout and binds the data sets as ShowLayoutReport does, for the report designer.
    void DesignLayoutReport(TvrReport* report, const String& file, TDataSet* master,
                            TDataSet* detail = nullptr);
    // The report data sets "vrDM" and "vrDD" and the grid printer, owned by the data module.
    TvrDBDataset* vrDBDataSet1 = nullptr;
    TvrDBDataset* vrDBDataset2 = nullptr;
    TPrintDBGridGx* pDBGgrid = nullptr;
    // The export filters every report preview offers (spreadsheet XML, CSV with ";", dBASE),
    // owned by the data module and listed in the report library's export filter registry.
    TvrXMLExport* vrXMLExport1 = nullptr;
    TvrCSVExport* vrCSVExport1 = nullptr;
    TvrDBFExport* vrDBFExport1 = nullptr;
    TvrHTMLExport* vrHTMLExport1 = nullptr;
    TvrBMPExport* vrBMPExport1 = nullptr;
    TvrJPEGExport* vrJPEGExport1 = nullptr;
    TvrGIFExport* vrGIFExport1 = nullptr;
    TvrDotMatrixExport* vrDotMatrixExport1 = nullptr;
    TvrTXTExport* vrTXTExport1 = nullptr;
    TvrSimpleTextExport* vrSimpleTextExport1 = nullptr;
    TvrRTFExport* vrRTFExport1 = nullptr;
    // Configures the report designer windows (their default font Arial, height -13).
    TvrDesigner* vrDesigner1 = nullptr;

private:
    void CreatePrintComponents();
    void ShowStatus(const String& text);
    // Tells the user when the opened database's file cannot be written (it was opened for reading).
    void WarnIfReadOnly(const String& file);
    // Opens the database on the server config.ini names; how it went (the user told why and asked
    // what next when it did not open). passwordTold: the password of the key was told about.
    enum class TServerOpening { Opened, Retry, Elsewhere };
    TServerOpening OpenServer(const String& server, bool& passwordTold);
    // Tells the user when the opened database's check finds it damaged.
    void WarnOfDamage(const String& file);
    // Opens a statement on QryTemp; true when it gave a row.
    bool OpenTemp(const String& sql);
    String HighestCode(const String& sql);
    String InsertNumbered(const std::function<String()>& first, int digits, const TCodeInsert& insert);

    std::unique_ptr<TADOConnection> FADOcnn;
    std::unique_ptr<TADOQuery> FQryPub;
    std::unique_ptr<TADOQuery> FQryTemp;
    bool FConnected = false;
    bool FIssuedReceiptsKept = false;
};

// The single data module of the program.
extern TdmData* dmData;
