// The date that is not set, as lists, dialogs and the export read it.
#include "app/core/NotSetDate.h"
#include "GridServicesFixture.h"

#include "db/Field.h"
#include "gui/ComCtrls.h"
#include "rtl/DateUtils.h"

namespace {

// The limit itself counts as a set date, so 1901-08-13 and 1901-08-14 fall on different sides
// although they share year and month. Blanks around the text do not matter, and an empty text is
// not set.
TEST(NotSetDate, ATextBefore19010814IsNotSet) {
    const struct {
        const char* Text;
        bool NotSet;
    } cases[] = {{"1900-08-14", true},  {" 1900-08-14 ", true}, {"", true},           {"1901-08-13", true},
                 {"1901-08-14", false}, {"2024-03-05", false},  {"3000-08-14", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsDateNotSet(c.Text), c.NotSet) << c.Text;
}

using NotSetDateFields = GridServices;

// The text '007' sorts below "1901-08-14", yet it must not count as a date that is not set: a text
// that is no date is a value of its own. A null date does count as not set.
TEST_F(NotSetDateFields, ListsShowItEmptyAndTheFieldsTellIt) {
    Dm->ADOcnn()->Execute("create table T_d (F_ID counter, F_date datetime, F_text text(20))");
    Dm->ADOcnn()->Execute("insert into T_d (F_date, F_text) values (#1900-08-14#, '1900-08-14')");
    Dm->ADOcnn()->Execute("insert into T_d (F_date, F_text) values (null, '007')");
    Dm->ADOcnn()->Execute("insert into T_d (F_date, F_text) values (#2024-03-05#, '2024-03-05')");
    AddColumn(Grid, "F_date", "日期");
    Show("select F_date, F_text from T_d order by F_ID");
    // One call on the field covers the records the loop moves to later; it is not repeated per
    // row.
    ShowNotSetDateEmpty(*Query->FieldByName("F_date"));
    const struct {
        bool DateNotSet, TextNotSet;
        const char* Shown;
    } rows[] = {{true, true, ""}, {true, false, ""}, {false, false, "2024-03-05"}};
    // The cell text follows the query's current record, so the expected rows stand in F_ID order
    // and Next() comes last in each pass.
    for (const auto& r : rows) {
        EXPECT_EQ(IsDateNotSet(*Query->FieldByName("F_date")), r.DateNotSet);
        EXPECT_EQ(IsDateNotSet(*Query->FieldByName("F_text")), r.TextNotSet);
        EXPECT_EQ(Grid->Columns()->ColumnAt(0)->CurrentCellText(), r.Shown);
        Query->Next();
    }
}

// A time of day (a patrol's 时间, held on the first day, 1899-12-30) is no date that is not set: a
// list shows it in its field's format.
TEST_F(NotSetDateFields, ATimeOfDayShowsInItsFormat) {
    Dm->ADOcnn()->Execute("create table T_t (F_ID counter, F_time datetime)");
    Dm->ADOcnn()->Execute("insert into T_t (F_time) values (#22:00:00#)");
    Dm->ADOcnn()->Execute("insert into T_t (F_time) values (null)");
    AddColumn(Grid, "F_time", "时间");
    Show("select F_time from T_t order by F_ID");
    auto* time = dynamic_cast<TDateTimeField*>(Query->FieldByName("F_time"));
    ASSERT_NE(time, nullptr);
    time->SetDisplayFormat("hh:nn:ss");
    ShowNotSetDateEmpty(*time);
    // By its day alone 1899-12-30 would lie before the 1901-08-14 limit, so the field check has to
    // treat a bare time apart.
    EXPECT_FALSE(IsDateNotSet(*time));
    EXPECT_EQ(Grid->Columns()->ColumnAt(0)->CurrentCellText(), "22:00:00");
    Query->Next();
    EXPECT_TRUE(IsDateNotSet(*time));
    EXPECT_EQ(Grid->Columns()->ColumnAt(0)->CurrentCellText(), "");
}

TEST_F(NotSetDateFields, DialogsShowTodayUntickedAndStoreTheNotSetDate) {
    // Fixes "today" for the whole test, so the date the unticked picker shows can be compared.
    const TClockOverride clock(EncodeDateTime(2024, 3, 5, 9, 30, 0, 0));
    TDateTimePicker picker(&Form);
    picker.SetParent(&Form);
    picker.SetShowCheckbox(true);
    DateToPicker(picker, "1900-08-14");
    EXPECT_FALSE(picker.Checked());
    EXPECT_EQ(picker.Date(), EncodeDate(2024, 3, 5));
    // The tick decides, not the date on display: unticked, the picker showing 2024-03-05 still
    // yields the not-set text, so today is not stored by accident.
    EXPECT_EQ(DateFromPicker(picker), NotSetDateText);
    DateToPicker(picker, "2023-12-31");
    EXPECT_TRUE(picker.Checked());
    EXPECT_EQ(DateFromPicker(picker), "2023-12-31");
}

} // namespace
