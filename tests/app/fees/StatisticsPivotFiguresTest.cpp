// The fee-item pivots sum each house's fee rows in one grouped statement. These tests hold their
// rows against the staged road done statement by statement in tempFYrec: one row per fee row and
// item (its amount as the row shows it, at the office's two places, in the item's column, 0 in the
// others), then the sums per house (and deadline),
// per building or per estate. Every column of every row must agree, amounts to the
// ten-thousandth, over fee rows that bring out the differences a shortcut could make: item names
// with a quote and in another case, amounts that only add up exactly as money, negative and
// missing amounts, fee rows of an item not in the list (a house with no other), several
// deadlines per house.
#include "StatisticsFixture.h"

#include "app/core/MoneyPlaces.h"
#include "app/core/PubUnit.h"
#include "app/fees/StatisticsWorkTables.h"
#include "app/fees/uFrmYJFYdetailTJ.h"
#include "app/fees/uFrmYJFYtotalTJ.h"
#include "app/fees/uFrmZHJFtotalTJ.h"

#include "controls/kxCurrEdit.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"

#include <algorithm>
#include <functional>

namespace {

// The window's fee items in list order: a quote in a name, and "Water" that fee rows also spell
// "WATER" and "water".
const std::vector<String> Items = {"物业费", "水'费", "Water", "卫生费"};

class PivotFigures : public OnEngines<Statistics> {
protected:
    void SetUp() override {
        Statistics::SetUp();
        DecTotal = 2; // the office's money places: each fee row counts as it shows
        if (HasFatalFailure()) return;
        Exec("delete from T_FYinfo");
        for (size_t i = 0; i < Items.size(); ++i)
            Exec("insert into T_FYinfo (F_code, F_name, F_SFtype) values (:p1, :p2, '按住户')",
                 {IntToStr(int(i) + 1), Items[i]});
        Exec("delete from T_wyFKrec");
        // Amounts whose sums are exact only as money (0.1 + 0.2, halves of a cent, four
        // decimals), negative ones and a missing one.
        const char* amounts[] = {"0.1", "0.2", "0.0049", "0.0051", "33.3333", "-12.5", "0.005", "1234567.8912",
                                 "0.0001", "Null", "19.99", "0.015"};
        const char* names[] = {"物业费", "水'费", "WATER", "water", "Water", "卫生费", "停车费"};
        const char* deadlines[] = {"2027-03-31", "2027-04-30", "2027-05-31"};
        unsigned state = 12345;
        auto next = [&state](unsigned n) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % n;
        };
        int receipt = 0;
        for (int house = 1; house <= 12; ++house)
            for (const char* deadline : deadlines)
                for (const char* name : names) {
                    if (next(3) == 0) continue;
                    TFeeRow fee;
                    fee.House = house;
                    fee.Item = name;
                    fee.SFdate = deadline;
                    fee.Total = amounts[next(std::size(amounts))];
                    const int id = AddFee(fee);
                    if (next(2) == 0) continue;
                    // Paid on a receipt of its own, dated in the month after its deadline; the
                    // receipt's estate text is estate A for every third one.
                    const String code = "K" + IntToStr(++receipt);
                    Exec("update T_wyFYrec set F_JFflag = True, F_JFcode = :p1 where F_ID = :p2", {code, id});
                    Exec("insert into T_wyFKrec (F_code, F_XQname, F_LDcode, F_FZcode, F_FZname, F_JFdate, "
                         "F_SKprice) select :p1, iif(:p2 = 0, :p3, F_XQname), F_LDcode, F_FZcode, F_FZname, "
                         "F_SFdate + 10, 1 from T_wyFYrec where F_ID = :p4",
                         {code, receipt % 3, seed::EstateA, id});
                }
        // House 13 is charged, and paid, only an item that is not in the list: it has no row.
        for (const char* deadline : deadlines) {
            TFeeRow fee;
            fee.House = 13;
            fee.Item = "停车费";
            fee.SFdate = deadline;
            fee.Total = "150";
            const int id = AddFee(fee);
            const String code = "P" + String(deadline);
            Exec("update T_wyFYrec set F_JFflag = True, F_JFcode = :p1 where F_ID = :p2", {code, id});
            Exec("insert into T_wyFKrec (F_code, F_XQname, F_JFdate) values (:p1, :p2, '2027-06-01')",
                 {code, seed::EstateA});
        }
    }

    // The staged road: a row per fee row and item, then the rows per house (with `deadline`,
    // per house and deadline), then, for page 1 or 2, per building or estate. `source` is the
    // per-item head up to "where", `conditions` the member's conditions after the item's.
    void RunStaged(bool paid, const String& conditions, bool deadline, int page) {
        PrepareWorkTables(Dm->ADOcnn(), {"tempFYrec"});
        Exec("delete from tempFYrec");
        for (size_t i = 0; i < Items.size(); ++i) {
            const String column = "F_SZ" + IntToStr(int(i) + 1);
            if (paid)
                Exec("insert into tempFYrec(F_MainID,F_XQname,F_LDcode,F_FZcode,F_FZname, F_Month," + column +
                         ",F_flag,F_SFdate) select FY.F_MainID,FY.F_XQname,FY.F_LDcode,FY.F_FZcode,FY.F_FZname, "
                         "FY.F_fromDate,FY.F_totalPrice,0,FK.F_JFdate from T_wyFYrec as FY inner join T_wyFKrec as "
                         "FK on FY.F_JFcode = FK.F_code where (FY.F_SFname = :p1) and (FY.F_JFflag = true) " +
                         conditions,
                     {Items[i]});
            else
                Exec("insert into tempFYrec(F_MainID,F_XQname,F_LDcode,F_FZcode,F_FZname, F_SFdate,F_Month," +
                         column +
                         ",F_flag) select F_MainID,F_XQname,F_LDcode,F_FZcode,F_FZname,F_SFdate,F_fromDate,"
                         "F_totalPrice,0 from T_wyFYrec where (F_SFname = :p1) " +
                         conditions,
                     {Items[i]});
        }
        // Each fee row's amount as it shows, one row at a time.
        {
            TADOQuery rows(nullptr);
            rows.SetConnection(Dm->ADOcnn());
            rows.SQL()->SetText("select * from tempFYrec where F_flag = 0");
            rows.Open();
            for (rows.First(); !rows.Eof(); rows.Next()) {
                rows.Edit();
                for (size_t i = 0; i < Items.size(); ++i) {
                    TField* amount = rows.FieldByName("F_SZ" + IntToStr(int(i) + 1));
                    if (!amount->IsNull()) amount->SetAsCurrency(RoundMoney(amount->AsCurrency()));
                }
                rows.Post();
            }
        }
        String fields, sums, total;
        for (int i = 1; i <= 15; ++i) {
            const String field = "F_SZ" + IntToStr(i);
            fields += "," + field;
            sums += "sum(" + field + ") as " + field + ",";
            total += (i > 1 ? " + " : "") + field;
        }
        sums += "sum(" + total + ") as F_totalPrice";
        const String keys = String("F_MainID,F_XQname,F_LDcode,F_FZcode,F_FZname") + (deadline ? ",F_SFdate" : "");
        Exec("insert into tempFYrec(" + keys + fields + ",F_totalPrice,F_flag) select " + keys + "," + sums +
             ",1 from tempFYrec where F_flag = 0 group by " + keys);
        Exec("delete from tempFYrec where F_flag =0");
        if (page == 0) return;
        const String level = page == 1 ? "F_XQname,F_LDcode" : "F_XQname";
        const String blanks = page == 1 ? "'',''" : "'','',''";
        Exec("insert into tempFYrec(F_MainID,F_XQname,F_LDcode,F_FZcode,F_FZname" + fields +
             ",F_totalPrice,F_flag) select count(*)," + level + "," + blanks + "," + sums +
             ",0 from tempFYrec where F_flag = 1 group by " + level);
        Exec("delete from tempFYrec where F_flag =1");
    }

    // Every column of the rows, amounts as ten-thousandths, sorted.
    static std::vector<String> Figures(TADOQuery* query) {
        std::vector<String> rows;
        for (query->First(); !query->Eof(); query->Next()) {
            String row;
            for (int i = 0; i < query->FieldCount(); ++i) {
                TField* field = query->Fields()[i];
                if (field->IsNull())
                    row += "null";
                else if (field->DataType() == ftCurrency || field->DataType() == ftBCD)
                    row += IntToStr(field->AsCurrency().Value);
                else
                    row += field->AsString();
                row += "|";
            }
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::vector<String> StagedFigures() {
        TADOQuery query(nullptr);
        query.SetConnection(Dm->ADOcnn());
        query.SQL()->SetText("select * from tempFYrec");
        query.Open();
        return Figures(&query);
    }
};

} // namespace

TEST_P(PivotFigures, ReceivableTotalsAgreeWithTheStagedRoadOnEveryPage) {
    struct TCase {
        const char* Name;
        std::function<void(TfrmYJFYtotalTJ&)> Fill;
        String Conditions;
    };
    const TCase cases[] = {
        {"no filter", [](TfrmYJFYtotalTJ&) {}, ""},
        {"estate and deadlines", [](TfrmYJFYtotalTJ& w) {
             w.cbbXQname->SetText("阳光");
             Tick(w.dtpFromDate, 2027, 4, 1);
             Tick(w.dtptoDate, 2027, 5, 31);
         }, "And F_XQname Like '%阳光%' and F_SFdate >= #2027-04-01# and F_SFdate <= #2027-05-31# "},
        {"a room that nobody has", [](TfrmYJFYtotalTJ& w) { w.edtFZcode->SetText("9"); },
         "and F_FZcode Like '9%' "},
    };
    for (const TCase& c : cases)
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(String(c.Name) + ", page " + IntToStr(page));
            RunStaged(false, c.Conditions, false, page);
            const std::vector<String> staged = StagedFigures();
            auto window = Open<TfrmYJFYtotalTJ>();
            c.Fill(*window);
            window->PageControl1->SetActivePageIndex(page);
            window->QueryClick();
            EXPECT_EQ(Figures(window->ActiveQuery()), staged);
            if (c.Conditions.empty()) {
                EXPECT_FALSE(staged.empty());
            }
        }
}

TEST_P(PivotFigures, PaidTotalsAgreeWithTheStagedRoadOnEveryPage) {
    struct TCase {
        const char* Name;
        std::function<void(TfrmZHJFtotalTJ&)> Fill;
        String Conditions;
    };
    const TCase cases[] = {
        {"no filter", [](TfrmZHJFtotalTJ&) {}, ""},
        {"receipt estate and payment dates", [](TfrmZHJFtotalTJ& w) {
             w.cbbXQname->SetText("阳光");
             Tick(w.dtpFromDate, 2027, 4, 15);
             Tick(w.dtptoDate, 2027, 6, 30);
         }, "And FK.F_XQname Like '%阳光%' and FK.F_JFdate >= #2027-04-15# and FK.F_JFdate <= #2027-06-30# "},
    };
    for (const TCase& c : cases)
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(String(c.Name) + ", page " + IntToStr(page));
            RunStaged(true, c.Conditions, false, page);
            const std::vector<String> staged = StagedFigures();
            auto window = Open<TfrmZHJFtotalTJ>();
            c.Fill(*window);
            window->PageControl1->SetActivePageIndex(page);
            window->QueryClick();
            EXPECT_EQ(Figures(window->ActiveQuery()), staged);
            EXPECT_FALSE(staged.empty());
        }
}

TEST_P(PivotFigures, ReceivableDetailAgreesPerHouseAndDeadlineAndSumsExactly) {
    RunStaged(false, "", true, 0);
    const std::vector<String> staged = StagedFigures();
    auto window = Open<TfrmYJFYdetailTJ>();
    window->QueryClick();
    EXPECT_EQ(Figures(window->QryTable), staged);

    // House 12 on one deadline, with amounts that add up to whole cents only as money, and one
    // of four decimals that counts as the 33.33 it shows.
    Exec("delete from T_wyFYrec where F_mainID = 12");
    for (const char* amount : {"0.1", "0.2", "0.0049", "0.0051"}) {
        TFeeRow fee;
        fee.House = 12;
        fee.Item = "water";
        fee.Total = amount;
        AddFee(fee);
    }
    TFeeRow other;
    other.House = 12;
    other.Item = "水'费";
    other.Total = "33.3333";
    AddFee(other);
    window->edtFZname->SetText("业主12");
    window->QueryClick();
    ASSERT_EQ(window->QryTable->RecordCount(), 1);
    EXPECT_EQ(window->QryTable->FieldByName("F_SZ3")->AsCurrency(), Currency::FromRaw(3100));
    EXPECT_EQ(window->QryTable->FieldByName("F_SZ2")->AsCurrency(), Currency::FromRaw(333300));
    EXPECT_EQ(window->QryTable->FieldByName("F_totalPrice")->AsCurrency(), Currency::FromRaw(336400));
    EXPECT_EQ(window->QryTable->FieldByName("F_SZ1")->AsCurrency(), Currency());
}

ORV_APP_ON_BOTH_ENGINES(PivotFigures);
