// What the user sees of the program beyond the Parts' texts: the desktop's pictures, the hint of
// actions not there yet, platform errors told in the program's Chinese messages (their own text
// behind the box's 详细信息 button), and windows
// placed with the window manager's frame inside the work area.
#include "StartupFixture.h"
#include "app/core/ActionImages.h"
#include "app/core/AppErrors.h"
#include "app/core/AppStart.h"
#include "app/core/Rights.h"

#include "controls/WnPageControl.h"
#include "db/DB.h"
#include "db/JetSql.h"
#include "gui/ActnList.h"
#include "gui/Bitmap.h"
#include "gui/Buttons.h"
#include "gui/ImgList.h"
#include "gui/Menus.h"
#include "rtl/ErrorWording.h"
#include "rtl/ScopeGuards.h"

#include <set>

namespace {

class DesktopLook : public Startup {
protected:
    void StartAsAdmin() {
        User.Form(Login("admin", {""}));
        ASSERT_TRUE(StartOrvanta());
        FrmMain->Show();
        ASSERT_NE(FrmBtnImage, nullptr);
    }
};

TEST_F(DesktopLook, EveryDesktopButtonShowsItsActionsPicture) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    StartAsAdmin();
    EXPECT_EQ(FrmMain->ActionImages()->Count(), 34);
    std::set<int> indexes;
    for (TButton* b : FrmBtnImage->Buttons) {
        auto* button = dynamic_cast<TBitBtn*>(b);
        ASSERT_NE(button, nullptr) << b->Tag();
        const int index = FrmMain->ActionOf(b->Tag())->ImageIndex();
        EXPECT_EQ(index, ActionImageIndex(b->Tag()));
        indexes.insert(index);
        ASSERT_FALSE(button->Glyph()->Empty()) << b->Tag();
        // The picture and its disabled look side by side.
        EXPECT_EQ(button->Glyph()->Width(), 2 * ActionImageSize);
        EXPECT_EQ(button->Glyph()->Height(), ActionImageSize);
        EXPECT_EQ(button->NumGlyphs(), 2);
        EXPECT_EQ(button->Layout(), blGlyphTop);
    }
    EXPECT_EQ(indexes.size(), 34u);
    // The tab strip holds the pages' pictures (32 pixels and the image margin beside the caption).
    EXPECT_EQ(FrmBtnImage->ImageList1->Count(), 5);
    EXPECT_EQ(FrmBtnImage->PageControl1->FixedDimension(), 132);
    EXPECT_EQ(*indexes.begin(), 0);
    EXPECT_EQ(ActionImageIndex(202), -1);
    // Pictures of different actions differ.
    TBitmap system, daily;
    ASSERT_TRUE(FrmMain->ImageList32->GetBitmap(ActionImageIndex(101), &system));
    ASSERT_TRUE(FrmMain->ImageList32->GetBitmap(ActionImageIndex(301), &daily));
    EXPECT_NE(system.Pixel(16, 3), daily.Pixel(16, 3));
}

// After the start the libraries show a database's refusal in the program's words too.
TEST_F(DesktopLook, TheLibrariesTellErrorsInTheProgramsWordsAfterTheStart) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    StartAsAdmin();
    const TScopeExit restore([] { SetErrorWording(nullptr); });
    EXPECT_EQ(ErrorWording(EJetUndefinedFunction("Str")), MsgCauseUndefinedFunction("Str"));
    EXPECT_EQ(ErrorWording(Exception("字段不存在:Price")), "字段不存在:Price");
}

TEST_F(DesktopLook, ActionsNotThereYetSayWhyUntilTheirWindowIsRegistered) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    StartAsAdmin();
    TButton* button = FrmBtnImage->ButtonOf(506);
    EXPECT_EQ(FrmMain->ActionOf(506)->Hint(), MsgNotYetProvided);
    EXPECT_EQ(button->Hint(), "尚未提供");
    EXPECT_TRUE(button->ShowHint());
    EXPECT_EQ(FrmMain->mnuTop[tmReport]->Find("物业收费经营分析")->Hint(), "尚未提供");
    RegisterActionWindow(506, [](TFrmMain*) {});
    EXPECT_EQ(button->Hint(), "");
    EXPECT_TRUE(button->Enabled());
    EXPECT_EQ(FrmMain->mnuTop[tmReport]->Find("物业收费经营分析")->Hint(), "");
    RegisterActionWindow(506, nullptr);
    EXPECT_EQ(button->Hint(), "尚未提供");
    EXPECT_FALSE(button->Enabled());
}

struct TErrorCase {
    const char* Name;
    std::function<void()> Raise;
    String Heading;
};

// A platform error is told under the program's message alone; its own text is the box's details.
TEST(UserErrorText, PlatformErrorsAreToldInTheProgramsMessageTheirTextTheDetails) {
    const TErrorCase cases[] = {
        {"database", [] { throw EDatabaseError("no such table: SysInfo"); }, "操作失败！"},
        {"connection", [] { throw EDatabaseConnectionLost("disk I/O error"); }, MsgOperationFailed},
        {"file", [] { throw EFCreateError("Cannot create file /x/y.xls"); }, MsgFileFailed},
        {"settings", [] { throw EIniFileException("Unable to write to /opt/orvanta/config.ini"); },
         MsgFileFailed},
        {"other", [] { throw EConvertError("'abc' is not a valid integer value"); }, MsgProgramError},
    };
    for (const TErrorCase& c : cases) {
        try {
            c.Raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(UserErrorText(e), c.Heading) << c.Name;
            EXPECT_EQ(FailureDetails(UserErrorText(e), e), e.what()) << c.Name;
        }
    }
    EXPECT_EQ(MsgOperationFailed, "操作失败，请检查数据连接... ");
}

// An error raised in the program's own words, as the grid's for a typed text that is no date, is
// shown as the platform's error box shows it: its text alone, under no general heading, and no
// details repeat it.
TEST(UserErrorText, AnErrorInTheProgramsWordsStandsAlone) {
    const String badDate = "\"2026-02-30\" 不是有效的日期，请检查输入！";
    EXPECT_EQ(UserErrorText(EConvertError(badDate)), badDate);
    EXPECT_EQ(FailureDetails(badDate, EConvertError(badDate)), "");
    EXPECT_EQ(UserErrorText(EConvertError("'2026-02-30' is not a valid date")), MsgProgramError);
    // A database error keeps its heading whatever its text.
    EXPECT_EQ(UserErrorText(EDatabaseError("表 T_某 不存在")), "操作失败！");
    EXPECT_EQ(FailureDetails("操作失败！", EDatabaseError("表 T_某 不存在")), "表 T_某 不存在");
}

// A failed save names its cause first, from the one table of causes; the connection is blamed
// only when it failed; a value typed in a form its field does not take (a grid cell) is a cause
// too, in the program's words or its own.
TEST(FailureText, ASaveNamesItsCauseAndBlamesTheConnectionOnlyWhenItFailed) {
    const struct {
        const char* Name;
        std::function<void()> Raise;
        String Told;
    } cases[] = {
        {"lock", [] { throw EDatabaseLocked("database is locked"); }, "保存失败：" + MsgCauseLocked},
        {"read-only", [] { throw EDatabaseReadOnly("attempt to write a readonly database"); },
         "保存失败：" + MsgCauseReadOnly},
        {"full disk", [] { throw EDatabaseDiskFull("database or disk is full"); },
         "保存失败：" + MsgCauseDiskFull},
        {"too long", [] { throw EDatabaseTextTooLong("The field is too small"); },
         "保存失败：" + MsgCauseTextTooLong},
        {"a rule", [] { throw EDatabaseConstraint("refused"); }, "保存失败：" + MsgCauseRefused},
        {"changed meanwhile", [] { throw EDatabaseRowChanged("Row cannot be located"); },
         "保存失败：" + MsgRecordChanged},
        {"a cell typed wrong", [] { throw EConvertError("'12.34.5' is not a valid floating point value"); },
         "保存失败：" + MsgCauseBadValue},
        {"a cell in the program's words",
         [] { throw EConvertError("“2026-02-30”不是有效的日期，请检查输入！"); },
         "保存失败：“2026-02-30”不是有效的日期，请检查输入！"},
        {"a number too large", [] { throw EOverflow("Floating point overflow."); },
         "保存失败：" + MsgCauseNumberTooLarge},
        {"a statement too complex", [] { throw EJetSqlTooComplex("Query is too complex."); },
         "保存失败：" + MsgCauseTooComplex},
        {"connection lost", [] { throw EDatabaseConnectionLost("disk I/O error"); }, MsgSaveFailed},
        {"file moved away",
         [] { throw EDatabaseFileMoved("The database file was moved or deleted while it was open."); },
         "保存失败：" + MsgCauseFileMoved},
        {"no known cause", [] { throw EDatabaseError("no such column: F_x"); }, "保存失败！"},
    };
    for (const auto& c : cases) {
        try {
            c.Raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(FailureText(SaveFailure, e), c.Told) << c.Name;
        }
    }
    EXPECT_EQ(MsgSaveFailed, "保存失败，请检测数据库连接！");
}

// A statement the database refuses for its own mistake is told in the program's words naming what
// the statement wrote, in the messages of an operation and in the lines the libraries show (a
// report's list of errors); the libraries' other errors keep their text, and a database's error
// of no known kind keeps its own after the program's words.
TEST(FailureText, AStatementsMistakeIsToldByItsKindNamingWhatItWrote) {
    const struct {
        const char* Name;
        std::function<void()> Raise;
        String Told;
    } cases[] = {
        {"undefined function", [] { throw EJetUndefinedFunction("Str"); }, MsgCauseUndefinedFunction("Str")},
        {"wrong number of arguments",
         [] {
             throw EJetSqlError(
                 "Wrong number of arguments used with function in query expression 'Left(F_name)'.");
         },
         "表达式“Left(F_name)”中函数的参数个数不对，数据库不能执行这个语句！"},
        {"a table not there",
         [] { throw EDatabaseUnknownName("no such table: T_gone", TUnknownNameKind::Table, "T_gone"); },
         "数据库中没有表或查询“T_gone”，请检查名称是否写错！"},
        {"a catalog refused",
         [] {
             throw EJetSqlError(
                 "Cannot find the input table or query 'sqlite_master'. Make sure it exists and that "
                 "its name is spelled correctly.");
         },
         "数据库中没有表或查询“sqlite_master”，请检查名称是否写错！"},
        {"a column not there",
         [] { throw EDatabaseUnknownName("no such column: F_x", TUnknownNameKind::Column, "F_x"); },
         "语句中的字段“F_x”不存在，请检查名称是否写错！"},
        {"a parameter without a value",
         [] { throw EDatabaseError("No value given for one or more required parameters."); },
         MsgCauseMissingParameter},
        {"a statement Jet does not have",
         [] {
             throw EJetSqlError(
                 "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.");
         },
         MsgCauseInvalidStatement},
        {"syntax, an expression quoted",
         [] { throw EJetSqlError("Syntax error (missing operator) in query expression 'a b'."); },
         "查询表达式“a b”有语法错误，数据库不能执行这个语句！"},
        {"syntax, none quoted", [] { throw EJetSqlError("Syntax error in JOIN operation."); },
         "语句有语法错误，数据库不能执行这个语句！"},
        {"type mismatch", [] { throw EDatabaseError("Data type mismatch in criteria expression."); },
         MsgCauseTypeMismatch},
        {"division by zero", [] { throw EDatabaseError("Division by zero"); }, MsgCauseDivisionByZero},
        {"overflow", [] { throw EDatabaseError("Overflow"); }, MsgCauseNumberTooLarge},
        {"invalid use of Null", [] { throw EDatabaseError("Invalid use of Null"); },
         MsgCauseInvalidUseOfNull},
        {"invalid argument", [] { throw EDatabaseError("Invalid procedure call or argument."); },
         MsgCauseInvalidArgument},
        {"out of string space", [] { throw EDatabaseError("Out of string space"); },
         MsgCauseOutOfStringSpace},
        {"too complex", [] { throw EJetSqlTooComplex("Query is too complex."); }, MsgCauseTooComplex},
    };
    for (const auto& c : cases) {
        try {
            c.Raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(CaughtErrorText(e), c.Told) << c.Name;
            EXPECT_EQ(FailureText(OperationFailure, e), "操作失败：" + c.Told) << c.Name;
            EXPECT_EQ(FailureDetails(FailureText(OperationFailure, e), e), e.what()) << c.Name;
        }
    }
    EXPECT_EQ(CaughtErrorText(EDatabaseError("near \"x\": something")),
              MsgStatementRefused + "near \"x\": something");
    EXPECT_EQ(CaughtErrorText(EDatabaseLocked("database is locked")), MsgCauseLocked);
    EXPECT_EQ(CaughtErrorText(EDatabaseConnectionLost("disk I/O error")),
              MsgServerWhyUnreached + "。" + MsgServerAwayReconnects);
    EXPECT_EQ(CaughtErrorText(Exception("字段不存在:Price")), "字段不存在:Price");
    EXPECT_EQ(CaughtErrorText(Exception("Division by zero")), "Division by zero");
}

// A database server that could not be reached or went away is told by why, as its connection
// tells it, then by what became of the save, every line in the program's words: the server's own
// words are the box's details.
TEST(FailureText, AServerGoneIsToldByWhyAndWhatBecameOfTheSave) {
    using C = TConnectionCause;
    const String network = MsgServerWhyNetworkLost + "。";
    const struct {
        const char* Name;
        std::function<void()> Raise;
        String Told;
    } cases[] = {
        {"not back yet, the network lost",
         [] {
             throw EDatabaseServerDown("The server gave no answer within 10 seconds (connect_timeout).",
                                       C::NetworkLost);
         },
         "保存失败：" + network + "\n" + MsgServerDownNotDone},
        {"not back yet, not running",
         [] {
             throw EDatabaseServerDown("Connection refused\nIs the server running on that host?",
                                       C::ServerNotRunning);
         },
         "保存失败：" + MsgServerWhyNotRunning + "。\n" + MsgServerDownNotDone},
        {"not back yet, starting",
         [] { throw EDatabaseServerDown("the database system is starting up", C::ServerStarting); },
         "保存失败：" + MsgServerWhyStarting + "。\n" + MsgServerDownNotDone},
        {"not back yet, full",
         [] { throw EDatabaseServerDown("sorry, too many clients already", C::ServerFull); },
         "保存失败：" + MsgServerWhyFull + "。\n" + MsgServerDownNotDone},
        {"not back yet, no cause told",
         [] { throw EDatabaseServerDown("Cannot connect to the database server"); },
         "保存失败：" + MsgServerWhyUnreached + "。\n" + MsgServerDownNotDone},
        {"gone inside the save, closed",
         [] { throw EDatabaseTransactionLost("server closed the connection unexpectedly", C::ServerClosed); },
         "保存失败：" + MsgServerWhyClosed + "。\n" + MsgServerLostNotSaved},
        {"gone inside the save, the network lost",
         [] {
             throw EDatabaseTransactionLost("could not receive data from server: Connection timed out",
                                            C::NetworkLost);
         },
         "保存失败：" + network + "\n" + MsgServerLostNotSaved},
        {"gone inside the save, no cause told", [] { throw EDatabaseTransactionLost("lost"); },
         "保存失败：" + MsgServerWhyBroken + "。\n" + MsgServerLostNotSaved},
        {"gone before it confirmed",
         [] { throw EDatabaseCommitUnknown("server closed the connection", C::ServerClosed); },
         MsgCommitUnknown + "\n" + MsgServerWhyClosed + "。"},
        {"gone before it confirmed, looked up and not found",
         [] { throw ECommitNotFound("What the save wrote is not in the database", C::NetworkLost); },
         "保存失败：" + network + "\n" + MsgCommitNotFound},
        {"not reached when the connection was opened again",
         [] {
             throw EDatabaseServerNotReached("Cannot connect to the database server: timeout", "timeout",
                                             C::NetworkLost);
         },
         MsgSaveFailed + "\n" + network},
    };
    for (const auto& c : cases) {
        try {
            c.Raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(FailureText(SaveFailure, e), c.Told) << c.Name;
            EXPECT_EQ(FailureDetails(FailureText(SaveFailure, e), e), e.what()) << c.Name;
        }
    }
}

TEST_F(DesktopLook, AnErrorOfTheShowHandlerIsToldInChineseAndTheProgramGoesOn) {
    Connect();
    ASSERT_TRUE(Dm->RunSQL("drop table SysInfo"));
    Dm.reset();
    User.Form(Login("admin", {""})).Answer(mrOk);
    ASSERT_TRUE(StartOrvanta());
    FrmMain->Show();
    const std::vector<String> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    // The table the statement named, in the program's words, and in the server's (or the file's)
    // behind 详细信息.
    EXPECT_EQ(texts[0], "操作失败：" + MsgCauseTableNotFound("sysInfo"));
    EXPECT_NE(MessageRequests()[0].Details.find("sysInfo"), String::npos) << MessageRequests()[0].Details;
    EXPECT_TRUE(FrmMain->Visible());
    EXPECT_EQ(DecTotal, 0);
}

// A window manager's frame (4 pixels around, a 24-pixel title bar) as the forms learn it.
class FramedPlacement : public testing::Test {
protected:
    void SetUp() override { Screen()->FrameExtentsSeen(TRect(4, 24, 4, 4)); }
    void TearDown() override { Screen()->FrameExtentsSeen(TRect(0, 0, 0, 0)); }
};

TEST_F(FramedPlacement, DispFormPosKeepsTheWholeFrameInsideTheWorkArea) {
    const TRect area = Screen()->WorkAreaRect();
    const int roomWidth = area.Width() - 8, roomHeight = area.Height() - 28;
    struct {
        int Mode, Width, Height;
        TRect Expected;
    } cases[] = {
        {0, 5000, 4000, Bounds(area.Left, area.Top, roomWidth, roomHeight)},
        {1, 300, 200, Bounds(area.Left + (roomWidth - 300) / 2, area.Top + (roomHeight - 200) / 2, 300, 200)},
        {0, 300, 5000, Bounds(area.Left + (roomWidth - 300) / 2, area.Top, 300, roomHeight)},
    };
    for (const auto& c : cases) {
        TForm form(nullptr);
        form.SetBounds(0, 0, c.Width, c.Height);
        DispFormPos(&form, c.Mode);
        EXPECT_EQ(form.BoundsRect(), c.Expected) << c.Mode << " " << c.Width << "x" << c.Height;
        EXPECT_EQ(form.WindowState(), wsNormal);
    }
}

TEST_F(FramedPlacement, TheMainWindowIsMaximisedByTheWindowManager) {
    const TRect area = Screen()->WorkAreaRect();
    TForm form(nullptr);
    DispFormPos(&form, 2);
    EXPECT_EQ(form.WindowState(), wsMaximized);
    EXPECT_EQ(form.BoundsRect(), Bounds(area.Left, area.Top, area.Width() - 8, area.Height() - 28));
}

TEST_F(FramedPlacement, AScreenCentredFormCentresItsFrame) {
    const TRect area = Screen()->WorkAreaRect();
    TForm form(nullptr);
    form.SetBorderStyle(bsDialog);
    form.SetPosition(poScreenCenter);
    form.SetBounds(0, 0, 360, 170);
    form.Show();
    EXPECT_EQ(form.Left(), area.Left + (area.Width() - 368) / 2);
    EXPECT_EQ(form.Top(), area.Top + (area.Height() - 198) / 2);
    form.Hide();
}

} // namespace
