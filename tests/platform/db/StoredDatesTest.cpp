// Dates between the stored text and the runtime's TDateTime, on the file and on the server: a
// stored "yyyy-mm-dd hh:nn:ss" reads as the runtime's value of that date and time, and the
// runtime's value is written as that text, through a field, a batch of new rows and a parameter.
// Before 1899-12-30 the runtime takes the time away from the day (1899-12-29 18:00 is -1.75).
#include "EngineFixture.h"

#include "db/DbEngine.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <vector>

namespace {

struct TStoredDateCase {
    const char* Text; // as the file and the server keep it
    TDateTime Value;  // the runtime's TDateTime of that date and time
};

const TStoredDateCase kStoredDates[] = {
    {"1899-12-30", 0.0}, // the first day itself
    {"1899-12-30 12:00:00", 0.5},
    {"1899-12-29", -1.0}, // the midnight before it
    {"1899-12-29 06:00:00", -1.25},
    {"1899-12-29 12:00:00", -1.5},
    {"1899-12-29 18:00:00", -1.75},
    {"1899-12-28 23:59:59", -2.0 - 86399 / 86400.0},
    {"1800-01-01", -36522.0},
    {"1800-01-01 06:00:00", -36522.25},
    {"0100-01-01 12:00:00", -657434.5}, // the first day Jet holds
    {"1900-01-01 00:00:01", 2.0 + 1 / 86400.0},
    {"1900-08-14", 227.0}, // the date the program stores for a date not set
    {"2026-03-15 10:30:00", 46096.4375},
    {"9999-12-31 23:59:59", 2958465.0 + 86399 / 86400.0},
};

// The text as the runtime decodes the value: "yyyy-mm-dd", with the time when there is one.
String RuntimeText(TDateTime value) {
    return FormatDateTime(TimeOf(value) == 0 ? "yyyy-mm-dd" : "yyyy-mm-dd hh:nn:ss", value);
}

class StoredDates : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Run("create table T_when (F_n long, F_when datetime)");
    }

    // The texts the engine holds, by F_n.
    std::vector<String> StoredTexts() {
        std::vector<String> texts;
        Cnn->ForEachRow("select F_when from T_when order by F_n", {}, [&texts](const TDbStatement& row) {
            size_t n = 0;
            const char* t = row.ColumnText(0, n);
            texts.push_back(String(t, n));
        });
        return texts;
    }

    static std::vector<String> CaseTexts() {
        std::vector<String> texts;
        for (const auto& c : kStoredDates)
            texts.push_back(c.Text);
        return texts;
    }
};

// The table says what the runtime says.
TEST(StoredDateCases, EachValueIsTheRuntimesDateOfItsText) {
    for (const auto& c : kStoredDates) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(RuntimeText(c.Value), c.Text);
        EXPECT_EQ(StrToDateTime(c.Text), c.Value);
    }
}

TEST_P(StoredDates, AStoredTextReadsAsTheRuntimesDateOfIt) {
    int n = 0;
    for (const auto& c : kStoredDates)
        Run("insert into T_when (F_n, F_when) values (" + IntToStr(n++) + ", '" + c.Text + "')");
    ASSERT_EQ(StoredTexts(), CaseTexts());
    auto q = Query("select F_when from T_when order by F_n");
    q->Open();
    for (const auto& c : kStoredDates) {
        SCOPED_TRACE(c.Text);
        TField* field = q->Fields()[0];
        EXPECT_EQ(field->AsDateTime(), c.Value);
        EXPECT_EQ(RuntimeText(field->AsDateTime()), c.Text);
        EXPECT_EQ(field->DisplayText(), c.Text);
        q->Next();
    }
}

// A field's value written by a batch of new rows, and a parameter's value, are stored as the text
// of the date and time they mean; a parameter finds the row that holds its date.
TEST_P(StoredDates, ARuntimeDateIsStoredAsItsText) {
    auto batch = Query("select F_n, F_when from T_when", ltBatchOptimistic);
    batch->Open();
    int n = 0;
    for (const auto& c : kStoredDates) {
        batch->Append();
        batch->FieldByName("F_n")->SetAsInteger(n++);
        batch->FieldByName("F_when")->SetAsDateTime(c.Value);
        batch->Post();
    }
    batch->UpdateBatch();
    EXPECT_EQ(StoredTexts(), CaseTexts());

    Run("delete from T_when");
    auto insert = Query("insert into T_when (F_n, F_when) values (:n, :when)");
    n = 0;
    for (const auto& c : kStoredDates) {
        insert->Parameters()->ParamByName("n")->SetValue(n++);
        insert->Parameters()->ParamByName("when")->SetValue(VarFromDateTime(c.Value));
        insert->ExecSQL();
    }
    EXPECT_EQ(StoredTexts(), CaseTexts());

    auto find = Query("select F_n from T_when where F_when = :when");
    n = 0;
    for (const auto& c : kStoredDates) {
        SCOPED_TRACE(c.Text);
        find->Close();
        find->Parameters()->ParamByName("when")->SetValue(VarFromDateTime(c.Value));
        find->Open();
        ASSERT_EQ(find->RecordCount(), 1);
        EXPECT_EQ(find->Fields()[0]->AsInteger(), n++);
    }
}

// Sorted in the data set, the dates keep the order of their texts, the times of a day before
// 1899-12-30 too; a filter on a date finds its row.
TEST_P(StoredDates, DatesSortAndFilterInTheOrderOfTheirTexts) {
    int n = 0;
    for (const auto& c : kStoredDates)
        Run("insert into T_when (F_n, F_when) values (" + IntToStr(n++) + ", '" + c.Text + "')");
    auto q = Query("select F_n, F_when from T_when");
    q->Open();
    q->SetSort("F_when");
    std::vector<String> sorted = CaseTexts(), read;
    std::sort(sorted.begin(), sorted.end());
    for (q->First(); !q->Eof(); q->Next())
        read.push_back(q->FieldByName("F_when")->DisplayText());
    EXPECT_EQ(read, sorted);

    q->SetFilter("F_when > #1899-12-29 06:00# and F_when < #1899-12-29 18:00#");
    q->SetFiltered(true);
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("F_when")->DisplayText(), "1899-12-29 12:00:00");
}

ORV_ON_BOTH_ENGINES(StoredDates);

} // namespace
