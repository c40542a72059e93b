// The arrears table of households (frWYQKbillTJ1.di3: each household's line, the caption of its
// fee lines and the lines) printed over households of one to six fee lines and one of more lines
// than a page holds, so that page breaks fall at every place of a household: no page ends with a
// household's line or caption whose fee lines go on the next page, and a page that goes on with a
// household's fee lines starts with their caption.
#include "LayoutPrintFixture.h"

#include "app/core/DataDm.h"

#include "db/ADODB.h"
#include "report/vrClass.h"
#include "report/vrClassMemo.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class HouseholdLinesPaging : public LayoutPrint {};

// A band of a prepared page: its layout name and, for a household's line, the household's room.
struct TPagedBand {
    String Name, Room;
};

TEST_F(HouseholdLinesPaging, AHouseholdsLineAndCaptionGoOnThePageOfItsFirstFeeLines) {
    Exec("create table T_owed (F_rowOrder LONG, F_XQname TEXT(50), F_LDcode TEXT(20), F_FZcode TEXT(20), "
         "F_FZname TEXT(20), F_amount DOUBLE, F_totalprice CURRENCY)");
    Exec("create table T_owedLines (F_rowOrder LONG, F_masterOrder LONG, F_SFname TEXT(20), F_fromDate DATETIME, "
         "F_toDate DATETIME, F_SFdate DATETIME, F_amount DOUBLE, F_price CURRENCY, F_totalPrice CURRENCY)");
    // Forty households of 1 to 6 lines, the twentieth of 70 (more than a page holds).
    std::map<String, int> linesOf;
    int lineRow = 0;
    for (int household = 1; household <= 40; ++household) {
        const String room = "R" + IntToStr(100 + household);
        const int lines = household == 20 ? 70 : 1 + (household * 5) % 6;
        linesOf[room] = lines;
        Exec("insert into T_owed values (" + IntToStr(household) + ", '小区', '1', '" + room + "', '业主', " +
             IntToStr(lines) + ", " + IntToStr(lines * 10) + ")");
        for (int k = 0; k < lines; ++k)
            Exec("insert into T_owedLines values (" + IntToStr(++lineRow) + ", " + IntToStr(household) +
                 ", '卫生费', #2027-01-01#, #2027-01-31#, #2027-02-10#, 1, 10, 10)");
    }
    TLinkedRows rows(Dm->ADOcnn(), "T_owed", "T_owedLines");
    TvrReport report(nullptr);
    report.OnGetValue = [](const String&, Variant& value) { value = String("2027年"); };
    TvrPreviewPages* pages = PrintLayout(report, "frWYQKbillTJ1.di3", rows);
    ASSERT_TRUE(pages);
    ASSERT_GE(pages->GetPageCount(), 4);

    int households = 0, lines = 0;
    String household; // the household whose lines are printing
    for (int p = 0; p < pages->GetPageCount(); ++p) {
        std::vector<TPagedBand> bands;
        for (TvrComponent* band : pages->GetPreparedPage(p)->Children()) {
            TPagedBand& seen = bands.emplace_back();
            seen.Name = band->Name();
            for (TvrComponent* object : band->Children())
                if (auto* memo = dynamic_cast<TvrCustomMemoView*>(object); memo && memo->Name() == "MemoLine3")
                    seen.Room = Trim(WideToUtf8(memo->Text()));
        }
        // The bands of the list, without the page's title, column titles and footer.
        std::vector<TPagedBand> list;
        for (const TPagedBand& band : bands)
            if (band.Name == "MasterData1" || band.Name == "DetailHeader1" || band.Name == "DetailData1")
                list.push_back(band);
        ASSERT_FALSE(list.empty()) << "page " << p + 1;
        const String where = "page " + IntToStr(p + 1);
        // A page that goes on with a household's lines starts with their caption.
        EXPECT_NE(list.front().Name, "DetailData1") << where << " goes on with " << household << "'s lines";
        for (size_t k = 0; k < list.size(); ++k) {
            const TPagedBand& band = list[k];
            if (band.Name == "MasterData1") {
                ++households;
                household = band.Room;
                // A household's line is followed on its page by its caption and a first line.
                EXPECT_TRUE(k + 2 < list.size() && list[k + 1].Name == "DetailHeader1" &&
                            list[k + 2].Name == "DetailData1")
                    << where << " ends with " << household << "'s line or caption";
            } else if (band.Name == "DetailData1") {
                ++lines;
            }
        }
        EXPECT_NE(list.back().Name, "DetailHeader1") << where << " ends with " << household << "'s caption";
    }
    EXPECT_EQ(households, 40);
    EXPECT_EQ(lines, lineRow);
}

} // namespace
