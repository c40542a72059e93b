// The text editor on a real display, walked as a new user would on a text object of the houses
// list: the area inserted through the expression editor with a local number format, a sum through
// the aggregate button, a bold red highlight for areas over 100; the preview then shows the
// formatted values and the highlighted rows. The pictures are kept in ScreenshotFolder().
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/WalkSteps.h"
#include "../../app/desktop/XServer.h"
#include "../designer/EditDialogsFixture.h"
#include "../vrEngineFixture.h"

#include "gui/Colors.h"
#include "gui/Screenshot.h"
#include "report/designer/vrEditFormat.h"
#include "report/designer/vrEditHighlight.h"
#include "report/designer/vrEditMemo.h"
#include "report/designer/vrEditSysMemo.h"
#include "report/designer/vrUnicodeMemo.h"
#include "report/vrPreview.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class MemoEditorOnScreen : public EditDialogsTest {};

void MemoShot(const String& name) {
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
}

// A click on the list's entry, as a user picks it.
void ClickEntry(TListBox* list, int index, TStepPlace where = TStepPlace::current()) {
    const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "the list's entry");
    ASSERT_LT(index, list->Count());
    const TRect r = list->ItemRect(index);
    ASSERT_LE(r.Bottom, list->ClientHeight()) << index << " lies below what the list shows";
    RealClick(list, r.Left + 10, (r.Top + r.Bottom) / 2, mbLeft, TShiftState(), where);
}

// The caret put after the text's first characters as a user puts it: a click in the text, Ctrl+Home
// and the right arrow key.
void PutCaretAt(TvrMemoEditorForm* editor, int characters, TStepPlace where = TStepPlace::current()) {
    RealClickToFocus(editor->M, where);
    RealKey(editor->M, VK_HOME, TShiftState{ssCtrl}, where);
    for (int i = 0; i < characters; ++i)
        RealKey(editor->M, VK_RIGHT, TShiftState(), where);
}

} // namespace

TEST_F(MemoEditorOnScreen, ANewUserFormatsSumsAndHighlightsTheAreas) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    // The houses list: estate and code, and the text object the user edits.
    {
        std::ofstream out(Dir.File("houses.di3"), std::ios::binary);
        out << LayoutText(
            "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"60\" Width=\"718\" Height=\"22\" "
            "DataSetName=\"vrDM\">\n"
            "      <TvrMemoView Name=\"CodeMemo\" Left=\"0\" Top=\"0\" Width=\"160\" Height=\"22\" "
            "Text=\"[vrDM.&#34;F_XQname&#34;] [vrDM.&#34;F_code&#34;]\"/>\n"
            "      <TvrMemoView Name=\"Memo1\" Left=\"170\" Top=\"0\" Width=\"500\" Height=\"22\" Text=\"面积 \"/>\n"
            "    </TvrMasterData>\n"
            "    <TvrFooter Name=\"Footer1\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"24\">\n"
            "      <TvrMemoView Name=\"SumMemo\" Left=\"170\" Top=\"0\" Width=\"500\" Height=\"22\" Text=\"合计 \"/>\n"
            "    </TvrFooter>\n",
            "", "");
    }
    Designer->DesignerObjects.clear();
    ASSERT_TRUE(Report->LoadFromFile(Dir.File("houses.di3"), false));
    if (!Report->Datasets()->FindByDataSet(vrDM)) Report->Datasets()->Add(vrDM);
    Page = static_cast<TvrReportPage*>(Report->FindObject("Page1"));
    Band = static_cast<TvrDataBand*>(Report->FindObject("MasterData1"));
    Memo = static_cast<TvrMemoView*>(Report->FindObject("Memo1"));
    ASSERT_TRUE(Page && Band && Memo);
    Designer->DesignerObjects = Page->AllObjects();
    // The expression editor (reached through the designer) picks the building area.
    Designer->Answers = {"<vrDM.\"F_buildArea\">"};

    auto* editor = new TvrMemoEditorForm(Designer.get());
    editor->MemoView = Memo;
    editor->SetBounds(120, 80, 520, 400);
    User.Form([&](TCustomForm*) {
        EXPECT_TRUE(WaitFor([&] { return editor->Visible(); }));
        if (!AwaitWindow(editor)) return mrCancel;
        MemoShot("memo_editor_opened");
        PutCaretAt(editor, 3);
        RealClick(editor->ExprB);
        // The caret stands after "]": the format goes inside the brackets.
        User.Form([&](TCustomForm* f) {
            auto* d = static_cast<TvrFormatEditorForm*>(f);
            EXPECT_TRUE(WaitFor([d] { return d->Visible(); }));
            if (!AwaitWindow(d)) return mrCancel;
            ClickEntry(d->CategoryLB, 1);
            ClickEntry(d->FormatLB, 1);
            TypeOver(d->SplE, ".");
            MemoShot("memo_editor_format_dialog");
            RealClick(d->OkB);
            return d->ModalResult() != mrNone ? mrNone : mrCancel;
        });
        RealClick(editor->FormatB);
        MemoShot("memo_editor_text");
        // The highlight: bold red for areas over 100.
        TvrHighlightEditorForm* h = editor->HighlightEditor();
        ShowPageOf(h->ConditionE);
        TypeOver(h->ConditionE, "<vrDM.\"F_buildArea\"> > 100");
        Tick(h->BoldCB);
        User.PickColor(clRed);
        RealClick(h->FontColorB);
        MemoShot("memo_editor_highlight");
        RealClick(editor->OkB);
        return editor->ModalResult() != mrNone ? mrNone : mrCancel;
    });
    ASSERT_EQ(editor->ShowModal(), mrOk);
    const String text = WideToUtf8(editor->ResultText);
    EXPECT_EQ(text, "面积 [vrDM.\"F_buildArea\" #n%2.2f]\r\n");
    Memo->SetText(editor->ResultText); // the caller's part
    delete editor;
    EXPECT_EQ(Memo->Highlight()->Font()->Color(), clRed);

    // The footer's text object: the sum of the areas through the aggregate button.
    auto* sumMemo = static_cast<TvrMemoView*>(Report->FindObject("SumMemo"));
    editor = new TvrMemoEditorForm(Designer.get());
    editor->MemoView = sumMemo;
    editor->SetBounds(120, 80, 520, 400);
    User.Form([&](TCustomForm*) {
        EXPECT_TRUE(WaitFor([&] { return editor->Visible(); }));
        if (!AwaitWindow(editor)) return mrCancel;
        PutCaretAt(editor, 3);
        User.Form([&](TCustomForm* f) {
            auto* d = static_cast<TvrSysMemoEditorForm*>(f);
            EXPECT_TRUE(WaitFor([d] { return d->Visible(); }));
            if (!AwaitWindow(d)) return mrCancel;
            ChooseEntry(d->BandCB, String("MasterData1"));
            ChooseEntry(d->FieldCB, String("F_buildArea"));
            MemoShot("memo_editor_aggregate_dialog");
            RealClick(d->OkB);
            return d->ModalResult() != mrNone ? mrNone : mrCancel;
        });
        RealClick(editor->AggrB);
        User.Form([&](TCustomForm* f) {
            auto* d = static_cast<TvrFormatEditorForm*>(f);
            if (!AwaitWindow(d)) return mrCancel;
            ClickEntry(d->CategoryLB, 1);
            TypeOver(d->FormatE, "%2.2f");
            TypeOver(d->SplE, ".");
            RealClick(d->OkB);
            return d->ModalResult() != mrNone ? mrNone : mrCancel;
        });
        RealClick(editor->FormatB);
        MemoShot("memo_editor_sum");
        RealClick(editor->OkB);
        return editor->ModalResult() != mrNone ? mrNone : mrCancel;
    });
    ASSERT_EQ(editor->ShowModal(), mrOk);
    EXPECT_EQ(WideToUtf8(editor->ResultText), "合计 [SUM(<vrDM.\"F_buildArea\">,MasterData1) #n%2.2f]\r\n");
    sumMemo->SetText(editor->ResultText);
    delete editor;

    ASSERT_TRUE(Report->PrepareReport()) << Report->ErrorList()->Text();
    auto* pages = static_cast<TvrPreviewPages*>(Report->PreparedPages());
    ASSERT_GE(pages->GetPageCount(), 1);
    // The rows show the areas with two decimals and the running sum; areas over 100 are bold red.
    std::vector<TvrMemoView*> rows;
    String sum;
    for (TvrComponent* band : pages->GetPreparedPage(0)->Children())
        for (TvrComponent* o : band->Children()) {
            if (o->Name() == "Memo1") rows.push_back(static_cast<TvrMemoView*>(o));
            if (o->Name() == "SumMemo") sum = WideToUtf8(static_cast<TvrMemoView*>(o)->Text());
        }
    EXPECT_EQ(sum, "合计 3357.00\r\n"); // 36 houses of 60.5 to 126.0 square metres
    ASSERT_GE(rows.size(), 12u);
    for (TvrMemoView* m : rows) {
        const String t = WideToUtf8(m->Text());
        const double area = std::stod(t.substr(t.find(' ') + 1));
        EXPECT_EQ(t, "面积 " + FormatFloat("0.00", area) + "\r\n");
        EXPECT_EQ(m->Highlight()->Active(), area > 100) << t;
    }
    Report->PreviewOptions()->Modal = true;
    User.Form([&](TCustomForm* f) {
        EXPECT_TRUE(WaitFor([f] { return f->Visible(); }));
        // The preview builds the report a moment after it opens.
        if (auto* preview = dynamic_cast<TvrPreviewForm*>(f))
            Await("the preview to build the report",
                  [preview] { return !preview->Preview()->Running() && preview->Preview()->PageCount() > 0; });
        MemoShot("memo_editor_preview");
        return mrCancel;
    });
    Report->ShowPreparedReport();
}
