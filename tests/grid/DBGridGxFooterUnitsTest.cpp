// A footer whose figures have a unit named by another field (a fee row's quantity by its fee item)
// sums them only while every row is of one unit, and shows nothing over several: as the rows are
// read, and as rows are added, changed and deleted after; the exported total the same way, over
// the rows exported.
#include "DBGridGxFixture.h"
#include "ImpExpFixture.h"
#include "grid/DBGridGxImpExp.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

namespace {

class FooterUnitsTest : public DBGridTest {
protected:
    // Rows of F_int with the unit F_text ("" for Null).
    void Rows(const std::vector<std::pair<int, String>>& rows) {
        Cnn->BeginTrans();
        for (const auto& [value, unit] : rows)
            Run("insert into T_grid (F_int, F_text) values (" + IntToStr(value) + ", " +
                (unit.empty() ? String("Null") : "'" + unit + "'") + ")");
        Cnn->CommitTrans();
    }
    // F_int summed with F_text as its unit.
    void Open() {
        Grid->BeginLayout();
        for (const char* n : {"F_int", "F_text"})
            Grid->Columns()->AddColumn()->SetFieldName(n);
        Grid->EndLayout();
        Grid->SetFooterRowCount(1);
        Grid->SumList()->SetActive(true);
        Grid->Columns()->ColumnAt(0)->Footer()->SetValueType(fvtSum);
        Grid->Columns()->ColumnAt(0)->Footer()->SetUnitFieldName("F_text");
        OpenGrid("select F_int, F_text from T_grid order by F_ID");
    }
    String Sum() { return Grid->FooterValueText(0, Grid->Columns()->ColumnAt(0)); }
    void SetUnit(int recNo, const Variant& unit) {
        Q->SetRecNo(recNo);
        Q->Edit();
        Q->FieldByName("F_text")->SetAsVariant(unit);
        Q->Post();
    }
};

} // namespace

TEST_F(FooterUnitsTest, RowsAsRead) {
    const struct {
        const char* Name;
        std::vector<std::pair<int, String>> Rows;
        String Shown;
    } cases[] = {
        {"one unit", {{89, "m²"}, {11, "m²"}}, "100"},
        {"two units", {{89, "m²"}, {12, "m³"}}, ""},
        {"a unit and none", {{89, "m²"}, {12, ""}}, ""},
        {"no unit in every row", {{89, ""}, {12, ""}}, "101"},
        {"no rows", {}, "0"},
    };
    for (const auto& c : cases) {
        Run("delete from T_grid");
        Rows(c.Rows);
        Grid->Columns()->Clear();
        Open();
        EXPECT_EQ(Sum(), c.Shown) << c.Name;
    }
}

TEST_F(FooterUnitsTest, RowsChangedAfter) {
    Rows({{89, "m²"}, {11, "m²"}});
    Open();
    ASSERT_EQ(Sum(), "100");
    SetUnit(2, "m³");
    EXPECT_EQ(Sum(), "") << "a row changed to another unit";
    SetUnit(2, "m²");
    EXPECT_EQ(Sum(), "100") << "and back";
    Q->Append();
    Q->FieldByName("F_int")->SetAsInteger(5);
    Q->FieldByName("F_text")->SetAsString("户");
    Q->Post();
    EXPECT_EQ(Sum(), "") << "a row of another unit added";
    Q->Last();
    Q->Delete();
    EXPECT_EQ(Sum(), "100") << "that row deleted";
    Q->Edit();
    Q->FieldByName("F_text")->SetAsString("户");
    Q->Cancel();
    EXPECT_EQ(Sum(), "100") << "a change given up";
    Grid->Columns()->ColumnAt(0)->Footer()->SetUnitFieldName("");
    SetUnit(1, "m³");
    EXPECT_EQ(Sum(), "100") << "a footer without a unit field sums every row";
}

// T_exp's F_float (column 2) summed with F_text (column 4) as its unit: the three rows' texts
// differ, so the total of all is written as nothing; of one row marked, as its figure.
TEST_F(ImpExpTest, AnExportedTotalOverSeveralUnitsIsWrittenAsNothing) {
    Grid->Titles = false;
    Grid->FooterRows = 1;
    Grid->Visible = {false, false, true, false, false, false};
    Grid->Footers[{2, 0}] = fvtSum;
    Grid->Units[{2, 0}] = "F_text";
    const std::string all = Utf8FromAnsi(Export<TDBGridGxExportAsText>(true));
    EXPECT_EQ(all.substr(all.rfind("\r\n") + 2), "");
    Grid->Kind = gstRecordBookmarks;
    Q->SetRecNo(2);
    Grid->Marks.SetCurrentRowMarked(true);
    EXPECT_EQ(Utf8FromAnsi(Export<TDBGridGxExportAsText>()), "2.25\r\n2.25");
}
