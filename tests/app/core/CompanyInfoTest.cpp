// The company information window: every field round trip, the founding date that is not set,
// the row made when SysInfo has none, the e-mail test and what the home page and address open.
#include "DesktopStandIns.h"
#include "GridServicesFixture.h"
#include "app/core/AdminWindows.h"
#include "app/core/FormControls.h"
#include "app/core/ShellRun.h"
#include "app/core/uFrmMain.h"
#include "app/core/uFrmUserInfo.h"

#include "controls/kxCurrEdit.h"
#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <unistd.h>

namespace {

using CompanyMessages = std::vector<std::pair<String, int>>;

// Each test plays the window through Open: the lambda is queued on User, the window of action 101
// is shown modally, and the lambda works on the live controls. Fill, Shown and Typed belong
// together: a field added to one needs its place in the other two.
class CompanyInfo : public GridServices {
protected:
    void SetUp() override {
        GridServices::SetUp();
        RegisterAdminWindows();
    }
    void TearDown() override {
        // The registration is held outside the fixture object, so it is overwritten with null here
        // or it would reach the tests that follow.
        RegisterActionWindow(101, nullptr);
        GridServices::TearDown();
    }
    // The handler has to be queued before the modal call that consumes it. It answers mrCancel, so
    // whatever reaches the table was saved by a button the lambda pressed, not by closing the
    // window.
    void Open(std::function<void(TFrmUserInfo*)> play) {
        User.Form([play](TCustomForm* form) {
            auto* window = dynamic_cast<TFrmUserInfo*>(form);
            // EXPECT with a null check, because ASSERT expands to a bare return, which does not
            // compile in a lambda returning int.
            EXPECT_NE(window, nullptr);
            if (window) play(window);
            return static_cast<int>(mrCancel);
        });
        ASSERT_TRUE(HasActionWindow(101));
        ModalActionWindow<TFrmUserInfo>(1)(nullptr);
    }
    // The values carry what a save could spoil: blanks around the name, quotes and a percent sign
    // for the SQL statement, four decimals in the price and a bare line feed in the memo.
    static void Fill(TFrmUserInfo* w) {
        w->edtname->SetText(" 阳光物业 ");
        w->edtaddress->SetText("河西路'1'号");
        w->edtphone->SetText("010-1234");
        w->edtfax->SetText("010-5678");
        w->edtLinker->SetText("王%");
        w->edtHomepage->SetText("www.example.cn");
        w->edtEmail->SetText("office@example.cn");
        w->dtpBuildDate->SetDate(EncodeDate(2003, 5, 6));
        w->dtpBuildDate->SetChecked(true);
        w->edtEnroler->SetText("张三");
        w->ceEnrolprice->SetValue(1234567.8912L);
        w->rceEmpNumber->SetValue(42);
        w->Mem->SetText("简介\n第二行");
    }
    // The order is that of Typed, since the two lists are compared by position. An unticked date
    // gives "-", so a lost tick cannot pass as the right date.
    static std::vector<String> Shown(TFrmUserInfo* w) {
        return {w->edtname->Text(),
                w->edtaddress->Text(),
                w->edtphone->Text(),
                w->edtfax->Text(),
                w->edtLinker->Text(),
                w->edtHomepage->Text(),
                w->edtEmail->Text(),
                w->dtpBuildDate->Checked() ? FormatDateTime("yyyy-mm-dd", w->dtpBuildDate->Date())
                                           : String("-"),
                w->edtEnroler->Text(),
                CurrToStr(Currency::FromDouble(w->ceEnrolprice->Value())),
                FloatToStr(w->rceEmpNumber->Value()),
                w->Mem->Text()};
    }
    // What Fill typed, as it must come back. Two entries differ from the input: the name has lost
    // its outer blanks, and the memo's "\n" has become "\r\n".
    const std::vector<String> Typed = {
        "阳光物业",          "河西路'1'号", "010-1234", "010-5678",     "王%", "www.example.cn",
        "office@example.cn", "2003-05-06",  "张三",     "1234567.8912", "42",  "简介\r\n第二行"};
    TScriptedResponder User;
    // Declared after User because it refers to it: members are destroyed in reverse order, so the
    // scope ends while the responder still exists.
    TInteractionScope Scope{User};
};

TEST_F(CompanyInfo, EveryFieldMakesTheRoundTrip) {
    Open([&](TFrmUserInfo* w) {
        EXPECT_EQ(w->Caption(), "公司信息");
        EXPECT_TRUE(w->BorderIcons().Empty()); // no close box
        Fill(w);
        w->btnSave->Click();
        // Clearing empties the controls but not the stored row. The values seen after btnEdit
        // therefore come from the table and are not leftovers of Fill.
        w->btnClear->Click();
        EXPECT_EQ(w->edtname->Text(), "");
        EXPECT_FALSE(w->dtpBuildDate->Checked());
        EXPECT_EQ(w->ceEnrolprice->Value(), 0);
        w->btnEdit->Click(); // reads the row again
        EXPECT_EQ(Shown(w), Typed);
    });
    // A second window shows the row on opening, with no button pressed.
    Open([&](TFrmUserInfo* w) { EXPECT_EQ(Shown(w), Typed); });
    EXPECT_EQ(Messages, (CompanyMessages{{MsgCompanySaved, 0}}));
    EXPECT_EQ(Rows("select F_EnrolPrice, F_buildDate from SysInfo"),
              std::vector<String>{"1234567.8912|2003-05-06"});
    // Saving again without changes: the same one row.
    Open([&](TFrmUserInfo* w) { w->btnSaveClick(); });
    // The count of 1 shows that a repeated save updates the row instead of adding another.
    EXPECT_EQ(Rows("select count(*), F_Name, F_EnrolPrice from SysInfo"),
              std::vector<String>{"1|阳光物业|1234567.8912"});
}

// An unticked date is stored as 1900-08-14 and shown unticked, as is a Null date.
TEST_F(CompanyInfo, ADateNotSetIsStoredAs19000814AndShownUnticked) {
    // The clock is fixed because an unticked picker shows today's date, expected below as
    // 2027-04-05.
    TClockOverride clock(EncodeDate(2027, 4, 5) + EncodeTime(9, 30, 0, 0));
    Open([&](TFrmUserInfo* w) {
        w->dtpBuildDate->SetChecked(false);
        w->btnSaveClick();
    });
    EXPECT_EQ(Rows("select F_buildDate from SysInfo"), std::vector<String>{"1900-08-14"});
    // These bracket the limit from below: 1901-08-13 still counts as not set, while 1901-08-14,
    // 365 days after the stored mark, is shown ticked.
    for (const char* stored : {"null", "#1900-08-14#", "#1901-08-13#"}) {
        ASSERT_TRUE(Dm->RunSQL(String("update SysInfo set F_buildDate = ") + stored));
        Open([&](TFrmUserInfo* w) {
            EXPECT_FALSE(w->dtpBuildDate->Checked()) << stored;
            EXPECT_EQ(FormatDateTime("yyyy-mm-dd", w->dtpBuildDate->Date()), "2027-04-05") << stored;
        });
    }
    ASSERT_TRUE(Dm->RunSQL("update SysInfo set F_buildDate = #1901-08-14#"));
    Open([&](TFrmUserInfo* w) { EXPECT_TRUE(w->dtpBuildDate->Checked()); });
}

// Without its row the table gets one: what was typed is kept, not lost behind the success message.
TEST_F(CompanyInfo, ASaveWithoutTheRowMakesIt) {
    ASSERT_TRUE(Dm->RunSQL("delete from SysInfo"));
    Open([&](TFrmUserInfo* w) {
        EXPECT_EQ(w->edtname->Text(), "");
        Fill(w);
        w->btnSaveClick();
    });
    EXPECT_EQ(Messages, (CompanyMessages{{MsgCompanySaved, 0}}));
    Open([&](TFrmUserInfo* w) { EXPECT_EQ(Shown(w), Typed); });
    EXPECT_EQ(Rows("select count(*) from SysInfo"), std::vector<String>{"1"});
}

// NUL dropped, texts bounded by their columns, 10 MB of profile bounded by the memo (and said).
TEST_F(CompanyInfo, BadInputIsKeptOrBounded) {
    // Lines of 98 letters plus CR LF make 100 bytes each; the loop stops at 104857 lines, 10485700
    // bytes, the last full line within 10 MB.
    String lines;
    while (lines.size() + 100 <= 10 * 1024 * 1024)
        lines += String(98, 'x') + "\r\n";
    String profile;
    Open([&](TFrmUserInfo* w) {
        // The explicit length 5 keeps the NUL and what follows it; without it the string would end
        // after "a".
        w->edtname->SetText(String("a\0b'%", 5));
        w->edtphone->SetText(String(300, '9'));
        w->Mem->SetText(lines);
        // Read before the save, so the length checked below shows that the memo control itself had
        // already cut the text.
        profile = Trim(w->Mem->Text());
        w->btnSaveClick();
    });
    EXPECT_EQ(profile.size(), static_cast<size_t>(MemoFieldChars));
    // The notice of the cut comes before the success message, and the shortened profile is still
    // saved.
    EXPECT_EQ(Messages, (CompanyMessages{{MemoCutMessage("公司简介："), 2}, {MsgCompanySaved, 0}}));
    EXPECT_EQ(Rows("select F_Name, Len(F_Phone), Len(F_Mem) from SysInfo"),
              std::vector<String>{"ab'%|50|" + IntToStr(static_cast<int>(profile.size()))});
}

TEST(IsValidEmail, ByTheShapeOfTheAddress) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"a@b.cde", true},     // five characters after "@", first dot second
        {"a@b.cd", false},     // four, the dot too close to the end
        {"a@mail.b.cn", true}, // two dots, the first the fifth character
        {"Ab_1-x.y@qq.com", true},
        {"a..b@qq.com", false},
        {"a@qq..com", false},
        {"@qq.com", false},
        {"a b@qq.com", false},
        {"a+b@qq.com", false},
        {"a@q q.com", false},
        {"", false},
        {"abc", false},
        {"a@b", false},
        {"a@bcde", false},
        {"王@qq.com", false}};
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(IsValidEmail(address), valid) << address;
}

TEST(HomePageTarget, TypedAddressesOpenAsWebAddresses) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"www.example.cn", "http://www.example.cn"},
        {" http://a.cn ", "http://a.cn"},
        {"HTTPS://a.cn/x", "HTTPS://a.cn/x"},
        {"https://a.cn", "https://a.cn"},
        {"/home/u/http:/x", "http:///home/u/http:/x"}, // a path holding "http:" is no local file
        {"   ", ""},
    };
    for (const auto& [typed, target] : cases)
        EXPECT_EQ(HomePageTarget(typed), target) << typed;
}

// A double click opens the home page and a valid address with the desktop's opener.
TEST_F(CompanyInfo, DoubleClicksOpenTheHomePageAndTheAddress) {
    const TDesktopStandIns desktop(Prog() + "opens/", "");
    Open([&](TFrmUserInfo* w) {
        w->edtHomepage->SetText(" www.example.cn ");
        w->HomePageDblClick();
        EXPECT_EQ(TempDir::ReadAll(desktop.OpenedRecord()), "http://www.example.cn\n");
        w->edtEmail->SetText(" office@example.com ");
        w->EmailDblClick();
        // The whole record equals this one line, so an opening replaces the record of the one
        // before.
        EXPECT_EQ(TempDir::ReadAll(desktop.OpenedRecord()), "mailto:office@example.com?subject\n");
        // With the record removed, its absence at the end proves that neither of the next two
        // double clicks opened anything.
        unlink(desktop.OpenedRecord().c_str());
        w->edtEmail->SetText("office@x.cn"); // the dot too close to the end
        w->EmailDblClick();
        w->edtHomepage->SetText("");
        w->HomePageDblClick();
    });
    EXPECT_FALSE(FileExists(desktop.OpenedRecord()));
    // A refused address and an empty home page are passed over without a message.
    EXPECT_TRUE(Messages.empty());
}

} // namespace
