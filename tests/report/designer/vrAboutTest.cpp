// The about box: its texts, the year from the clock, its links and its keys.
#include "DesignerFormFixture.h"

#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrAbout.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace {

using AboutTest = DesignerFormFixture;

// The checks run inside the queued callback, while the box is open.
TEST_F(AboutTest, HelpAboutShowsTheVersionAndThisYear) {
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([&](TCustomForm* f) {
        auto* about = dynamic_cast<TvrAboutForm*>(f);
        EXPECT_TRUE(about);
        // The callback returns a value, so a fatal assertion cannot be used here; the early return
        // keeps the null pointer from being read.
        if (!about) return mrCancel;
        EXPECT_EQ(about->Caption(), "关于 ZezuDerevu");
        EXPECT_EQ(about->VersionL->Caption(), "Version 4.9.32");
        EXPECT_TRUE(StartsStr("ZezuDerevu", about->NameL->Caption()));
        EXPECT_TRUE(about->NameL->Font()->Style().Contains(fsBold));
        EXPECT_NE(about->NoticeL->Caption().find(IntToStr(YearOf(Now()))), String::npos) << about->NoticeL->Caption();
        EXPECT_EQ(about->VisitL->Caption(), "访问我们的网站以取得更多的信息:");
        EXPECT_EQ(about->SalesL->Caption(), "销售:");
        EXPECT_EQ(about->SupportL->Caption(), "支援:");
        EXPECT_EQ(about->BorderStyle(), bsNone);
        return mrOk;
    });
    ASSERT_TRUE(Form->AboutCmd->Enabled());
    Form->AboutCmd->Execute();
    // Nothing left pending shows that the box really opened. Without this, a command that did
    // nothing would skip all the checks above and still pass.
    EXPECT_EQ(user.Pending(), 0);
}

// Two different years are tried, so a year fixed in the text would fail at least one of them.
TEST(AboutNotice, CarriesTheYearAsFourDigits) {
    for (int year : {2026, 2031})
        EXPECT_NE(TvrAboutForm::NoticeText(year).find(IntToStr(year)), String::npos) << year;
}

TEST_F(AboutTest, WebLinksOpenTheirAddressAndMailLinksMailTo) {
    TvrAboutForm about(Form);
    std::vector<String> opened;
    // The recorder takes the place of the real opening, so the test starts no browser or mail
    // program.
    about.OpenLink = [&](const String& target) {
        opened.push_back(target);
        return true;
    };
    // The order of this list decides the indexes below: the web link is opened[0], sales mail
    // opened[1] and support mail opened[2].
    for (TLabel* link : {about.WebL, about.SalesMailL, about.SupportMailL}) {
        EXPECT_EQ(link->Font()->Color(), clNavy);
        EXPECT_TRUE(link->Font()->Style().Contains(fsUnderline));
        link->Click();
    }
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], about.WebL->Caption());
    EXPECT_TRUE(StartsStr("http", opened[0]));
    EXPECT_EQ(opened[1], "mailto:" + about.SalesMailL->Caption());
    EXPECT_EQ(opened[2], "mailto:" + about.SupportMailL->Caption());
    EXPECT_NE(opened[1].find('@'), String::npos);
}

// Both cases act on the OK button: Escape is sent to it as a key and must give mrCancel, while a
// click must give mrOk.
TEST_F(AboutTest, EscClosesWithCancelAndOkWithOk) {
    struct Case {
        bool Escape;
        int Result;
    } cases[] = {{true, mrCancel}, {false, mrOk}};
    for (const Case& c : cases) {
        TvrAboutForm about(Form);
        TScriptedResponder user;
        TInteractionScope scope(user);
        user.Form([&](TCustomForm*) {
            if (c.Escape)
                SimulateKey(about.OkB, VK_ESCAPE);
            else
                about.OkB->Click();
            // mrNone leaves the result set by the key or the click, which is what ShowModal is
            // checked for.
            return mrNone;
        });
        EXPECT_EQ(about.ShowModal(), c.Result) << c.Escape;
    }
}

} // namespace
