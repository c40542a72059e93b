// A list window whose table has a damaged page says so once when it opens (its grouping list and
// its own opening ran the same list twice, each time telling the failure), naming the damage, and
// the window opens empty.
#include "DamagedDatabase.h"
#include "FeesFixture.h"

#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/fees/uFrmCltBXGL.h"
#include "app/fees/uFrmWYyskGL.h"

#include "db/ADODB.h"
#include "rtl/Format.h"

namespace {

class DamagedPage : public Fees {};

TEST_F(DamagedPage, AListWindowOverADamagedTableSaysSoOnce) {
    // Rows enough that the table's first page is not its only one.
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(Dm->RunSQL("insert into T_ZHBX (F_code, F_FZname, F_memo1) values ('" +
                               Format("%.3d", {i}) + "', '业主', '" + String(200, 'x') + "')"));
        ASSERT_TRUE(
            Dm->RunSQL("insert into T_YSKrec (F_FZcode, F_FZname, F_XQname, F_price) values ('1-0101', "
                       "'业主', '" +
                       seed::EstateA + "', 1)"));
    }
    const String file = Prog() + "data/wuyegl.mdb";
    Dm->ADOcnn()->Close();
    ASSERT_TRUE(DamageTablePage(file, DatabasePassword, "T_ZHBX"));
    ASSERT_TRUE(DamageTablePage(file, DatabasePassword, "T_YSKrec"));
    Dm->ADOcnn()->Open();
    const std::vector<std::pair<String, int>> once = {{"打开失败：" + MsgCauseDamaged, 3}};
    Messages.clear();
    {
        auto repairs = Open<TfrmCltBXGL>();
        EXPECT_EQ(Messages, once) << "the repair register";
        EXPECT_FALSE(repairs->QryTable->Active());
    }
    Messages.clear();
    {
        auto prepayments = Open<TfrmWYyskGL>();
        EXPECT_EQ(Messages, once) << "the prepayments";
        EXPECT_FALSE(prepayments->QryTable->Active());
    }
}

} // namespace
