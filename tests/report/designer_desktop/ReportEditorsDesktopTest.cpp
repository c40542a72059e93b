// The variables and style editors in the designer window on a real display (Xvfb with a window
// manager, started by the test), over the engine tests' grouped layout: a category with the
// variable "Rate" = 1.5 shown by a text "[Rate]", and a style with a blue bold font and a bottom
// line for the header texts; the pictures of the steps and of the preview are kept in
// ScreenshotFolder() to be looked at.
#include "../../app/desktop/MenuEntry.h"
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "TempDir.h"

#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "gui/TreeNodeRect.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrEditFrame.h"
#include "report/designer/vrEditStyles.h"
#include "report/designer/vrEditVariables.h"
#include "report/vrClassBand.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassMemo.h"
#include "report/vrClassOptions.h"
#include "report/vrClassReport.h"
#include "report/vrPreview.h"
#include "report/vrPreviewPages.h"
#include "report/vrVariables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

// Carries a variable and a style from their editors through the report to the preview. The layout
// text is written to a file and loaded, then a data set made in code feeds its band, and two memos
// are prepared to show what the editors will produce. The editors run as queued handlers during
// menu picks, and the report is checked after each. The preview comes last, since it prints the
// results of both.
extern const char* const GroupedLayout;

// The order of the locals matters: they are destroyed in reverse, so the designer window goes
// before the report it shows, and the report before the module given to its data set.
TEST(ReportEditorsOnScreen, AVariableAndAHeaderStyleInTheDesignerWindowWithPictures) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    vrDesignerStartUp();
    TempDir dir;
    const std::string file = dir.File("grouped.di3");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(file, std::ios::binary) << GroupedLayout;
    TComponent module(nullptr);
    TvrReport report(nullptr);
    report.LoadFromFile(file);
    report.IniFile = dir.File("designer.ini");
    auto* data = new TvrUserDataSet(&module);
    data->SetName("vrDM");
    for (const char* f : {"F_code", "F_group", "F_money"})
        data->Fields()->Add(f);
    // The data set ends by count, after six records, and needs no table behind it.
    data->RangeEnd = reCount;
    data->RangeEndCount = 6;
    // Values are worked out from the record number. With RecNo 0 to 5 the codes run from A101 to
    // A106 and the money from 100 to 150; the whole-number division puts records 0 to 2 in G1 and
    // 3 to 5 in G2. Any name other than the first two gets the money value.
    data->OnGetValue = [data](const String& name, Variant& value) {
        const int k = data->RecNo;
        if (name == "F_code") value = Variant(String("A10") + std::to_string(k + 1));
        else if (name == "F_group") value = Variant(String("G") + std::to_string(k / 3 + 1));
        else value = Variant(static_cast<double>(100 + 10 * k));
    };
    report.Datasets()->Add(data);
    static_cast<TvrDataBand*>(report.FindObject("MasterData1"))->SetDataSet(data);
    auto* rateMemo = new TvrMemoView(report.FindObject("MasterData1"));
    rateMemo->SetName("RateMemo");
    rateMemo->SetBounds(220, 0, 120, 20);
    rateMemo->Memo()->SetText(u"[Rate]");
    auto* header = static_cast<TvrMemoView*>(report.FindObject("HeaderMemo"));
    // No style of this name has been added by the test yet; the header takes its look once the
    // style editor has made one with exactly this name.
    header->SetStyle("表头");

    std::unique_ptr<TvrDesignerForm> form(new TvrDesignerForm(nullptr, &report, false));
    form->SetBounds(20, 20, 1240, 780);
    form->Show();
    form->SelectPage(static_cast<TvrPage*>(report.FindObject("Page1")));
    ASSERT_TRUE(WaitFor([&] { return form->Visible(); }));
    AwaitWindowsPlaced();
    // Counts the pictures, so that the check at the end notices a handler that left before taking
    // its own.
    int shots = 0;
    auto shot = [&](const String& name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
        ++shots;
    };

    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([&](TCustomForm* f) {
        auto& editor = *static_cast<TvrVarEditorForm*>(f);
        // Without its window the editor cannot take real clicks, so the handler cancels; the
        // checks after the menu pick then fail.
        if (!AwaitWindow(&editor)) return int(mrCancel);
        // A click on the node's text selects it and gives the tree the keyboard.
        const auto ClickNode = [&editor](TTreeNode* node) {
            // The click goes 20 pixels into the node's rectangle at half its height: a top of 40
            // and a bottom of 56 give 48. A height of zero would leave nothing to hit, hence the
            // check first.
            const TRect r = TreeNodeRect(node);
            EXPECT_GT(r.Height(), 0) << node->Text();
            RealClick(editor.VarTree, r.Left + 20, (r.Top + r.Bottom) / 2);
            EXPECT_EQ(editor.VarTree->Selected(), node) << node->Text();
        };
        // The tree holds the keyboard; a click on a tool button leaves it there: the arrow key
        // selects the new category and F2 opens the edit its name is typed into.
        ClickNode(editor.RootNode());
        RealClick(editor.NewCategoryB);
        TTreeNode* category = editor.RootNode()->Item(0);
        RealKey(editor.VarTree, VK_DOWN);
        EXPECT_EQ(editor.VarTree->Selected(), category);
        RealKey(editor.VarTree, VK_F2);
        RealType("费用");
        RealKey(VK_RETURN);
        // The category is still selected after its renaming, so the new variable becomes its child
        // and is read back as Item(0).
        RealKey(editor.VarTree, VK_INSERT);
        TTreeNode* variable = category->Item(0);
        ClickNode(variable);
        RealKey(editor.VarTree, VK_F2);
        RealType("Rate");
        shot("variables_renaming");
        RealKey(VK_RETURN);
        RealClickToFocus(editor.ExprMemo);
        RealType(editor.ExprMemo, "1.5");
        shot("variables_editor");
        RealClick(editor.OkB);
        return int(mrNone);
    });
    ChooseActionEntry(form.get(), form->VariablesCmd);
    EXPECT_EQ(0, user.Pending());
    EXPECT_EQ("1.5", VarToStr(report.Variables()->Variables("Rate")));
    // The category is stored in the same list as the variables, its name marked by a leading
    // space. It stands at index 0, so Rate comes after it.
    EXPECT_EQ(0, report.Variables()->IndexOf(" 费用"));
    EXPECT_TRUE(form->Modified());

    user.Form([&](TCustomForm* f) {
        auto& editor = *static_cast<TvrStyleEditorForm*>(f);
        if (!AwaitWindow(&editor)) return int(mrCancel);
        RealClick(editor.AddB);
        editor.StylesTV->SetEditorText("表头");
        // False means the edit is not cancelled, so the typed name is kept.
        editor.StylesTV->EditingNode()->EndEdit(false);
        TInteractionAnswer font;
        font.Result = 1;
        font.FontName = "Arial";
        font.FontSize = 12;
        // The font answer is queued before the click on the font button, which asks for it.
        user.Add(font);
        RealClick(editor.FontB);
        TvrStyleItem* style = editor.Styles()->Items(0);
        // The scripted answer carries just a name and a size here, so colour and bold are set on
        // the style itself.
        style->Font()->SetColor(clBlue);
        style->Font()->SetStyle(TFontStyles{fsBold});
        // Queued from inside the running handler: the frame editor opens on top of the style
        // editor, which is still waiting for its own answer.
        user.Form([&](TCustomForm* frameForm) {
            auto* frame = static_cast<TvrFrameEditorForm*>(frameForm);
            if (!AwaitWindow(frame)) return int(mrCancel);
            RealClick(frame->BottomB);
            shot("styles_frame_editor");
            return int(mrOk);
        });
        RealClick(editor.FrameB);
        // Colour and bold were set behind the editor's back, so the box is painted again before
        // the picture is taken.
        editor.PaintBox->Invalidate();
        shot("styles_editor");
        RealClick(editor.OkB);
        return int(mrNone);
    });
    ChooseActionEntry(form.get(), form->ReportStylesCmd);
    EXPECT_EQ(0, user.Pending());
    // Nothing set these on the header directly; they reach it through the style name alone.
    EXPECT_EQ(clBlue, header->Font()->Color());
    EXPECT_TRUE(header->Font()->Style().Contains(fsBold));
    EXPECT_TRUE(header->Frame()->Typ().Contains(ftBottom));
    form->Workspace->Repaint();
    shot("styles_designer");

    // A preview that is not modal lets ShowReport return, so the test itself can wait for the
    // pages and click in the window.
    report.PreviewOptions()->Modal = false;
    report.PreviewOptions()->Maximized = false;
    report.ShowReport();
    auto* w = static_cast<TvrPreviewForm*>(report.PreviewWindow());
    ASSERT_NE(w, nullptr);
    // Both conditions are needed: a page may be there while the report is still running, and a
    // report that is not running may have no page yet.
    ASSERT_TRUE(Await("the preview's first page",
                      [&] { return !w->Preview()->Running() && w->Preview()->PageCount() >= 1; }));
    shot("variables_styles_preview");
    ASSERT_TRUE(AwaitWindow(w));
    RealClick(w->CancelB);
    // Once the report has no preview window, w must not be used again.
    Await("the preview to close", [&] { return report.PreviewWindow() == nullptr; });
    // Two pictures from the variables editor, one each from the frame editor, the style editor,
    // the designer and the preview.
    EXPECT_EQ(6, shots);
}
