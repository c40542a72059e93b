// Report variables with categories, variables files and the associative array.
#include "TempDir.h"
#include "report/vrClass.h"
#include "report/vrVariables.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

namespace {

// A name with a leading blank opens a category, and the names after it belong to it up to the next
// such name. Here Fees holds Total and Rate, and Dates holds From. No values are assigned, so the
// variables start as Null.
struct Variables : ::testing::Test {
    void SetUp() override {
        for (const char* name : {" Fees", "Total", "Rate", " Dates", "From"})
            v.Add()->Name = name;
    }
    std::vector<String> Names() const {
        std::vector<String> names;
        for (int i = 0; i < v.Count(); ++i)
            names.push_back(v.GetItem(i)->Name);
        return names;
    }
    static std::vector<String> Lines(const TStrings& list) {
        std::vector<String> lines;
        for (int i = 0; i < list.Count(); ++i)
            lines.push_back(list[i]);
        return lines;
    }
    TvrVariables v;
};

TEST_F(Variables, CategoriesAndTheirVariables) {
    TStringList list;
    v.GetCategoriesList(list);
    EXPECT_EQ(Lines(list), (std::vector<String>{"Fees", "Dates"}));
    v.GetVariablesList("Fees", list);
    EXPECT_EQ(Lines(list), (std::vector<String>{"Total", "Rate"}));
    // The list still holds two names from the call above; an empty or unknown category has to
    // clear it.
    v.GetVariablesList("", list);
    EXPECT_EQ(list.Count(), 0);
    v.GetVariablesList("Other", list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(Variables, AddVariableCases) {
    // A new variable goes to the end of its category, so Tax is inserted before the Dates heading
    // and not at the end of the list. An unknown category adds nothing.
    v.AddVariable("Fees", "Tax", 1);
    v.AddVariable("Dates", "To", 2);
    v.AddVariable("Other", "Lost", 3);
    EXPECT_EQ(Names(), (std::vector<String>{" Fees", "Total", "Rate", "Tax", " Dates", "From", "To"}));
    // Total already exists under Fees, so it gets the new value and stays there, whatever category
    // is passed.
    v.AddVariable("Dates", "Total", 9);
    EXPECT_EQ(v.Count(), 7);
    EXPECT_EQ(v.Variables("total").AsInteger(), 9);
    v.DeleteCategory("Fees");
    EXPECT_EQ(Names(), (std::vector<String>{" Dates", "From", "To"}));
    v.DeleteVariable("FROM");
    EXPECT_EQ(Names(), (std::vector<String>{" Dates", "To"}));
    EXPECT_TRUE(VarIsNull(v.Variables("Missing")));
    // Setting a missing name appends it to the whole list, here at index 2 after the Dates heading
    // and To.
    v.SetVariable("Missing", 5);
    EXPECT_EQ(v.IndexOf("missing"), 2);
}

TEST_F(Variables, FileRoundTripGivesTextsAndNulls) {
    TempDir dir;
    v.SetVariable("Total", 3.5);
    v.SetVariable("Rate", "€ 😀");
    v.SaveToFile(dir.File("v.xml"));
    const String text = TempDir::ReadAll(dir.File("v.xml"));
    EXPECT_NE(text.find("<variables>"), String::npos);
    TvrVariables loaded;
    loaded.LoadFromFile(dir.File("v.xml"));
    ASSERT_EQ(loaded.Count(), 5);
    // A file stores values as text, so the number 3.5 comes back as a string.
    EXPECT_EQ(VarType(loaded.Variables("Total")), varString);
    EXPECT_EQ(loaded.Variables("Total").AsString(), "3.5");
    EXPECT_EQ(loaded.Variables("Rate").AsString(), "€ 😀");
    EXPECT_TRUE(VarIsNull(loaded.Variables("From")));
    EXPECT_EQ(loaded.GetItem(0)->Name, " Fees");
}

TEST_F(Variables, EmptyTextReadsBackAsTextAndNullAsNull) {
    // An empty text once came back as Null from a variables file and from a layout.
    v.SetVariable("Total", String());
    TempDir dir;
    v.SaveToFile(dir.File("v.xml"));
    TvrVariables loaded;
    loaded.LoadFromFile(dir.File("v.xml"));
    EXPECT_EQ(VarType(loaded.Variables("Total")), varString);
    EXPECT_EQ(loaded.Variables("Total").AsString(), "");
    EXPECT_TRUE(VarIsNull(loaded.Variables("Rate")));

    // The same distinction between empty text and Null has to survive in a report layout, which is
    // written by another route. Rethrowing errors makes a failed save or load end the test instead
    // of passing unseen.
    vrStartUp();
    TvrReport report(nullptr), back(nullptr);
    for (TvrReport* r : {&report, &back}) {
        r->EngineOptions()->HeadlessMode = true;
        r->EngineOptions()->NewSilentMode = simReThrow;
    }
    report.Variables()->Assign(&v);
    TMemoryStream layout;
    report.SaveToStream(layout);
    // Writing leaves the position at the end, so the stream must be rewound before it is read.
    layout.SetPosition(0);
    back.LoadFromStream(layout);
    EXPECT_EQ(VarType(back.Variables()->Variables("Total")), varString);
    EXPECT_TRUE(VarIsNull(back.Variables()->Variables("Rate")));

    // Files of older versions, which wrote no value for either, still read: both are Null.
    const String old = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<variables>\r\n"
                       "  <item Name=\"Total\"/>\r\n  <item Name=\"Rate\" Value=\"2\"/>\r\n</variables>\r\n";
    TMemoryStream oldFile;
    oldFile.WriteBuffer(old.data(), static_cast<Int64>(old.size()));
    oldFile.SetPosition(0);
    loaded.LoadFromStream(oldFile);
    EXPECT_TRUE(VarIsNull(loaded.Variables("Total")));
    EXPECT_EQ(loaded.Variables("Rate").AsString(), "2");
}

// The index is turned into text, so 1 and "1" name the same item, and the second write to index 1
// replaces the value instead of adding an item. Names match without regard to case, and a missing
// index reads as Null.
TEST(VariableArray, ItemsAreNamedByTheIndexText) {
    TvrArray a;
    a.SetVariable(1, "one");
    a.SetVariable("key", 2);
    a.SetVariable(1, "uno");
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Variables("1").AsString(), "uno");
    EXPECT_EQ(a.Variables("KEY").AsInteger(), 2);
    EXPECT_TRUE(VarIsNull(a.Variables(3)));
}

} // namespace
