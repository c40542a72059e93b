// The display format editor: its categories and formats, how it opens on a format and what it
// writes back.
#include "EditDialogsFixture.h"
#include "report/designer/vrEditFormat.h"

#include <gtest/gtest.h>

namespace {

class FormatEditorTest : public EditDialogsTest {
protected:
    // Opens the editor on the format, lets the handler play the user, answers with the result.
    int Run(const TvrFormat& start, std::function<void(TvrFormatEditorForm*)> play, int result = mrOk) {
        delete Editor;
        Editor = new TvrFormatEditorForm(Designer.get()); // the designer frees the last one
        Editor->Format()->Assign(&start);
        User.Form([=](TCustomForm* f) {
            play(static_cast<TvrFormatEditorForm*>(f));
            return result;
        });
        return Editor->ShowModal();
    }
    static std::unique_ptr<TvrFormat> Of(TvrFormatKind kind, const String& str, const String& sep = ",") {
        auto f = std::make_unique<TvrFormat>();
        f->SetKind(kind);
        f->SetFormatStr(str);
        f->SetDecimalSeparator(sep);
        return f;
    }
    TvrFormatEditorForm* Editor = nullptr;
};

TEST_F(FormatEditorTest, ListsTheCategoriesAndTheSamplesOfEach) {
    Run(*Of(fkText, ""), [](TvrFormatEditorForm* d) {
        std::vector<String> categories;
        for (int i = 0; i < d->CategoryLB->Items()->Count(); ++i)
            categories.push_back(d->CategoryLB->Items()->Strings(i));
        EXPECT_EQ(categories, (std::vector<String>{"文本 (未格式化)", "数字", "日期/时间", "布林"}));
        EXPECT_EQ(d->CategoryLB->ItemIndex(), 0);
        const struct {
            int category, count;
            bool separator;
            const char* first;
        } cases[] = {{0, 0, false, ""}, {1, 4, true, "%g"}, {2, 7, false, "mm.dd.yyyy"}, {3, 4, false, "0,1"}};
        for (const auto& c : cases) {
            d->CategoryLB->SetItemIndex(c.category);
            d->CategoryLB->Click();
            EXPECT_EQ(d->FormatLB->Items()->Count(), c.count) << c.category;
            EXPECT_EQ(d->SplE->Enabled(), c.separator) << c.category;
            if (c.count) {
                EXPECT_EQ(d->EntryFormat(0), c.first) << c.category;
            }
        }
    });
    EXPECT_EQ(User.Requests()[0].Caption, "显示格式");
}

TEST_F(FormatEditorTest, OpensOnTheFormatsEntryOrOnNoneAndKeepsTheString) {
    const struct {
        TvrFormatKind kind;
        const char* str;
        int entry;
        const char* sample;
    } cases[] = {{fkNumeric, "%2.2f", 1, "1234.50;%2.2f"},
                 {fkDateTime, "hh:mm", 3, "02:14;hh:mm"},
                 {fkBoolean, "No,Yes", 1, "No,Yes;No,Yes"},
                 {fkNumeric, "%9.9x", -1, ""}};
    for (const auto& c : cases) {
        Run(*Of(c.kind, c.str, "."), [&](TvrFormatEditorForm* d) {
            EXPECT_EQ(d->CategoryLB->ItemIndex(), static_cast<int>(c.kind)) << c.str;
            EXPECT_EQ(d->FormatLB->ItemIndex(), c.entry) << c.str;
            if (c.entry >= 0) {
                EXPECT_EQ(d->FormatLB->Items()->Strings(c.entry), c.sample);
            }
            EXPECT_EQ(d->FormatE->Text(), c.str);
            EXPECT_EQ(d->SplE->Text(), ".");
        });
        EXPECT_EQ(Editor->Format()->FormatStr(), c.str);
    }
}

TEST_F(FormatEditorTest, ClickingAnEntryTakesItsFormatStringAndCloseWritesTheBoxes) {
    auto start = Of(fkText, "");
    start->SetThousandSeparator("'");
    Run(*start, [](TvrFormatEditorForm* d) {
        d->CategoryLB->SetItemIndex(1);
        d->CategoryLB->Click();
        d->FormatLB->SetItemIndex(2);
        d->FormatLB->Click();
        EXPECT_EQ(d->FormatE->Text(), "%2.2n");
        d->SplE->SetText(";,");
    });
    EXPECT_EQ(Editor->Format()->Kind(), fkNumeric);
    EXPECT_EQ(Editor->Format()->FormatStr(), "%2.2n");
    EXPECT_EQ(Editor->Format()->DecimalSeparator(), ";");
    EXPECT_EQ(Editor->Format()->ThousandSeparator(), "'");
    Run(*Of(fkNumeric, "%g"), [](TvrFormatEditorForm* d) { d->SplE->SetText(""); });
    EXPECT_EQ(Editor->Format()->DecimalSeparator(), "");
}

} // namespace
