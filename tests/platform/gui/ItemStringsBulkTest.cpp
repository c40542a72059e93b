// Entries of list controls given all at once (AddStrings, Assign) end as adding them one by one
// would leave them: order, objects, the entry shown and the text.
#include "gui/Forms.h"
#include "gui/StdCtrls.h"

#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fills combo and list boxes in bulk and checks that they end as they should. For each case two
// combo boxes get the same style, sorting, earlier entries and typed text; the first then takes
// the new entries through AddObject, the second through AddStrings, and snapshots of both must be
// equal. The table spells out no expected order, so the one-by-one box defines what is right. A
// second test holds Assign to orders written out in full.
struct TMark : TObject {};

// The defaulted comparison covers every field, so a field added here is compared too once Shown
// fills it.
struct TShown {
    std::vector<String> Texts;
    std::vector<TObject*> Objects;
    int ItemIndex = 0;
    String Text;
    int Changes = 0;
    bool operator==(const TShown&) const = default;
};

template <typename Box> TShown Shown(Box* box, int changes) {
    TShown s;
    for (Integer i = 0; i < box->Items()->Count(); ++i) {
        s.Texts.push_back(box->Items()->Strings(i));
        s.Objects.push_back(box->Items()->Objects(i));
    }
    s.ItemIndex = box->ItemIndex();
    s.Text = box->Text();
    s.Changes = changes;
    return s;
}

struct TCase {
    const char* What;
    bool Sorted;
    TComboBoxStyle Style;
    std::vector<String> Before; // entries the box has already
    String Typed;               // text of an editable box before the entries come
    std::vector<String> Entries;
};

} // namespace

TEST(ItemStringsBulk, ComboBoxTakesManyEntriesAsOneByOne) {
    std::vector<String> many;
    // The numbers repeat every 101 steps while the prefix changes every third, so equal and
    // case-equal texts meet in the sort: 0, 101 and 202 give memo0, Memo0 and Memo0.
    for (int i = 0; i < 300; ++i)
        many.push_back((i % 3 ? "Memo" : "memo") + std::to_string((i * 37) % 101));
    const TCase cases[] = {
        {"unsorted", false, csDropDown, {}, "", {"b", "a", "C", "a"}},
        {"sorted, equal and case-equal entries keep their order", true, csDropDown, {}, "", {"b", "B", "a", "b", "A", "c"}},
        {"sorted, many", true, csDropDown, {}, "", many},
        {"sorted, wide characters", true, csDropDown, {}, "", {"乙", "甲", "Zeta", "丙", "alpha"}},
        {"editable keeps its text", true, csDropDown, {}, "typed", {"x", "typed", "y"}},
        {"drop-down list shows none", false, csDropDownList, {}, "", {"x", "y"}},
        {"owner drawn, sorted", true, csOwnerDrawFixed, {}, "", {"Page1", "Memo2", "Band1", "Memo1"}},
        {"into a box with entries", true, csDropDown, {"m", "a"}, "", {"z", "b", "n"}},
        {"one entry", true, csDropDown, {}, "", {"only"}},
        {"none", true, csDropDown, {}, "", {}},
    };
    for (const TCase& c : cases) {
        // Sized once, so the addresses handed out below stay valid, and declared before the form,
        // so the marks outlive the boxes that point to them. A mark of its own tells an entry from
        // another with the same text.
        std::vector<TMark> marks(c.Entries.size());
        TStringList source;
        for (size_t i = 0; i < c.Entries.size(); ++i)
            source.AddObject(c.Entries[i], &marks[i]);
        TForm form(nullptr);
        int changes[2] = {0, 0};
        TComboBox* boxes[2];
        for (int k = 0; k < 2; ++k) {
            auto* box = boxes[k] = new TComboBox(&form);
            box->SetParent(&form);
            box->SetStyle(c.Style);
            box->SetSorted(c.Sorted);
            for (const String& s : c.Before)
                box->Items()->Add(s);
            if (!c.Typed.empty()) box->SetText(c.Typed);
            // Attached after the setup, so only changes caused by adding the entries are counted.
            box->OnChange = [&changes, k](TObject*) { ++changes[k]; };
        }
        for (Integer i = 0; i < source.Count(); ++i)
            boxes[0]->Items()->AddObject(source.Strings(i), source.Objects(i));
        boxes[1]->Items()->AddStrings(source);
        EXPECT_EQ(Shown(boxes[1], changes[1]), Shown(boxes[0], changes[0])) << c.What;
        EXPECT_EQ(boxes[1]->Items()->Count(), static_cast<Integer>(c.Before.size() + c.Entries.size())) << c.What;
        // The entries stay usable: chosen from code, found by their object.
        if (!c.Entries.empty()) {
            // Looked up by object because sorting may have moved the entry and its text may occur
            // twice.
            boxes[1]->SetItemIndex(boxes[1]->Items()->IndexOfObject(&marks.back()));
            EXPECT_EQ(boxes[1]->Text(), c.Entries.back()) << c.What;
        }
    }
}

TEST(ItemStringsBulk, AssigningEntriesReplacesThemInOrder) {
    TForm form(nullptr);
    auto* box = new TComboBox(&form);
    box->SetParent(&form);
    box->SetSorted(true);
    box->Items()->SetCommaText("old,entries");
    TStringList source;
    source.SetCommaText("Times,Arial,Courier,arial");
    box->Items()->Assign(source);
    // Arial and arial differ only in case and keep their order from the source; the old entries
    // are gone.
    EXPECT_EQ(box->Items()->CommaText(), "Arial,arial,Courier,Times");
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetSorted(true);
    list->Items()->Assign(source);
    EXPECT_EQ(list->Items()->CommaText(), "Arial,arial,Courier,Times");
}
