// A print whose statement the database refuses, walked on a real display with a window manager
// (Xvfb and openbox, started by the test): 报修管理 opened from the main window, 打印's arrow
// clicked and 打印报修统计列表 chosen while the table of the repairs' material lines is gone. The
// report's box of errors names the missing table in the program's words, not the database's; the
// preview of the repairs read before and its print dialog say that the report is incomplete.
// The screenshot of the preview with its box is kept in ScreenshotFolder() to be looked at.
#include "PrintWalkFixture.h"

#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "Await.h"
#include "app/core/AppErrors.h"
#include "app/fees/uFrmCltBXGL.h"
#include "db/ADODB.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/Interaction.h"
#include "report/vrPreview.h"
#include "report/vrPrintDialog.h"

using namespace printwalk;

namespace {

// What the preview and the print dialog say of a report whose data could not all be read.
const String Incomplete = "报表的数据未能全部读取，内容不完整";

class RefusedPrintWalk : public PrintWalk {
protected:
    // A repair of house 7 (阳光小区 1号楼) without material lines.
    static void AddRepair(const String& code, const String& memo) {
        Exec("insert into T_ZHBX (F_code, F_mainID, F_FZcode, F_FZname, F_XQname, F_LDcode, F_bxDate, "
             "F_JDemp, "
             "F_memo1, F_WXemp, F_xfDate, F_memo2, F_MYtype, F_fwPrice, F_wlPrice, F_totalprice) values ('" +
             code + "', 7, '102', '业主7', '" + seed::EstateA + "', '1号楼', '2026-03-05', '张三', '" + memo +
             "', '李四', '2026-03-06', '已修好', '满意', 10, 0, 10)");
    }
    // The texts of the message boxes shown so far.
    std::vector<String> BoxTexts() const {
        std::vector<String> texts;
        for (const TInteractionRequest& request : User.Requests())
            if (request.Kind == TInteractionKind::MessageBox) texts.push_back(request.Text);
        return texts;
    }
};

TEST_F(RefusedPrintWalk, AStatementTheDatabaseRefusesIsToldInTheProgramsWords) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    StartSeeded();
    if (HasFatalFailure()) return;
    AddRepair("001", "厨房水管漏水");
    AddRepair("002", "灯不亮");
    bool previewShown = false;
    OnActionWindow<TfrmCltBXGL>(307, [&](TfrmCltBXGL* reg) {
        Await("the register to list 2 repairs", [reg] { return reg->QryTable->RecordCount() == 2; });
        // Set-up: the table of the material lines goes away while the register is open; the print
        // reads each repair's lines again as it walks the repairs.
        Exec("drop table t_ZHBXdetail");
        User.MenuItem("打印报修统计列表");
        User.Form([&](TCustomForm* form) {
            auto* preview = dynamic_cast<TvrPreviewForm*>(form);
            EXPECT_NE(preview, nullptr) << (form ? form->ClassName() : String("nothing"));
            if (!preview) return static_cast<int>(mrCancel);
            previewShown = true;
            EXPECT_TRUE(AwaitWindow(preview, true));
            Await("the report's box of errors", [this] { return !BoxTexts().empty(); });
            // The repairs read before the statement was refused are not offered as the whole list:
            // the preview says so, and so does its print dialog.
            EXPECT_EQ(preview->StatusBar->Panels(1)->Text(), Incomplete);
            WalkShot("print_refused_statement");
            bool dialogShown = false;
            User.Form([&](TCustomForm* form) {
                auto* dialog = dynamic_cast<TvrPrintDialog*>(form);
                EXPECT_NE(dialog, nullptr) << (form ? form->ClassName() : String("nothing"));
                if (!dialog) return static_cast<int>(mrCancel);
                dialogShown = true;
                EXPECT_TRUE(AwaitWindow(dialog, true));
                EXPECT_TRUE(dialog->IncompleteL->Visible());
                EXPECT_EQ(dialog->IncompleteL->Caption(), Incomplete);
                WalkShot("print_refused_statement_dialog");
                RealClick(dialog->CancelB);
                return static_cast<int>(mrNone);
            });
            RealClick(preview->PrintB, 8, 8);
            Await("the print dialog to close", [this] { return User.Pending() == 0; });
            EXPECT_TRUE(dialogShown);
            RealClick(preview->CancelB); // 关闭
            return static_cast<int>(preview->ModalResult() != mrNone ? mrNone : mrCancel);
        });
        User.Answer(mrOk); // the report's box of errors
        RealClick(reg->tbPrint, reg->tbPrint->Width() - 4, reg->tbPrint->Height() / 2); // its arrow
        RealClick(reg->tbExit);
    });
    EXPECT_TRUE(previewShown);
    const std::vector<String> boxes = BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find(MsgCauseTableNotFound("t_ZHBXdetail")), String::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("no such table"), String::npos) << boxes[0];
}

} // namespace
