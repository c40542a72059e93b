// The prepayment and receipt road of the walk on a real display, played offscreen: each window
// opened modally as its action opens it and played through the Interaction responder.
#include "FeesFixture.h"
#include "PdfInfo.h"
#include "PrepaymentRoad.h"

#include "app/core/Rights.h"
#include "app/core/uFrmMain.h"
#include "rtl/FileUtils.h"

namespace {

// One test seeds a house with two receipts, then plays the register and the receipt query one
// after the other. Each form handler is queued before its modal call, because that call returns
// only once the window has closed. Checks on the stored movements and the PDFs follow when both
// are done.
class PrepaymentRoadHeadless : public Fees {
protected:
    // Also covers a test left early by an exception, which would skip the reset in its body.
    void TearDown() override {
        frmWYyskGL = nullptr;
        Fees::TearDown();
    }
};

TEST_F(PrepaymentRoadHeadless, DepositWithdrawFindVoidAndPrint) {
    InstallLayouts();
    TPrepaymentRoad::Seed(seed::EstateA);
    TPrepaymentRoad road;
    road.User = &User;
    // Shot stays empty, so the road takes no screenshots.
    road.Folder = Prog();
    // Without these flags, a handler that never ran would leave its expectations silently
    // unchecked.
    bool registerPlayed = false, receiptsPlayed = false;
    User.Form([&](TCustomForm* form) {
        auto* list = dynamic_cast<TfrmWYyskGL*>(form);
        EXPECT_NE(list, nullptr);
        EXPECT_EQ(frmWYyskGL, list);
        if (list) road.PlayRegister(list);
        registerPlayed = true;
        return static_cast<int>(mrNone);
    });
    // As action 305 opens it.
    {
        auto window = std::make_unique<TfrmWYyskGL>(nullptr);
        // Set before showing, since the handler compares it with the form it receives.
        frmWYyskGL = window.get();
        PlaceAndShowModal(window.get(), FindAction(305)->PlaceMode);
        frmWYyskGL = nullptr;
    }
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmJFSKbillTJ*>(form);
        EXPECT_NE(w, nullptr);
        if (w) road.PlayReceipts(w);
        receiptsPlayed = true;
        return static_cast<int>(mrNone);
    });
    ModalActionWindow<TfrmJFSKbillTJ>(FindAction(402)->PlaceMode)(nullptr);
    EXPECT_TRUE(registerPlayed && receiptsPlayed);
    EXPECT_EQ(User.Pending(), 0);
    // Amounts are stored unsigned with the direction beside them: 300 * 1 + 80 * -1 = 220, the
    // total sought in the PDF below.
    EXPECT_EQ(Rows("select F_price, F_OperFlag from T_YSKrec order by F_ID"), (std::vector<String>{"300|1", "80|-1"}));
    for (const char* file : {"road_prepayments", "road_receipt_rows", "road_receipts"})
        EXPECT_TRUE(FileExists(Prog() + file + ".pdf")) << file;
    const String printed = CommandOutput("pdftotext -layout '" + Prog() + "road_prepayments.pdf' -");
    EXPECT_NE(printed.find("220.00"), String::npos) << printed;
}

} // namespace
