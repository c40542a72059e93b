// The shared-fee road of the walk on a real display, played offscreen: each window opened modally
// as its action opens it and played through the Interaction responder.
#include "FeesFixture.h"
#include "PdfInfo.h"
#include "SharedFeeRoad.h"

#include "app/core/Rights.h"
#include "app/core/uFrmMain.h"
#include "rtl/FileUtils.h"

namespace {

// Plays one shared-fee run through three windows in turn: the meter register, the record register
// and collection. Each player is queued in User before its window opens, because the modal call
// comes back only after the player has answered. One road object serves all three, and the first
// household is read between the second and third windows. The checks then compare the stored
// shares and the text of the PDFs.
class SharedFeeRoadHeadless : public Fees {
protected:
    void TearDown() override {
        // An exception out of the modal call would skip the reset in the test body, so the global
        // is cleared here too, before the base teardown.
        frmWuyeFYjsgl = nullptr;
        Fees::TearDown();
    }
};

TEST_F(SharedFeeRoadHeadless, SetUpAMeterSplitAReadingFindTheSharesAndPrint) {
    InstallLayouts();
    DecTotal = 2;
    TSharedFeeRoad road;
    road.User = &User;
    road.Folder = Prog();
    int played = 0;
    User.Form([&](TCustomForm* form) {
        auto* reg = dynamic_cast<TfrmGTFYinfoGL*>(form);
        EXPECT_NE(reg, nullptr);
        if (reg) road.PlayMeters(reg);
        ++played;
        return static_cast<int>(mrNone);
    });
    ModalActionWindow<TfrmGTFYinfoGL>(FindAction(208)->PlaceMode)(nullptr);
    User.Form([&](TCustomForm* form) {
        auto* reg = dynamic_cast<TfrmGTFYscgl*>(form);
        EXPECT_NE(reg, nullptr);
        if (reg) road.PlayRecords(reg);
        ++played;
        return static_cast<int>(mrNone);
    });
    ModalActionWindow<TfrmGTFYscgl>(FindAction(309)->PlaceMode)(nullptr);
    road.ReadFirstHousehold();
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(form);
        EXPECT_NE(w, nullptr);
        if (w) road.PlayCollection(w);
        ++played;
        return static_cast<int>(mrCancel);
    });
    {
        auto window = std::make_unique<TfrmWuyeFYjsgl>(nullptr);
        frmWuyeFYjsgl = window.get();
        PlaceAndShowModal(window.get(), FindAction(304)->PlaceMode);
        frmWuyeFYjsgl = nullptr;
    }
    // A window that never opened, or a player that never ran, would otherwise pass unseen.
    EXPECT_EQ(played, 3);
    EXPECT_EQ(User.Pending(), 0);
    // 100.00 over three households is 33.33 each with one cent over, which the first row takes.
    EXPECT_EQ(Rows("select F_totalPrice from T_wyFYrec where F_memo1 = '九号楼水表:费用公摊' order by F_ID"),
              (std::vector<String>{"33.34", "33.33", "33.33"}));
    const String meters = CommandOutput("pdftotext -layout '" + Prog() + "road_shared_meters.pdf' -");
    EXPECT_NE(meters.find("九号楼水表"), String::npos) << meters;
    const String shares = CommandOutput("pdftotext -layout '" + Prog() + "road_shared_shares.pdf' -");
    for (const char* share : {"33.34", "33.33", road.Room.c_str()})
        EXPECT_NE(shares.find(share), String::npos) << share << "\n" << shares;
    EXPECT_TRUE(FileExists(Prog() + "road_shared_fees.pdf"));
}

} // namespace
