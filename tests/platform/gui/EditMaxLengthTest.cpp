// A one-line edit's and a combo box's MaxLength count characters as a database column counts
// them: a character beyond the basic plane («𠀀») counts one and is never cut in half, whether it
// is typed, pasted, committed by an input method or set by the program; typed or pasted text that
// is cut is said (OnTextLimited). The input method's committed text passes the key events as typed
// characters do.
#include "gui/Caret.h"
#include "gui/Clipbrd.h"
#include "gui/Forms.h"
#include "gui/InputSimulation.h"
#include "gui/StdCtrls.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

namespace {

String Repeat(const String& s, int n) {
    String r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

const String Rare = "𠀀"; // U+20000: two 16-bit units, one character

struct TEditForm {
    TForm Form{nullptr};
    TEdit* Edit;
    TComboBox* Combo;
    TEditForm() {
        Edit = new TEdit(&Form);
        Edit->SetParent(&Form);
        Combo = new TComboBox(&Form);
        Combo->SetParent(&Form);
        Combo->SetTop(40);
        Form.Show();
    }
};

} // namespace

TEST(EditMaxLength, TypedCharactersCountOneEachAndNoneIsCutInHalf) {
    TEditForm f;
    f.Edit->SetMaxLength(50);
    int limited = 0;
    f.Edit->OnTextLimited = [&](TObject*) { ++limited; };
    f.Edit->SetFocus();
    const struct {
        const char* Name;
        String Typed;
        String Kept;
        int Limited;
    } cases[] = {
        {"a rare character at the end of a full box", Repeat("a", 49) + Rare, Repeat("a", 49) + Rare, 0},
        {"sixty rare characters", Repeat(Rare, 60), Repeat(Rare, 50), 10},
        {"one more after a full box", Repeat("a", 50) + Rare, Repeat("a", 50), 1},
        {"Chinese", Repeat("王", 55), Repeat("王", 50), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        f.Edit->SetText("");
        limited = 0;
        SimulateTyping(f.Edit, c.Typed);
        EXPECT_EQ(f.Edit->Text(), c.Kept);
        EXPECT_EQ(limited, c.Limited);
    }
}

TEST(EditMaxLength, APasteOrTheProgramsTextIsCutToTheCharactersThatFit) {
    TEditForm f;
    f.Edit->SetMaxLength(50);
    int limited = 0;
    f.Edit->OnTextLimited = [&](TObject*) { ++limited; };
    f.Edit->SetFocus();
    const struct {
        const char* Name;
        String Before;
        bool SelectAll;
        String Pasted;
        String After;
    } pastes[] = {
        {"rare characters", "", false, Repeat(Rare, 60), Repeat(Rare, 50)},
        {"after 49 letters", Repeat("a", 49), false, Rare + Rare, Repeat("a", 49) + Rare},
        {"the selection counts free", Repeat("b", 50), true, Repeat(Rare, 51), Repeat(Rare, 50)},
        {"in the middle", "xy", false, Repeat(Rare, 50), "x" + Repeat(Rare, 48) + "y"},
        {"ten megabytes", "", false, String(10 * 1024 * 1024, 'x'), String(50, 'x')},
    };
    for (const auto& c : pastes) {
        SCOPED_TRACE(c.Name);
        f.Edit->SetText(c.Before);
        if (c.SelectAll)
            f.Edit->SelectAll();
        else
            f.Edit->SetSelStart(c.Before == "xy" ? 1 : static_cast<int>(Utf8ToWide(c.Before).size()));
        limited = 0;
        Clipboard()->SetAsText(c.Pasted);
        f.Edit->PasteFromClipboard();
        EXPECT_EQ(f.Edit->Text(), c.After);
        EXPECT_EQ(limited, 1);
    }
    // The program's text: cut to the limit without a word.
    limited = 0;
    f.Edit->SetText(Repeat("c", 49) + Rare + Rare);
    EXPECT_EQ(f.Edit->Text(), Repeat("c", 49) + Rare);
    f.Edit->SetMaxLength(0);
    f.Edit->SetText(Repeat(Rare, DefaultEditMaxLength + 1));
    EXPECT_EQ(f.Edit->Text(), Repeat(Rare, DefaultEditMaxLength));
    f.Edit->SetMaxLength(3);
    EXPECT_EQ(f.Edit->Text(), Repeat(Rare, 3)) << "a new limit holds the text at once";
    EXPECT_EQ(limited, 0);
}

TEST(EditMaxLength, AComboBoxCountsCharactersToo) {
    TEditForm f;
    f.Combo->SetMaxLength(50);
    f.Combo->SetFocus();
    SimulateTyping(f.Combo, Repeat("a", 49) + Rare);
    EXPECT_EQ(f.Combo->Text(), Repeat("a", 49) + Rare);
    f.Combo->SetText("");
    SimulateTyping(f.Combo, Repeat(Rare, 60));
    EXPECT_EQ(f.Combo->Text(), Repeat(Rare, 50));
    f.Combo->SetText(Repeat("现", 70));
    EXPECT_EQ(f.Combo->Text(), Repeat("现", 50));
}

TEST(EditMaxLength, NumbersOnlyStillTakesDigitsAlone) {
    TEditForm f;
    f.Edit->SetNumbersOnly(true);
    f.Edit->SetMaxLength(4);
    f.Edit->SetFocus();
    SimulateTyping(f.Edit, "1a2b345");
    EXPECT_EQ(f.Edit->Text(), "1234");
}

// Each character an input method commits reaches the key events in turn, with those before it
// already in the edit; a handler may change it or refuse it.
TEST(EditMaxLength, TheInputMethodsTextPassesTheKeyEventsCharacterByCharacter) {
    TEditForm f;
    f.Edit->SetFocus();
    std::vector<String> seen;
    f.Edit->OnKeyPress = [&](TObject*, char16_t& key) {
        seen.push_back(f.Edit->Text());
        if (key == u'x') key = 0;
        if (key == u'１') key = u'1';
    };
    SimulateInputMethodText(f.Edit, u"a１x𠀀b");
    EXPECT_EQ(f.Edit->Text(), "a1" + Rare + "b");
    EXPECT_EQ(seen, (std::vector<String>{"", "a", "a1", "a1" + Rare}));
    // The limit holds the input method's text as well.
    f.Edit->OnKeyPress = nullptr;
    f.Edit->SetText("");
    f.Edit->SetMaxLength(3);
    SimulateInputMethodText(f.Edit, u"𠀀𠀀𠀀𠀀");
    EXPECT_EQ(f.Edit->Text(), Repeat(Rare, 3));
}
