// The data band and group editors played through the responder, and the lines editor's keys.
#include "StandInDesigner.h"

#include "gui/Bitmap.h"
#include "gui/ComCtrls.h"
#include "gui/ImgList.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrEditDataBand.h"
#include "report/designer/vrEditGroup.h"
#include "report/designer/vrEditStrings.h"
#include "report/designer/vrrcDesign.h"
#include "report/vrClass.h"
#include "report/vrClassBand.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"

#include <gtest/gtest.h>

namespace {

// Runs the band and lines editors as modal dialogs without a user. Each test gives a form its band
// and calls Run, which queues a callback with the scripted responder and shows the form; the
// callback checks and changes the controls and returns the modal result. The band is checked
// afterwards, since that is where OK writes and Cancel must not. Tests that show a dialog more
// than once clear the responder between runs. The drawing test alone skips Run and paints list
// entries straight into a bitmap.
class BandEditors : public ::testing::Test {
protected:
    // The two start-up calls come before any report or form is made. The designer is built last
    // because it takes the finished report.
    void SetUp() override {
        vrStartUp();
        vrrcDesignStartUp();
        Report = std::make_unique<TvrReport>(nullptr);
        Page = new TvrReportPage(Report.get());
        for (const char* name : {"vrDM", "vrDD", "Alpha"}) {
            auto* ds = new TvrUserDataSet(&Module);
            ds->SetName(name);
            ds->Fields()->Add("F_XQname");
            // Each set shares F_XQname and adds one field of its own, such as F_Alpha, so a field
            // list shows which set it was filled from.
            ds->Fields()->Add(String("F_") + name);
            Report->Datasets()->Add(ds);
            Sets.push_back(ds);
        }
        Designer = std::make_unique<TStandInDesigner>(Report.get());
    }
    void TearDown() override {
        // The designer was given a plain pointer to the report, so it goes first.
        Designer.reset();
        Report.reset();
    }
    // The cast in the callback is unchecked: the form shown must be the one passed in. Callers
    // name F explicitly because it cannot be deduced from a lambda. A callback that returns mrNone
    // leaves the result to what the form itself has set.
    template <class F> int Run(F* form, std::function<int(F*)> play) {
        TInteractionScope scope(User);
        User.Form([play](TCustomForm* f) { return play(static_cast<F*>(f)); });
        return form->ShowModal();
    }

    // Declared before the report so that it is destroyed after it, as the report's list refers to
    // data sets created with this component.
    TComponent Module{nullptr};
    std::unique_ptr<TvrReport> Report;
    std::unique_ptr<TStandInDesigner> Designer;
    TvrReportPage* Page = nullptr;
    // In order of creation: vrDM is 0, vrDD is 1 and Alpha is 2. The dialog's list box uses
    // another order, so the indexes differ.
    std::vector<TvrUserDataSet*> Sets;
    TScriptedResponder User;
};

std::vector<String> Entries(TStrings* items) {
    std::vector<String> out;
    for (int i = 0; i < items->Count(); ++i) out.push_back(items->Strings(i));
    return out;
}

TEST_F(BandEditors, DataBandOpensOnItsDataSetAndClearsIt) {
    auto* band = new TvrMasterData(Page);
    band->SetDataSet(Sets[0]);
    band->SetRowCount(5);
    TvrDataBandEditorForm form(Designer.get());
    form.Band = band;
    Run<TvrDataBandEditorForm>(&form, [](TvrDataBandEditorForm* f) {
        EXPECT_EQ(f->Caption(), "选取数据库");
        EXPECT_EQ(Entries(f->DataSetsLB->Items()), (std::vector<String>{"[未指定]", "Alpha", "vrDD", "vrDM"}));
        // The list puts the "none" entry first and sorts the rest by name, so vrDM, which is
        // Sets[0], stands at index 3.
        EXPECT_EQ(f->DataSetsLB->ItemIndex(), 3);
        EXPECT_EQ(f->CountE->Text(), "5");
        f->DataSetsLB->SetItemIndex(0);
        // Setting the index from code does not raise the click event, so the handler is called by
        // hand.
        f->DataSetsLB->OnClick(f->DataSetsLB);
        return mrOk;
    });
    EXPECT_EQ(band->DataSet(), nullptr);
    // Clearing the data set leaves the row count alone, whereas choosing one sets it to 0.
    EXPECT_EQ(band->RowCount(), 5);
}

TEST_F(BandEditors, ChoosingADataSetZeroesTheCountAndDoubleClickIsOk) {
    auto* band = new TvrMasterData(Page);
    band->SetRowCount(7);
    TvrDataBandEditorForm form(Designer.get());
    form.Band = band;
    const int result = Run<TvrDataBandEditorForm>(&form, [](TvrDataBandEditorForm* f) {
        EXPECT_EQ(f->DataSetsLB->ItemIndex(), 0);
        EXPECT_EQ(f->CountE->Text(), "7");
        EXPECT_EQ(f->CountUD->Min(), 0);
        EXPECT_EQ(f->CountUD->Max(), 32767);
        f->DataSetsLB->SetItemIndex(2);
        f->DataSetsLB->OnClick(f->DataSetsLB);
        EXPECT_EQ(f->CountE->Text(), "0");
        // The double click closes the dialog by itself; the callback returns mrNone so that the
        // mrOk checked below can only come from the form.
        f->DataSetsLB->OnDblClick(f->DataSetsLB);
        return mrNone;
    });
    EXPECT_EQ(result, mrOk);
    // List index 2 is vrDD, which is Sets[1].
    EXPECT_EQ(band->DataSet(), Sets[1]);
    EXPECT_EQ(band->RowCount(), 0);
}

TEST_F(BandEditors, CountRunsFromZeroTo32767) {
    auto* band = new TvrMasterData(Page);
    TvrDataBandEditorForm form(Designer.get());
    form.Band = band;
    // Values outside the range are brought to its nearest end, 40000 to 32767 and -3 to 0, rather
    // than refused.
    for (auto [text, count] : {std::pair<const char*, int>{"40000", 32767}, {"-3", 0}, {"12", 12}}) {
        User.Clear();
        // A copy of the binding: clang 14 cannot capture a structured binding.
        Run<TvrDataBandEditorForm>(&form, [text = text](TvrDataBandEditorForm* f) {
            f->CountE->SetText(text);
            return mrOk;
        });
        EXPECT_EQ(band->RowCount(), count) << text;
    }
    User.Clear();
    Run<TvrDataBandEditorForm>(&form, [](TvrDataBandEditorForm* f) {
        // At the upper end one more step neither passes 32767 nor wraps round. The dialog is then
        // cancelled, so the band keeps the 12 of the last row.
        f->CountUD->SetPosition(32767);
        f->CountUD->Click(btNext);
        EXPECT_EQ(f->CountE->Text(), "32767");
        return mrCancel;
    });
    EXPECT_EQ(band->RowCount(), 12);
}

TEST_F(BandEditors, DataSetEntriesDrawTheirImageAndText) {
    TvrDataBandEditorForm form(nullptr);
    form.DataSetsLB->Items()->Add("[未指定]");
    form.DataSetsLB->Items()->Add("vrDM");
    TBitmap drawn, image;
    drawn.SetSize(100, 18);
    image.SetSize(16, 16);
    // The reference image is drawn on the same white ground as the entry, so the two can be
    // compared pixel by pixel, transparent parts included.
    image.Canvas()->Brush()->SetColor(clWhite);
    image.Canvas()->FillRect(Rect(0, 0, 16, 16));
    GetResources().GetDesignerImages()->Draw(image.Canvas(), 0, 0, 53);
    auto draw = [&](int index) {
        drawn.Canvas()->Brush()->SetColor(clWhite);
        drawn.Canvas()->Font()->SetColor(clBlack);
        form.DrawEntry(drawn.Canvas(), index, Rect(0, 0, 100, 18));
    };
    draw(1);
    int same = 0, inked = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The entry's image sits 2 pixels in and 1 down. All 16 * 16 = 256 pixels must match,
            // and the ink count guards against two blank pictures passing as equal.
            same += drawn.Canvas()->Pixels(x + 2, y + 1) == image.Canvas()->Pixels(x, y);
            inked += image.Canvas()->Pixels(x, y) != clWhite;
        }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(same, 256);
    auto firstInkX = [&] {
        // Columns are scanned from the left, starting just past the image, which covers 2 to 17.
        // The first one with ink is where the text begins; -1 means no text was drawn.
        for (int x = 18; x < 100; ++x)
            for (int y = 0; y < 18; ++y)
                if (drawn.Canvas()->Pixels(x, y) != clWhite) return x;
        return -1;
    };
    const int textX = firstInkX();
    EXPECT_GE(textX, 22);
    EXPECT_LE(textX, 24);
    // The bitmap still holds entry 1, so this also shows that drawing an entry clears what was
    // there. The "none" entry has no image, so the first 20 columns stay white.
    draw(0);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(drawn.Canvas()->Pixels(x, y), clWhite) << x << "," << y;
}

TEST_F(BandEditors, GroupOpensOnTheDataFieldAndWritesItBack) {
    auto* band = new TvrGroupHeader(Page);
    band->Condition = "vrDM.\"F_XQname\"";
    band->StartNewPage = true;
    TvrGroupEditorForm form(Designer.get());
    form.Band = band;
    // The condition is split at the dot into data set and quoted field, and OK joins them again to
    // the same text.
    Run<TvrGroupEditorForm>(&form, [](TvrGroupEditorForm* f) {
        EXPECT_EQ(f->Caption(), "群组");
        EXPECT_TRUE(f->DataFieldRB->Checked());
        EXPECT_EQ(f->DataSetCB->Text(), "vrDM");
        EXPECT_EQ(f->FieldCB->Text(), "F_XQname");
        EXPECT_EQ(Entries(f->FieldCB->Items()), (std::vector<String>{"F_XQname", "F_vrDM"}));
        EXPECT_TRUE(f->DataSetCB->Enabled());
        EXPECT_FALSE(f->ExpressionE->Enabled());
        EXPECT_TRUE(f->StartNewPageCB->Checked());
        EXPECT_FALSE(f->OutlineCB->Checked());
        return mrOk;
    });
    EXPECT_EQ(band->Condition, "vrDM.\"F_XQname\"");
    EXPECT_TRUE(band->StartNewPage);
    EXPECT_EQ(band->OutlineText, "");
}

TEST_F(BandEditors, GroupOutlineFollowsTheBox) {
    auto* band = new TvrGroupHeader(Page);
    band->Condition = "vrDM.\"F_XQname\"";
    TvrGroupEditorForm form(Designer.get());
    form.Band = band;
    Run<TvrGroupEditorForm>(&form, [](TvrGroupEditorForm* f) {
        f->OutlineCB->SetChecked(true);
        f->DrillDownCB->SetChecked(true);
        return mrOk;
    });
    // The outline text is a copy of the condition. There is no separate flag: on reopening, a text
    // that is not empty ticks the box, and unticking it empties the text.
    EXPECT_EQ(band->OutlineText, "vrDM.\"F_XQname\"");
    EXPECT_TRUE(band->DrillDown);
    User.Clear();
    Run<TvrGroupEditorForm>(&form, [](TvrGroupEditorForm* f) {
        EXPECT_TRUE(f->OutlineCB->Checked());
        f->OutlineCB->SetChecked(false);
        return mrOk;
    });
    EXPECT_EQ(band->OutlineText, "");
}

TEST_F(BandEditors, GroupExpressionAndEmptyConditions) {
    auto* band = new TvrGroupHeader(Page);
    band->Condition = "[Year]";
    TvrGroupEditorForm form(Designer.get());
    form.Band = band;
    Run<TvrGroupEditorForm>(&form, [](TvrGroupEditorForm* f) {
        // "[Year]" does not have the form of a data set and a quoted field, so the dialog opens on
        // the expression side.
        EXPECT_TRUE(f->ExpressionRB->Checked());
        EXPECT_EQ(f->ExpressionE->Text(), "[Year]");
        EXPECT_TRUE(f->ExpressionE->Enabled());
        EXPECT_FALSE(f->DataSetCB->Enabled());
        EXPECT_FALSE(f->FieldCB->Enabled());
        // The stand-in designer's expression editor gives the text back; a new one replaces it.
        f->ExpressionE->SetText("[Month]");
        f->EditExpression();
        EXPECT_EQ(f->ExpressionE->Text(), "[Month]");
        // Switching to the data field and back changes which controls are enabled but keeps the
        // typed expression, so OK writes "[Month]".
        f->DataFieldRB->SetChecked(true);
        EXPECT_TRUE(f->DataSetCB->Enabled());
        EXPECT_FALSE(f->ExpressionE->Enabled());
        f->ExpressionRB->SetChecked(true);
        return mrOk;
    });
    EXPECT_EQ(band->Condition, "[Month]");

    band->Condition = "";
    User.Clear();
    Run<TvrGroupEditorForm>(&form, [](TvrGroupEditorForm* f) {
        EXPECT_TRUE(f->DataFieldRB->Checked());
        // An empty condition opens on the first data set. This box keeps the report's order, so
        // index 2 below is Alpha, unlike in the sorted list of the data band editor.
        EXPECT_EQ(f->DataSetCB->ItemIndex(), 0);
        EXPECT_EQ(f->DataSetCB->Text(), "vrDM");
        EXPECT_EQ(Entries(f->FieldCB->Items()), (std::vector<String>{"F_XQname", "F_vrDM"}));
        f->DataSetCB->SetItemIndex(2);
        f->DataSetCB->OnSelect(f->DataSetCB);
        EXPECT_EQ(Entries(f->FieldCB->Items()), (std::vector<String>{"F_XQname", "F_Alpha"}));
        f->FieldCB->SetText("F_Alpha");
        return mrOk;
    });
    EXPECT_EQ(band->Condition, "Alpha.\"F_Alpha\"");
    User.Clear();
    Run<TvrGroupEditorForm>(&form, [](TvrGroupEditorForm* f) {
        f->KeepTogetherCB->SetChecked(true);
        return mrCancel;
    });
    EXPECT_FALSE(band->KeepTogether);
}

TEST_F(BandEditors, LinesEditorKeys) {
    struct Case {
        Word Key;
        TShiftState Shift;
        int Result;
    };
    for (const Case& c : {Case{VK_RETURN, TShiftState{ssCtrl}, mrOk}, Case{VK_ESCAPE, TShiftState(), mrCancel}}) {
        TvrStringsEditorForm form(nullptr);
        form.Memo->Lines()->Add("one");
        EXPECT_EQ(form.Caption(), "字串清单");
        User.Clear();
        const int result = Run<TvrStringsEditorForm>(&form, [&c](TvrStringsEditorForm* f) {
            // The callback returns mrNone, so the result must come from the key. The memo still
            // has one line afterwards: Ctrl+Enter closes the dialog without adding another.
            SimulateKey(f->Memo, c.Key, c.Shift);
            return mrNone;
        });
        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(form.Memo->Lines()->Count(), 1);
    }
    // A plain Enter is a new line in the memo, not OK.
    TvrStringsEditorForm form(nullptr);
    User.Clear();
    const int result = Run<TvrStringsEditorForm>(&form, [](TvrStringsEditorForm* f) {
        SimulateKey(f->Memo, VK_RETURN);
        // The two results tell the cases apart: mrCancel if the key left the dialog open, mrAbort
        // if it had already set a result.
        return f->ModalResult() == mrNone ? int(mrCancel) : int(mrAbort);
    });
    EXPECT_EQ(result, mrCancel);
}

} // namespace
