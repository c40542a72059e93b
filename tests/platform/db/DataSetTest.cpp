// The data set: navigation, states and events, Abort, bookmarks, Locate/Lookup, filters,
// calculated and lookup fields, field texts, data links; over each engine.
#include "EngineFixture.h"
#include "db/DataSetFilter.h"
#include "db/DateStorage.h"
#include "rtl/DateUtils.h"
#include "rtl/StrUtils.h"
#include "rtl/Streams.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Runs the same data set checks over each engine, on five T_item rows and a T_kind table of names
// for their kinds. SetUp leaves Q closed and ordered by F_ID, so that a test can attach handlers,
// persistent fields or links before it opens Q. What a test writes is checked through Q's fields
// and, where the table matters, through Rows with a statement of its own. Codes sums up which
// records Q shows and in what order, and TRecordingLink turns notifications into text, so that
// whole sequences can be compared as one string.
class DataSetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Run("create table T_item (F_ID counter, F_code text(10), F_name text(20), F_price currency, "
            "F_qty double, F_flag yesno, F_date datetime, F_kind long)");
        // Later tests lean on the gaps here: 003 has no date, 004 has neither price nor quantity,
        // and the kind 9 of 004 has no row in T_kind. 'gas' is the one name in lower case, which
        // the Locate cases use to tell exact matching from matching without case.
        const char* rows[] = {"('001', 'Water', 10.5, 2, True, #2026-03-01#, 1)",
                              "('002', 'Power', 20, 0.5, False, #2026-03-02#, 2)",
                              "('003', 'gas', 3, 4, False, Null, 1)",
                              "('004', 'Heat', Null, Null, True, #2026-03-04#, 9)",
                              "('005', 'Waste', 7.25, 1, False, #2026-03-05#, 2)"};
        for (const char* r : rows)
            Run(String(
                    "insert into T_item (F_code, F_name, F_price, F_qty, F_flag, F_date, F_kind) values ") +
                r);
        Run("create table T_kind (F_kind long, F_kname text(10))");
        Run("insert into T_kind values (1, 'Utility')");
        Run("insert into T_kind values (2, 'Energy')");
        Q = Query("select * from T_item order by F_ID");
    }
    // Walks Q itself from First to Eof, so the result shows the filter and sort in force, and Q is
    // left at the end and not where it stood. With no record to show, the result is empty.
    String Codes() {
        String s;
        for (Q->First(); !Q->Eof(); Q->Next())
            s += (s.empty() ? "" : ",") + Q->FieldByName("F_code")->AsString();
        return s;
    }
    std::unique_ptr<TADOQuery> Q;
};

TEST_P(DataSetTest, NavigationFollowsThePlatform) {
    Q->Open();
    EXPECT_TRUE(Q->Bof());
    EXPECT_FALSE(Q->Eof());
    EXPECT_EQ(Q->RecNo(), 1);
    EXPECT_EQ(Q->RecordCount(), 5);
    Q->Prior(); // at the start: stays, Bof
    EXPECT_TRUE(Q->Bof());
    Q->Next();
    EXPECT_FALSE(Q->Bof());
    EXPECT_EQ(Q->FieldByName("F_code")->AsString(), "002");
    Q->Last();
    EXPECT_TRUE(Q->Eof());
    EXPECT_EQ(Q->RecNo(), 5);
    Q->Next(); // at the end: stays, Eof
    EXPECT_EQ(Q->RecNo(), 5);
    // MoveBy returns the steps really taken. From record 5, -2 lands on 3; from 3, a move of 10
    // stops at record 5 after 2 steps and sets Eof.
    EXPECT_EQ(Q->MoveBy(-2), -2);
    EXPECT_EQ(Q->RecNo(), 3);
    EXPECT_EQ(Q->MoveBy(10), 2);
    EXPECT_TRUE(Q->Eof());
    Q->SetRecNo(2);
    EXPECT_EQ(Q->FieldByName("F_code")->AsString(), "002");
    EXPECT_EQ(Codes(), "001,002,003,004,005");
}

TEST_P(DataSetTest, EventsComeInThePlatformsOrder) {
    String log;
    // The handlers outlive the call of note, so the label is captured by value, while log is
    // captured by reference so that they all write to one string.
    auto note = [&](const char* what) { return [&log, what](TDataSet*) { log += String(what) + " "; }; };
    Q->BeforeOpen = note("BO");
    Q->AfterOpen = note("AO");
    Q->AfterScroll = note("AS");
    Q->BeforeInsert = note("BI");
    Q->OnNewRecord = note("NR");
    Q->AfterInsert = note("AI");
    Q->BeforePost = note("BP");
    Q->AfterPost = note("AP");
    Q->BeforeEdit = note("BE");
    Q->BeforeDelete = note("BD");
    Q->AfterDelete = note("AD");
    Q->BeforeClose = note("BC");
    Q->AfterClose = note("AC");
    Q->Open();
    Q->Append();
    Q->FieldByName("F_code")->SetAsString("006");
    Q->Post();
    Q->Edit();
    Q->Cancel();
    Q->Delete();
    Q->Close();
    // Open gives BO AO AS, Append BI NR AI AS, Post BP AP, Edit BE, Delete BD AD AS and Close BC
    // AC. Cancel leaves no mark because no cancel event is hooked. NR stands before AI: a new
    // record gets its defaults before AfterInsert sees it.
    EXPECT_EQ(log, "BO AO AS BI NR AI AS BP AP BE BD AD AS BC AC ");
}

TEST_P(DataSetTest, AbortInABeforeEventCancelsTheStep) {
    Q->BeforeInsert = [](TDataSet* ds) {
        if (ds->Eof()) Abort(); // refuse a new record past the last one
    };
    Q->BeforeDelete = [](TDataSet*) { Abort(); };
    Q->Open();
    Q->Last();
    EXPECT_THROW(Q->Append(), EAbort);
    // The exception leaves Append before the state changes, so there is no half-made record to
    // cancel.
    EXPECT_EQ(Q->State(), dsBrowse);
    EXPECT_EQ(Q->RecordCount(), 5);
    EXPECT_THROW(Q->Delete(), EAbort);
    EXPECT_EQ(Q->RecordCount(), 5);
    Q->BeforePost = [](TDataSet*) { Abort(); };
    Q->Edit();
    Q->FieldByName("F_name")->SetAsString("X");
    EXPECT_THROW(Q->Post(), EAbort);
    // A refused Post keeps the record in edit with 'X' still in it. Cancel is what brings 'Waste'
    // back, and the table has not seen the change.
    EXPECT_EQ(Q->State(), dsEdit);
    Q->Cancel();
    EXPECT_EQ(Q->FieldByName("F_name")->AsString(), "Waste");
    EXPECT_EQ(Rows("select F_name from T_item where F_code = '005'"), "Waste");
}

TEST_P(DataSetTest, MovingWhileEditingPostsAModifiedRecordAndCancelsAnUntouchedOne) {
    Q->Open();
    Q->Edit();
    Q->FieldByName("F_name")->SetAsString("Cold");
    Q->Next();
    EXPECT_EQ(Q->State(), dsBrowse);
    // Asked of the table and not of Q, to show that Next really posted the change and did not just
    // keep it in the data set's buffer.
    EXPECT_EQ(Rows("select F_name from T_item where F_code = '001'"), "Cold");
    Q->Append();
    Q->Prior(); // nothing typed: the new record goes
    EXPECT_EQ(Q->RecordCount(), 5);
    EXPECT_THROW(Q->FieldByName("F_name")->SetAsString("x"), EDatabaseError); // not editing
}

TEST_P(DataSetTest, BookmarksSurviveSortingAndCompareInRecordOrder) {
    Q->Open();
    Q->SetRecNo(2);
    const TBookmark b2 = Q->GetBookmark();
    Q->SetRecNo(4);
    const TBookmark b4 = Q->GetBookmark();
    EXPECT_LT(Q->CompareBookmarks(b2, b4), 0);
    EXPECT_GT(Q->CompareBookmarks(b4, b2), 0);
    EXPECT_EQ(Q->CompareBookmarks(b2, b2), 0);
    // An empty bookmark is accepted here and comes before any real one.
    EXPECT_LT(Q->CompareBookmarks(TBookmark(), b2), 0);
    Q->SetSort("F_code DESC"); // 004 now comes before 002
    // A bookmark names a record and not a position, so the comparison follows the current order:
    // b2 came before b4 until the sort turned them round.
    EXPECT_GT(Q->CompareBookmarks(b2, b4), 0);
    Q->GotoBookmark(b2);
    EXPECT_EQ(Q->FieldByName("F_code")->AsString(), "002");
    EXPECT_TRUE(Q->BookmarkValid(b4));
    Q->GotoBookmark(b4);
    Q->Delete();
    EXPECT_FALSE(Q->BookmarkValid(b4));
    // Going to the bookmark of a deleted record throws; it does not settle on a neighbouring
    // record.
    EXPECT_THROW(Q->GotoBookmark(b4), EDatabaseError);
    Q->Close();
    EXPECT_FALSE(Q->BookmarkValid(b2));
}

TEST_P(DataSetTest, LocateAndLookup) {
    Q->Open();
    // Values for several fields come as an array in the order of the names: kind 2 with flag False
    // fits both 002 and 005, and the first one is found. In the same way the partial key "Wa"
    // stops at Water before Waste. Null is looked for like any other value and finds 004, the only
    // record without a price.
    const struct {
        const char* Fields;
        Variant Values;
        TLocateOptions Options;
        const char* Found; // code of the record found, "" for none
    } cases[] = {
        {"F_name", "gas", 0, "003"},
        {"F_name", "GAS", 0, ""},
        {"F_name", "GAS", loCaseInsensitive, "003"},
        {"F_name", "Wa", 0, ""},
        {"F_name", "Wa", loPartialKey, "001"},
        {"F_name", "wast", loPartialKey | loCaseInsensitive, "005"},
        {"F_kind;F_flag", VarArrayOf({2, false}), 0, "002"},
        {"F_price", Null(), 0, "004"},
        {"F_price", 7.25, 0, "005"},
        {"F_date", VarFromDateTime(StorageEncodeDate(2026, 3, 4)), 0, "004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fields + String(" ") + (VarIsArray(c.Values) ? String("[...]") : VarToStr(c.Values)));
        // Each case starts at 001, so a Locate that finds nothing must still show 001: a failed
        // search leaves the cursor where it was.
        Q->First();
        const bool found = Q->Locate(c.Fields, c.Values, c.Options);
        EXPECT_EQ(found, *c.Found != '\0');
        EXPECT_EQ(Q->FieldByName("F_code")->AsString(), found ? c.Found : "001");
    }
    Q->First();
    EXPECT_EQ(VarToStr(Q->Lookup("F_code", "005", "F_name")), "Waste");
    EXPECT_TRUE(VarIsNull(Q->Lookup("F_code", "999", "F_name")));
    // Several result fields come back as an array counted from 0, so index 1 is F_kind, here 2 for
    // Power.
    const Variant both = Q->Lookup("F_code", "002", "F_name;F_kind");
    EXPECT_EQ(VarToStr(VarArrayGet(both, {1})), "2");
    EXPECT_EQ(Q->RecNo(), 1); // Lookup does not move
}

TEST_P(DataSetTest, FilterTextAndOnFilterRecord) {
    Q->Open();
    // A Null fails an ordinary comparison: 004 has no price and so is missing from F_price > 5.
    // The "not" takes in only its bracket; over the whole condition it would let 002, 003 and 005
    // through as well. In '*a?e*' the ? is exactly one character: "ate" in Water fits, "aste" in
    // Waste has one too many. Names are compared without regard to case, in = and in like.
    const struct {
        const char* Filter;
        const char* Codes;
    } cases[] = {
        {"F_kind = 1", "001,003"},
        {"F_name = 'WATER'", "001"},
        {"F_price > 5 and F_qty <= 2", "001,002,005"},
        {"F_price is null or F_name like 'w%'", "001,004,005"},
        {"not (F_kind = 1) and F_flag = True", "004"},
        {"F_date >= #2026-03-02# and F_date < #2026-03-05#", "002,004"},
        {"F_kind in (2, 9)", "002,004,005"},
        {"[F_name] like '*a?e*'", "001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Filter);
        Q->SetFilter(c.Filter);
        Q->SetFiltered(true);
        EXPECT_EQ(Codes(), c.Codes);
        Q->SetFiltered(false);
    }
    // The text is parsed when it is set, so a broken filter is refused here even though Filtered
    // is off.
    EXPECT_THROW(Q->SetFilter("F_kind = "), EDatabaseError);
    Q->SetFilter("");
    // With the text emptied the handler alone decides. The quantities 2 and 4 pass; the Null of
    // 004 reads as 0 and is left out.
    Q->OnFilterRecord = [](TDataSet* ds, bool& accept) { accept = ds->FieldByName("F_qty")->AsFloat() >= 2; };
    Q->SetFiltered(true);
    EXPECT_EQ(Codes(), "001,003");
    EXPECT_EQ(Q->RecordCount(), 2);
}

namespace {

String RepeatedFilterText(const String& Text, int Count) {
    String s;
    for (int i = 0; i < Count; ++i)
        s += Text;
    return s;
}

} // namespace

TEST_P(DataSetTest, FilterNestingIsBoundedAndLongChainsStayFlat) {
    // 25,000 brackets once overflowed the stack while parsing: refused with a message, in a child
    // process so that a crash fails this test instead of ending the run.
    const String brackets = RepeatedFilterText("(", 25000) + "F_kind = 1" + RepeatedFilterText(")", 25000);
    const String nots = RepeatedFilterText("not ", 25000) + "F_kind = 1";
    EXPECT_EXIT(
        {
            int refused = 0;
            for (const String& text : {brackets, nots}) {
                // Each text has its own try, so that refusing the brackets does not skip the nots.
                // The match on stderr would be content with one message; the exit code of 0 is
                // what demands both refusals.
                try {
                    TFilterExpression e(text);
                } catch (const EDatabaseError& e) {
                    std::fprintf(stderr, "%s\n", e.Message().c_str());
                    ++refused;
                }
            }
            std::exit(refused == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Invalid filter: nested more than 200 levels deep");

    // Nesting within the bound, and a chain of 50,000 conditions, still filter.
    Q->Open();
    // Ninety nots cancel out in pairs, which leaves F_kind = 1 and so 001 and 003. With their
    // brackets they come to 180 openings, below the bound of 200.
    Q->SetFilter(RepeatedFilterText("not (", 90) + "F_kind = 1" + RepeatedFilterText(")", 90));
    Q->SetFiltered(true);
    EXPECT_EQ(Codes(), "001,003");
    // "and" binds tighter than "or", so the 25,000 tests of F_qty join only the last F_kind = 7.
    // No record has kind 7, and F_kind = 2 alone picks 002 and 005. Filtered is still on, so the
    // new text takes effect at once.
    Q->SetFilter("F_kind = 2" + RepeatedFilterText(" or F_kind = 7", 25000) + RepeatedFilterText(" and F_qty > 0", 25000));
    EXPECT_EQ(Codes(), "002,005");
}

TEST_P(DataSetTest, CalculatedAndLookupFields) {
    auto kinds = Query("select * from T_kind");
    kinds->Open();
    // Persistent fields: the data fields named, a calculated and a lookup field added.
    std::vector<std::unique_ptr<TField>> fields;
    // Fields tied to Q before it opens take the place of those it would make itself, which is why
    // the count below is 6 and F_ID is not among them. The vector owns the fields; the pointer
    // handed back stays good while the vector grows, since each field is an object of its own on
    // the heap.
    auto add = [&](std::unique_ptr<TField> f, const char* name) {
        f->SetFieldName(name);
        f->SetDataSet(Q.get());
        fields.push_back(std::move(f));
        return fields.back().get();
    };
    add(std::make_unique<TStringField>(), "F_code");
    add(std::make_unique<TBCDField>(), "F_price");
    add(std::make_unique<TFloatField>(), "F_qty");
    add(std::make_unique<TIntegerField>(), "F_kind");
    TField* total = add(std::make_unique<TFloatField>(), "F_total");
    total->SetFieldKind(fkCalculated);
    TField* kname = add(std::make_unique<TStringField>(), "F_kname");
    kname->SetFieldKind(fkLookup);
    // The key is read from Q's F_kind, looked for in the F_kind of kinds, and the F_kname found
    // there becomes the value. kinds is opened beforehand, so that its records are there to
    // search.
    kname->SetKeyFields("F_kind");
    kname->SetLookupDataSet(kinds.get());
    kname->SetLookupKeyFields("F_kind");
    kname->SetLookupResultField("F_kname");
    int calcCalls = 0;
    // F_total takes a value only in the state dsCalcFields, so this handler is the place to set
    // it. The first record gives 10.5 * 2 = 21, the second 20 * 0.5 = 10.
    Q->OnCalcFields = [&](TDataSet* ds) {
        ++calcCalls;
        EXPECT_EQ(ds->State(), dsCalcFields);
        ds->FieldByName("F_total")->SetAsFloat(ds->FieldByName("F_price")->AsFloat() *
                                               ds->FieldByName("F_qty")->AsFloat());
    };
    Q->Open();
    EXPECT_FALSE(Q->DefaultFields());
    EXPECT_EQ(Q->FieldCount(), 6);
    EXPECT_DOUBLE_EQ(total->AsFloat(), 21.0);
    EXPECT_EQ(kname->AsString(), "Utility");
    Q->Next();
    EXPECT_DOUBLE_EQ(total->AsFloat(), 10.0);
    EXPECT_EQ(kname->AsString(), "Energy");
    Q->SetRecNo(4);
    EXPECT_TRUE(kname->IsNull()); // kind 9 has no name
    // Changing the key in an edit changes the lookup; so does choosing the lookup value.
    Q->Edit();
    Q->FieldByName("F_kind")->SetAsInteger(1);
    EXPECT_EQ(kname->AsString(), "Utility");
    // Setting a lookup field works backwards: "Energy" is found in T_kind and its key 2 goes into
    // F_kind, which is the column that Post then writes.
    kname->SetAsString("Energy");
    EXPECT_EQ(Q->FieldByName("F_kind")->AsInteger(), 2);
    Q->Post();
    EXPECT_EQ(Rows("select F_kind from T_item where F_code = '004'"), "2");
    EXPECT_GT(calcCalls, 0);
    EXPECT_THROW(total->SetAsFloat(1), EDatabaseError); // only while calculating
}

TEST_P(DataSetTest, FieldTextsFollowFormatsAndEvents) {
    Q->Open();
    TField* price = Q->FieldByName("F_price");
    TField* qty = Q->FieldByName("F_qty");
    TField* date = Q->FieldByName("F_date");
    TField* flag = Q->FieldByName("F_flag");
    EXPECT_EQ(price->AsString(), "10.5");
    EXPECT_EQ(qty->DisplayText(), "2");
    // FieldByName hands back a plain TField, and the setters for formats belong to the kinds of
    // field, hence the casts here and below.
    dynamic_cast<TNumericField*>(qty)->SetDisplayFormat("0.00");
    EXPECT_EQ(qty->DisplayText(), "2.00");
    EXPECT_EQ(qty->Text(), "2"); // the edit text ignores the display format
    dynamic_cast<TDateTimeField*>(date)->SetDisplayFormat("yyyymmdd");
    EXPECT_EQ(date->DisplayText(), "20260301");
    EXPECT_EQ(date->AsString(), "2026-03-01");
    EXPECT_EQ(flag->DisplayText(), "True");
    // The text for True comes first and the one for False after the semicolon.
    dynamic_cast<TBooleanField*>(flag)->SetDisplayValues("是;否");
    EXPECT_EQ(flag->DisplayText(), "是");
    // The display argument tells which text is wanted: brackets when the value is shown, the bare
    // value when it is edited.
    qty->OnGetText = [](TField* f, String& text, bool display) {
        text = display ? "[" + f->AsString() + "]" : f->AsString();
    };
    EXPECT_EQ(qty->DisplayText(), "[2]");
    EXPECT_EQ(price->Alignment(), taRightJustify);
    EXPECT_EQ(Q->FieldByName("F_name")->Alignment(), taLeftJustify);
    EXPECT_EQ(Q->FieldByName("F_name")->DisplayWidth(), 20);
    EXPECT_EQ(Q->FieldByName("F_name")->Size(), 20);
    // Null shows nothing.
    Q->SetRecNo(4);
    EXPECT_TRUE(price->IsNull());
    EXPECT_EQ(price->DisplayText(), "");
    EXPECT_EQ(price->AsFloat(), 0.0);
    // Typed text goes through the field's conversions and OnSetText.
    Q->Edit();
    price->SetText("12.345");
    // Currency counts ten-thousandths in a whole number, so 12.345 is 123450 raw.
    EXPECT_EQ(price->AsCurrency(), Currency::FromRaw(123450));
    EXPECT_THROW(price->SetText("abc"), EConvertError);
    // Typed text is matched against the display values set above, so the second word gives False.
    // A word that is neither raises EDatabaseError, while a bad number raises EConvertError.
    flag->SetText("否");
    EXPECT_FALSE(flag->AsBoolean());
    EXPECT_THROW(flag->SetText("maybe"), EDatabaseError);
    // Empty text clears the field to Null; it is not an error of conversion.
    date->SetText("");
    EXPECT_TRUE(date->IsNull());
    // With OnSetText set, storing the value is up to the handler. It uses SetAsString, which does
    // not lead back into OnSetText as SetText would.
    Q->FieldByName("F_name")->OnSetText = [](TField* f, const String& t) { f->SetAsString(Trim(t)); };
    Q->FieldByName("F_name")->SetText("  Steam  ");
    EXPECT_EQ(Q->FieldByName("F_name")->AsString(), "Steam");
    EXPECT_TRUE(Q->FieldByName("F_kind")->IsValidChar('7'));
    EXPECT_FALSE(Q->FieldByName("F_kind")->IsValidChar('x'));
    // The point is refused for a whole-number field and accepted for the double below.
    EXPECT_FALSE(Q->FieldByName("F_kind")->IsValidChar('.'));
    EXPECT_TRUE(qty->IsValidChar('.'));
    Q->Post();
}

TEST_P(DataSetTest, OnChangeChainsAndOnValidateRefuses) {
    Q->Open();
    TField* price = Q->FieldByName("F_price");
    TField* qty = Q->FieldByName("F_qty");
    TField* kind = Q->FieldByName("F_kind");
    // As the fee ledger does: a change of one field recomputes another, whose change runs on.
    qty->OnChange = [&](TField*) { price->SetAsFloat(qty->AsFloat() * 10); };
    price->OnChange = [&](TField*) { kind->SetAsInteger(static_cast<int>(price->AsFloat())); };
    // Validation comes before the value is stored: after -1 the quantity is still 3, and since the
    // chain of OnChange has not run again, the price and kind posted are both 30.
    qty->OnValidate = [](TField* f) {
        if (f->AsFloat() < 0) throw EDatabaseError("negative");
    };
    Q->Edit();
    qty->SetAsFloat(3);
    EXPECT_EQ(price->AsFloat(), 30.0);
    EXPECT_EQ(kind->AsInteger(), 30);
    EXPECT_THROW(qty->SetAsFloat(-1), EDatabaseError);
    EXPECT_EQ(qty->AsFloat(), 3.0);
    // OldValue is what the record held before the edit, 2, and not the 3 assigned just before.
    EXPECT_EQ(qty->OldValue().AsDouble(), 2.0);
    Q->Post();
    EXPECT_EQ(Rows("select F_qty, F_price, F_kind from T_item where F_code = '001'"), "3,30,30");
}

TEST_P(DataSetTest, MemoFieldsShowTheirKindAndStreamTheirText) {
    Run("create table T_memo (F_m memo)");
    Run("insert into T_memo values ('line one')");
    Run("insert into T_memo values (Null)");
    auto q = Query("select * from T_memo");
    q->Open();
    auto* memo = dynamic_cast<TMemoField*>(q->Fields()[0]);
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->IsBlob());
    // The display text tells only whether there is something in the memo: capitals when it holds
    // text, small letters when it is Null, as the second record shows. The text itself comes from
    // AsString.
    EXPECT_EQ(memo->DisplayText(), "(MEMO)");
    EXPECT_EQ(memo->AsString(), "line one");
    TMemoryStream out;
    memo->SaveToStream(out);
    EXPECT_EQ(out.Size(), 8);
    q->Next();
    EXPECT_EQ(memo->DisplayText(), "(memo)");
    q->Edit();
    // Saving left the stream at its end; it is set back so that loading begins with the first byte
    // of the text.
    out.SetPosition(0);
    memo->LoadFromStream(out);
    q->Post();
    EXPECT_EQ(Rows("select count(*) from T_memo where F_m = 'line one'"), "2");
}

TEST_P(DataSetTest, RequiredFieldsMustHaveAValue) {
    Q->Open();
    Q->FieldByName("F_code")->SetRequired(true);
    Q->Append();
    Q->FieldByName("F_name")->SetAsString("x");
    // FAIL is reached only when Post lets the record through. The refusal keeps the data set in
    // dsInsert with what was typed, so the record has to be cancelled afterwards.
    try {
        Q->Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'F_code' must have a value");
    }
    EXPECT_EQ(Q->State(), dsInsert);
    Q->Cancel();
}

// A link that records what it is told.
TEST_P(DataSetTest, FieldsStoredTogetherHoldWhatTheirSettersGive) {
    // In batch mode the posted records wait in the data set until UpdateBatch, so the fields can
    // be compared first and the table afterwards.
    Q->SetLockType(ltBatchOptimistic);
    Q->Open();
    TField* const fields[] = {Q->FieldByName("F_code"), Q->FieldByName("F_name"), Q->FieldByName("F_price"),
                              Q->FieldByName("F_qty"),  Q->FieldByName("F_date"), Q->FieldByName("F_kind")};
    // A field with a change handler goes through its setter, handler and all.
    int nameChanges = 0;
    fields[1]->OnChange = [&](TField*) { ++nameChanges; };
    // This record, filled setter by setter, is the model; the next one gets the same values in a
    // single StoreFieldValues call and must come out equal.
    Q->Append();
    fields[0]->SetAsString("006");
    fields[1]->SetAsString("水费");
    fields[2]->SetAsCurrency(Currency::FromRaw(123456));
    fields[3]->SetAsFloat(2.5);
    fields[4]->SetAsDateTime(EncodeDate(2027, 3, 31));
    fields[5]->SetAsInteger(7);
    Q->Post();
    std::vector<Variant> bySetters;
    for (TField* f : fields)
        bySetters.push_back(f->AsVariant());
    const Variant values[] = {String("006"), String("水费"), Currency::FromRaw(123456), 2.5,
                              VarFromDateTime(EncodeDate(2027, 3, 31)), 7};
    Q->Append();
    Q->StoreFieldValues(fields, values, std::size(fields));
    EXPECT_TRUE(Q->Modified());
    Q->Post();
    // One change for each record: storing the values together has called the handler just as the
    // setter did.
    EXPECT_EQ(nameChanges, 2);
    for (size_t i = 0; i < std::size(fields); ++i) {
        SCOPED_TRACE(fields[i]->FieldName());
        // The type is compared as well as the text, since values of different types can read the
        // same.
        EXPECT_EQ(VarType(fields[i]->AsVariant()), VarType(bySetters[i]));
        EXPECT_EQ(VarToStr(fields[i]->AsVariant()), VarToStr(bySetters[i]));
    }
    Q->UpdateBatch(arAll);
    const String both = Rows("select F_name, F_price, F_qty, F_date, F_kind from T_item where F_code = '006'");
    // Rows parts records with a semicolon, so the two halves are the two records with code 006.
    // Equal halves mean that both ways of storing wrote the same to the table.
    const size_t second = both.find(';');
    ASSERT_NE(second, String::npos) << both;
    EXPECT_EQ(both.substr(0, second), both.substr(second + 1));
    EXPECT_EQ(both.substr(0, both.find(',')), "水费");
    // A read-only field refuses as its setter does; outside editing nothing is stored.
    Q->Append();
    fields[5]->SetReadOnly(true);
    EXPECT_THROW(Q->StoreFieldValues(&fields[5], &values[5], 1), EDatabaseError);
    Q->Cancel();
    // Cancel has ended the insert, so with the field writable again the refusal that follows can
    // only come from not editing.
    fields[5]->SetReadOnly(false);
    EXPECT_THROW(Q->StoreFieldValues(&fields[5], &values[5], 1), EDatabaseError);
}

// Adds one word to Log for each notification, in the order they come, so that a missing, extra or
// misplaced one breaks the comparison. A scroll is logged with the distance the link's window
// moved, not the cursor: 0 means the current record changed inside the window. A record
// notification without a field concerns the record as a whole. Log only grows; tests clear it
// between steps.
class TRecordingLink : public TDataLink {
public:
    String Log;

protected:
    void ActiveChanged() override { Log += Active() ? "active " : "inactive "; }
    void DataSetChanged() override { Log += "changed "; }
    void DataSetScrolled(int Distance) override { Log += "scrolled" + std::to_string(Distance) + " "; }
    void EditingChanged() override { Log += Editing() ? "editing " : "browsing "; }
    void RecordChanged(TField* Field) override {
        Log += Field ? "field:" + Field->FieldName() + " " : "record ";
    }
    void UpdateData() override { Log += "update "; }
    void LayoutChanged() override { Log += "layout "; }
    void ReadFailedChanged() override { Log += "readfailed "; }
};

TEST_P(DataSetTest, DataLinksSeeAWindowThatFollowsTheCurrentRecord) {
    TDataSource ds;
    ds.SetDataSet(Q.get());
    TRecordingLink link;
    link.SetDataSource(&ds);
    link.SetBufferCount(3);
    String dataChanges;
    ds.OnDataChange = [&](TObject*, TField* f) { dataChanges += f ? f->FieldName() + " " : "- "; };
    Q->Open();
    EXPECT_EQ(link.Log, "active ");
    EXPECT_EQ(link.RecordCount(), 3);
    EXPECT_EQ(link.ActiveRecord(), 0);
    link.Log.clear();
    // The window holds 3 of the 5 records. Two moves take the active row from 0 to 2, the last
    // one, with the window still; the third has to shift the window by one, so the distances
    // logged are 0, 0 and 1.
    Q->Next();
    Q->Next();
    EXPECT_EQ(link.ActiveRecord(), 2);
    Q->Next(); // the window moves one record
    EXPECT_EQ(link.ActiveRecord(), 2);
    EXPECT_EQ(link.FirstRecord(), 1);
    EXPECT_EQ(link.Log, "scrolled0 scrolled0 scrolled1 ");
    // Painting another row: fields read that record while it is active.
    link.SetActiveRecord(0);
    EXPECT_EQ(Q->FieldByName("F_code")->AsString(), "002");
    // Back to the row of the current record. The window starts at 002, so row 2 is 004; left on
    // row 0, the fields would go on reading 002.
    link.SetActiveRecord(2);
    EXPECT_EQ(Q->FieldByName("F_code")->AsString(), "004");
    Q->Last();
    EXPECT_EQ(link.FirstRecord(), 2);
    EXPECT_EQ(link.ActiveRecord(), 2);
    link.Log.clear();
    Q->Edit();
    Q->FieldByName("F_name")->SetAsString("N");
    Q->Post();
    // "update" comes before "browsing": the links are asked for what they still hold while the
    // record can take it, and only then does the editing end.
    EXPECT_EQ(link.Log, "editing record field:F_name update browsing changed ");
    link.Log.clear();
    Q->DisableControls();
    Q->First();
    Q->Next();
    EXPECT_EQ(link.Log, "");
    Q->EnableControls();
    EXPECT_EQ(link.Log, "changed ");
    // First and Next lead to the second record, while the window began at the third. It moves back
    // only as far as needed to hold the current record, so it starts at 1 and not at 0.
    EXPECT_EQ(link.FirstRecord(), 1);
    Q->Close();
    EXPECT_FALSE(link.Active());
    EXPECT_NE(dataChanges.find("F_name"), String::npos);
}

// A data set closed because its reading failed knows it, and its links hear of it though it is
// closed, until an opening succeeds or the open data set is closed; a caller whose reading failed
// before the data set's own opening marks it so itself.
TEST_P(DataSetTest, AReadingThatFailedIsKnownUntilTheNextOpening) {
    TDataSource ds;
    ds.SetDataSet(Q.get());
    TRecordingLink link;
    link.SetDataSource(&ds);
    Q->SQL()->SetText("select * from T_none");
    // The link never became active, so it hears of the failure alone, with no "inactive" before
    // it.
    EXPECT_ANY_THROW(Q->Open());
    EXPECT_FALSE(Q->Active());
    EXPECT_TRUE(Q->ReadFailed());
    EXPECT_EQ(link.Log, "readfailed ");
    Q->Close(); // closed already: nothing read since
    EXPECT_TRUE(Q->ReadFailed());
    link.Log.clear();
    Q->SQL()->SetText("select * from T_item order by F_ID");
    Q->Open();
    EXPECT_FALSE(Q->ReadFailed());
    EXPECT_EQ(link.Log, "active ");
    link.Log.clear();
    Q->Close();
    EXPECT_FALSE(Q->ReadFailed());
    Q->SetReadFailed(true);
    EXPECT_TRUE(Q->ReadFailed());
    Q->SetReadFailed(true); // no change, nothing told
    EXPECT_EQ(link.Log, "inactive readfailed ");
    Q->Open();
    EXPECT_FALSE(Q->ReadFailed()) << "read since";
}

TEST_P(DataSetTest, ADataSourceEditsThroughItsLinks) {
    TDataSource ds;
    ds.SetDataSet(Q.get());
    TRecordingLink link;
    link.SetDataSource(&ds);
    Q->Open();
    EXPECT_TRUE(link.Edit());
    EXPECT_EQ(Q->State(), dsEdit);
    Q->Cancel();
    // With AutoEdit off, link.Edit answers false and leaves Q browsing, so a caller has to look at
    // the answer before it changes a field.
    ds.SetAutoEdit(false);
    EXPECT_FALSE(link.Edit());
    EXPECT_EQ(Q->State(), dsBrowse);
    // Disabling the source makes its link inactive without Q being closed.
    ds.SetEnabled(false);
    EXPECT_FALSE(link.Active());
}

// A field's Index moves it among the data set's fields, kept within the list; the links of an
// open data set take it as a new layout.
TEST_P(DataSetTest, AFieldsIndexMovesItAmongTheFields) {
    TDataSource ds;
    ds.SetDataSet(Q.get());
    TRecordingLink link;
    link.SetDataSource(&ds);
    Q->Open();
    auto names = [&] {
        String s;
        for (TField* f : Q->Fields())
            s += (s.empty() ? "" : ",") + f->FieldName();
        return s;
    };
    ASSERT_EQ(names(), "F_ID,F_code,F_name,F_price,F_qty,F_flag,F_date,F_kind");
    struct Case {
        const char* Field;
        int Index;
        const char* Names;
        const char* Log;
    };
    // Each case starts from the order the one before it left, so their sequence matters. An index
    // past the end becomes the last place, 99 being taken as 7, and a negative one becomes 0. The
    // last case asks for the place F_code already has, so the links are told nothing.
    const Case cases[] = {
        {"F_name", 0, "F_name,F_ID,F_code,F_price,F_qty,F_flag,F_date,F_kind", "layout "},
        {"F_ID", 7, "F_name,F_code,F_price,F_qty,F_flag,F_date,F_kind,F_ID", "layout "},
        {"F_qty", 99, "F_name,F_code,F_price,F_flag,F_date,F_kind,F_ID,F_qty", "layout "},
        {"F_code", -4, "F_code,F_name,F_price,F_flag,F_date,F_kind,F_ID,F_qty", "layout "},
        {"F_code", 0, "F_code,F_name,F_price,F_flag,F_date,F_kind,F_ID,F_qty", ""},
    };
    for (const Case& c : cases) {
        link.Log.clear();
        Q->FieldByName(c.Field)->SetIndex(c.Index);
        EXPECT_EQ(names(), c.Names) << c.Field << " " << c.Index;
        EXPECT_EQ(link.Log, c.Log) << c.Field << " " << c.Index;
    }
    // The values stay with their fields.
    Q->First();
    EXPECT_EQ(Q->Fields()[0]->AsString(), "001");
    EXPECT_EQ(Q->FieldByName("F_name")->AsString(), "Water");
    // A field outside any data set has no place to move to.
    TIntegerField loose;
    loose.SetIndex(3);
    EXPECT_EQ(loose.Index(), -1);
}

// The tests above are parameterized and run only once the suite is instantiated, here with both
// engines.
ORV_ON_BOTH_ENGINES(DataSetTest);

} // namespace
