// Footer aggregates over a query on a temporary database: full scans, the adjustment one posted,
// inserted or deleted record makes, filters, and the data set's own handlers kept and restored.
#include "grid/DBSumLst.h"

#include "platform/db/DbFixture.h"
#include "rtl/Format.h"

#include <optional>
#include <vector>

namespace {

class SumListTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Run("create table T_fee (F_ID counter, F_name text(10), F_amount double, F_num long)");
    }
    void Insert(const String& name, const String& amount) {
        Run("insert into T_fee (F_name, F_amount) values ('" + name + "', " + amount + ")");
    }
    // An open query over T_fee in F_ID order, with a producer of the given items.
    std::unique_ptr<TADOQuery> OpenFees() {
        auto q = Query("select * from T_fee order by F_ID");
        q->Open();
        return q;
    }
    TDBSum* Add(TGroupOperation Op, const String& Field) {
        TDBSum* s = Producer.SumCollection()->Add();
        s->SetGroupOperation(Op);
        s->SetFieldName(Field);
        return s;
    }
    TDBSumListProducer Producer{nullptr};
};

} // namespace

TEST_F(SumListTest, TenthsAddUpExactly) {
    Insert("a", "0.1");
    Insert("b", "0.2");
    auto q = OpenFees();
    TDBSum* sum = Add(goSum, "f_AMOUNT");
    Producer.SetDataSet(q.get());
    EXPECT_EQ(sum->SumAmount.Value, 3000);
    EXPECT_EQ(CurrToStr(sum->SumAmount), "0.3");
    EXPECT_EQ(Producer.FindSum(goSum, "F_amount"), sum);
    EXPECT_EQ(Producer.FindSum(goAvg, "F_amount"), nullptr);
}

TEST_F(SumListTest, AverageFollowsEditsAndDeletesWithoutARescan) {
    Insert("a", "1");
    Insert("b", "null");
    Insert("c", "2");
    auto q = OpenFees();
    TDBSum* avg = Add(goAvg, "F_amount");
    TDBSum* count = Add(goCount, "F_amount");
    TDBSum* rows = Add(goCount, "");
    Producer.SetDataSet(q.get());
    EXPECT_EQ(avg->SumAmount.Value, 15000);
    EXPECT_EQ(avg->NotNullCount, 2);
    EXPECT_EQ(count->SumAmount, Currency::FromInt(2));
    EXPECT_EQ(rows->SumAmount, Currency::FromInt(3));
    int scans = 0;
    Producer.OnRecalcAll = [&](TObject*) { ++scans; };
    q->SetRecNo(2);
    q->Edit();
    q->FieldByName("F_amount")->SetAsFloat(3);
    q->Post();
    EXPECT_EQ(avg->SumAmount.Value, 20000);
    EXPECT_EQ(avg->NotNullCount, 3);
    EXPECT_EQ(count->SumAmount, Currency::FromInt(3));
    q->First();
    q->Delete();
    EXPECT_EQ(avg->SumAmount.Value, 25000);
    EXPECT_EQ(avg->NotNullCount, 2);
    EXPECT_EQ(rows->SumAmount, Currency::FromInt(2));
    // Back to null: the average leaves that record out.
    q->First();
    q->Edit();
    q->FieldByName("F_amount")->Clear();
    q->Post();
    EXPECT_EQ(avg->SumAmount.Value, 20000);
    EXPECT_EQ(avg->NotNullCount, 1);
    EXPECT_EQ(count->SumAmount, Currency::FromInt(1));
    EXPECT_EQ(scans, 0);
}

// Sums and averages are worked out from the exact total of the records: an average of records whose
// sum is beyond the money range of a total is their average all the same, rounded once (a half away
// from zero); a record beyond the range itself leaves neither a sum nor an average.
TEST_F(SumListTest, SumsAndAveragesOfTheExactTotal) {
    const std::optional<Int64> none;
    const struct {
        const char* Name;
        std::vector<const char*> Rows;
        std::optional<Int64> Sum, Average; // ten-thousandths
    } cases[] = {
        {"halves up", {"0.0001", "0.0002"}, 3, 2},
        {"halves down", {"-0.0001", "-0.0002"}, -3, -2},
        {"a sum beyond the range", {"838860700000000", "838860700000001"}, none, 8388607000000005000},
        {"a record beyond the range", {"8.4E24", "1"}, none, none},
        {"nulls left out of the average", {"null", "2", "null"}, 20000, 20000},
    };
    for (const auto& c : cases) {
        Run("delete from T_fee");
        for (const char* row : c.Rows)
            Insert("x", row);
        auto q = OpenFees();
        Producer.SumCollection()->Clear();
        TDBSum* sum = Add(goSum, "F_amount");
        TDBSum* avg = Add(goAvg, "F_amount");
        Producer.SetDataSet(q.get());
        const auto raw = [](std::optional<Currency> v) { return v ? std::optional<Int64>(v->Value) : std::nullopt; };
        EXPECT_EQ(raw(sum->Result()), c.Sum) << c.Name;
        EXPECT_EQ(raw(avg->Result()), c.Average) << c.Name;
        Producer.SetDataSet(nullptr);
    }
}

TEST_F(SumListTest, InsertedRecordCountsAtPost) {
    Insert("a", "5");
    auto q = OpenFees();
    TDBSum* count = Add(goCount, "F_amount");
    TDBSum* sum = Add(goSum, "F_amount");
    Producer.SetDataSet(q.get());
    q->Append();
    q->FieldByName("F_amount")->SetAsFloat(2.5);
    EXPECT_EQ(count->SumAmount, Currency::FromInt(1));
    q->Post();
    EXPECT_EQ(count->SumAmount, Currency::FromInt(2));
    EXPECT_EQ(sum->SumAmount.Value, 75000);
    q->Append();
    q->Cancel();
    EXPECT_EQ(count->SumAmount, Currency::FromInt(2));
}

TEST_F(SumListTest, ChangedFilterRecalculatesAtTheNextScroll) {
    for (const char* v : {"1", "2", "3", "4"})
        Insert("x", v);
    auto q = OpenFees();
    TDBSum* sum = Add(goSum, "F_amount");
    Producer.SetDataSet(q.get());
    EXPECT_EQ(sum->SumAmount.Value, 100000);
    q->SetFilter("F_amount > 2");
    q->SetFiltered(true);
    q->Last();
    EXPECT_EQ(sum->SumAmount.Value, 70000);
    EXPECT_EQ(q->RecNo(), 1);
    EXPECT_EQ(q->FieldByName("F_amount")->AsFloat(), 3);
}

TEST_F(SumListTest, SumWithoutAFieldStaysZeroAndScansNothing) {
    for (const char* v : {"1", "2", "3"})
        Insert("x", v);
    auto q = OpenFees();
    q->Last();
    TDBSum* sum = Add(goSum, "");
    Producer.SetDataSet(q.get());
    EXPECT_EQ(sum->SumAmount.Value, 0);
    EXPECT_EQ(q->RecNo(), 3); // no scan moved the data set
}

TEST_F(SumListTest, ExternalRecalcOnlyClearsAndAsks) {
    Insert("x", "4");
    auto q = OpenFees();
    TDBSum* sum = Add(goSum, "F_amount");
    Producer.SetDataSet(q.get());
    EXPECT_EQ(sum->SumAmount.Value, 40000);
    int asked = 0, after = 0;
    Producer.OnRecalcAll = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &Producer);
        EXPECT_EQ(sum->SumAmount.Value, 0);
        ++asked;
    };
    Producer.OnAfterRecalcAll = [&](TObject*) { ++after; };
    Producer.SetExternalRecalc(true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(sum->SumAmount.Value, 0);
}

TEST_F(SumListTest, TheDataSetsOwnHandlersRunAndComeBack) {
    Insert("x", "1");
    auto q = OpenFees();
    std::vector<String> calls;
    q->AfterPost = [&](TDataSet*) { calls.push_back("post"); };
    q->BeforeDelete = [&](TDataSet*) { calls.push_back("delete"); };
    q->AfterScroll = [&](TDataSet*) { calls.push_back("scroll"); };
    TDBSum* sum = Add(goSum, "F_amount");
    int changed = 0;
    Producer.SumListChanged = [&](TObject*) { ++changed; };
    Producer.SetDataSet(q.get());
    ASSERT_TRUE(Producer.EventsHooked());
    calls.clear();
    q->Edit();
    q->FieldByName("F_amount")->SetAsFloat(6);
    q->Post();
    EXPECT_EQ(sum->SumAmount.Value, 60000);
    EXPECT_EQ(calls, (std::vector<String>{"post"}));
    EXPECT_GT(changed, 0);
    Producer.SetActive(false);
    EXPECT_FALSE(Producer.EventsHooked());
    EXPECT_EQ(sum->SumAmount.Value, 0);
    calls.clear();
    q->Edit();
    q->FieldByName("F_amount")->SetAsFloat(7);
    q->Post();
    EXPECT_EQ(calls, (std::vector<String>{"post"}));
    EXPECT_EQ(sum->SumAmount.Value, 0);
    // Switched on again: a fresh scan.
    Producer.SetActive(true);
    EXPECT_EQ(sum->SumAmount.Value, 70000);
    // Closing clears; opening scans again.
    q->Close();
    EXPECT_EQ(sum->SumAmount.Value, 0);
    q->Open();
    EXPECT_EQ(sum->SumAmount.Value, 70000);
}

TEST_F(SumListTest, AFailedScanStillEnablesTheControls) {
    Insert("x", "1");
    auto q = OpenFees();
    Producer.SetDataSet(q.get());
    // The new item recalculates at once; its missing field stops the scan.
    EXPECT_ANY_THROW(Add(goSum, "F_missing"));
    EXPECT_FALSE(q->ControlsDisabled());
    EXPECT_ANY_THROW(Producer.RecalcAll());
    EXPECT_FALSE(q->ControlsDisabled());
    EXPECT_FALSE(Producer.RecalcInProgress());
}

TEST_F(SumListTest, MasterMovesRecalculateTheSums) {
    Run("create table T_house (F_ID counter, F_num long)");
    Run("insert into T_house (F_num) values (1)");
    Run("insert into T_house (F_num) values (2)");
    Insert("x", "10");
    auto master = Query("select * from T_house order by F_num");
    master->Open();
    TDataSource source;
    source.SetDataSet(master.get());
    // A table names its master through "MasterSource".
    TADOTable detail;
    detail.SetConnection(Cnn.get());
    detail.SetTableName("T_fee");
    detail.SetDataSource(&source);
    detail.Open();
    TDBSum* sum = Add(goSum, "F_amount");
    Producer.SetDataSet(&detail);
    EXPECT_EQ(Producer.MasterDataSet(), master.get());
    EXPECT_EQ(sum->SumAmount.Value, 100000);
    int scans = 0;
    int masterScrolls = 0;
    Producer.OnRecalcAll = [&](TObject*) { ++scans; };
    Producer.SetActive(false);
    master->AfterScroll = [&](TDataSet*) { ++masterScrolls; };
    Producer.SetActive(true);
    scans = 0;
    master->Next();
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(masterScrolls, 1);
    Producer.SetDataSet(nullptr);
    master->Prior();
    EXPECT_EQ(masterScrolls, 2);
    EXPECT_EQ(scans, 1);
    // A query has no "MasterSource": no master is followed.
    auto q = OpenFees();
    Producer.SetDataSet(q.get());
    EXPECT_EQ(Producer.MasterDataSet(), nullptr);
}

TEST_F(SumListTest, AFreedDataSetIsLetGo) {
    Insert("x", "3");
    auto q = OpenFees();
    Add(goSum, "F_amount");
    Producer.SetDataSet(q.get());
    ASSERT_TRUE(Producer.EventsHooked());
    q.reset();
    EXPECT_EQ(Producer.DataSet(), nullptr);
    EXPECT_FALSE(Producer.EventsHooked());
    Producer.RecalcAll(); // nothing to reach
}

// Two producers on one data set and a handler the program assigns later: a producer takes its
// events back only when a handler cut it off, not when another producer's hooks lie on top, and
// one that lets go (or is freed) under another leaves a hook that only passes the call on.
TEST_F(SumListTest, HooksUnderOthersPassOnAndAreTakenBackOnlyWhenCutOff) {
    Insert("x", "1");
    auto q = OpenFees();
    auto first = std::make_unique<TDBSumListProducer>(nullptr);
    TDBSum* firstSum = first->SumCollection()->Add();
    firstSum->SetFieldName("F_amount");
    first->SetDataSet(q.get());
    TDBSum* sum = Add(goSum, "F_amount");
    Producer.SetDataSet(q.get()); // on top of the first
    EXPECT_FALSE(first->TakeBackDataSetEvents()) << "reached through the other's hooks";
    EXPECT_FALSE(Producer.TakeBackDataSetEvents());

    int opened = 0;
    q->AfterOpen = [&](TDataSet*) { ++opened; };
    EXPECT_TRUE(first->TakeBackDataSetEvents()) << "cut off by the handler";
    EXPECT_FALSE(first->TakeBackDataSetEvents());
    EXPECT_TRUE(Producer.TakeBackDataSetEvents());
    q->Close();
    Insert("y", "2");
    q->Open();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(firstSum->SumAmount.Value, 30000);
    EXPECT_EQ(sum->SumAmount.Value, 30000);

    // The first goes from under the other: its hooks pass the calls on; the other still adds.
    first.reset();
    q->Close();
    q->Open();
    EXPECT_EQ(opened, 2);
    q->Edit();
    q->FieldByName("F_amount")->SetAsFloat(5);
    q->Post();
    EXPECT_EQ(sum->SumAmount.Value, 70000);
    // The other lets go: the program's handler is what the data set calls.
    Producer.SetActive(false);
    q->Close();
    q->Open();
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(sum->SumAmount.Value, 0);
}
