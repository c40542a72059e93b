// A footer total is the sum of its rows or nothing: a sum beyond the money range of a total (about
// 922 trillion), or a row's figure beyond it, shows an empty footer and exports an empty total
// instead of wrapping round into another number; a large sum that fits shows whole. The total
// follows the rows changed after: it shows again once the rows that took it beyond the range go.
#include "DBGridGxFixture.h"
#include "grid/DBGridGxImpExpGrid.h"
#include "rtl/CodePage.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

namespace {

class FooterRangeTest : public DBGridTest {
protected:
    void Rows(const std::vector<const char*>& figures) {
        Run("delete from T_grid");
        for (const char* figure : figures)
            Run(String("insert into T_grid (F_float) values (") + figure + ")");
    }
    // F_float summed.
    TColumnGx* Open() {
        Grid->Columns()->Clear();
        Grid->BeginLayout();
        TColumnGx* column = Grid->Columns()->AddColumn();
        column->SetFieldName("F_float");
        Grid->EndLayout();
        Grid->SetFooterRowCount(1);
        Grid->SumList()->SetActive(true);
        column->Footer()->SetValueType(fvtSum);
        OpenGrid("select F_float from T_grid order by F_ID");
        return column;
    }
    String Shown(TColumnGx* column) { return Grid->FooterValueText(0, column); }
    // The footer line of the grid's text export.
    String Exported() {
        TDBGridGxImpExpGrid adapter(Grid);
        TMemoryStream stream;
        WriteGridExport<TDBGridGxExportAsText>(&adapter, stream, true);
        const std::string text = Utf8FromAnsi(
            AnsiString(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())));
        return text.substr(text.rfind("\r\n") + 2);
    }
};

} // namespace

TEST_F(FooterRangeTest, ATotalBeyondWhatAFooterHoldsShowsNothing) {
    const struct {
        const char* Name;
        std::vector<const char*> Rows;
        const char* Total; // on screen and exported
    } cases[] = {
        {"one row of 838,860,700,000,000", {"838860700000000"}, "838860700000000"},
        {"four rows of 838,860,700,000,000",
         {"838860700000000", "838860700000000", "838860700000000", "838860700000000"},
         ""},
        {"four rows of -838,860,700,000,000",
         {"-838860700000000", "-838860700000000", "-838860700000000", "-838860700000000"},
         ""},
        {"rows of 8.4E24", {"8.4E24", "8.4E24"}, ""},
        {"a row of 8.4E24 among small ones", {"1", "8.4E24", "2"}, ""},
        {"rows beyond the range either way", {"8.4E24", "-8.4E24"}, ""},
        {"the largest sum that fits", {"461168601842738", "461168601842738"}, "922337203685476"},
        {"beyond the range and back", {"838860700000000", "838860700000000", "-838860700000000"}, "838860700000000"},
    };
    for (const auto& c : cases) {
        Rows(c.Rows);
        TColumnGx* column = Open();
        EXPECT_EQ(Shown(column), c.Total) << c.Name;
        EXPECT_EQ(Exported(), c.Total) << c.Name;
        EXPECT_EQ(VarIsNull(column->Footer()->AggregateValue()), String(c.Total).empty()) << c.Name;
    }
}

TEST_F(FooterRangeTest, ATotalShowsAgainWhenTheRowsThatTookItBeyondGo) {
    Rows({"838860700000000", "838860700000000"});
    TColumnGx* column = Open();
    ASSERT_EQ(Shown(column), "");
    Q->First();
    Q->Edit();
    Q->FieldByName("F_float")->SetAsFloat(1);
    EXPECT_EQ(Shown(column), "838860700000001") << "while the row is changed";
    Q->Post();
    EXPECT_EQ(Shown(column), "838860700000001") << "the change posted";
    Q->Append();
    Q->FieldByName("F_float")->SetAsFloat(8.4E24);
    EXPECT_EQ(Shown(column), "") << "while a row of 8.4E24 is added";
    Q->Post();
    EXPECT_EQ(Shown(column), "") << "a row of 8.4E24 added";
    Q->Edit();
    Q->FieldByName("F_float")->SetAsFloat(2);
    EXPECT_EQ(Shown(column), "838860700000003") << "while that row is changed to 2";
    Q->Cancel();
    EXPECT_EQ(Shown(column), "") << "the change cancelled";
    Q->Delete();
    EXPECT_EQ(Shown(column), "838860700000001") << "the row of 8.4E24 deleted";
    Q->Last();
    Q->Delete();
    EXPECT_EQ(Shown(column), "1") << "the other large row deleted";
}
