// The designer window's inspector writing an event handler: the procedure lands in the code page's
// editor with the caret in its body, and a set name takes the caret to its procedure.
#include "DesignerFormFixture.h"

#include "report/designer/vrInsp.h"
#include "report/designer/vrPropEditors.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/designer/vrSynMemo.h"

TEST_F(DesignerFormFixture, EventHandlerFromTheInspectorLandsInTheCodePage) {
    auto* memo = Add(Band("MasterData1"), 10, 4, 80, 18);
    Select({memo});
    TStringList code;
    code.SetText("begin\r\n\r\nend.");
    Form->CodeMemo->SetLines(code);
    TvrObjectInspector* insp = Form->ObjectInspector;
    insp->SetTabIndex(1);
    insp->SelectRow(insp->RowOf("OnBeforePrint"));
    ASSERT_GE(insp->SelectedRow(), 0);
    TvrPropertyEditor* ev = insp->RowItem(insp->SelectedRow())->Editor.get();
    ASSERT_TRUE(ev->Edit());
    const String name = memo->Name() + "OnBeforePrint";
    EXPECT_EQ(memo->OnBeforePrint, name);
    EXPECT_EQ(Form->Page(), nullptr) << "the code page shows";
    const TStringList& lines = Form->CodeMemo->Lines();
    const Integer at = FindEventHandler(lines, "PascalScript", name);
    ASSERT_GE(at, 0) << lines.Text();
    // The caret stands in column 3 of the empty line of its body (1-based).
    EXPECT_EQ(Form->CodeMemo->CaretPos().X, 3);
    EXPECT_EQ(Form->CodeMemo->CaretPos().Y, at + 3);
    EXPECT_EQ(lines.Strings(at + 1).find("begin") != String::npos, true);
    // The report's script reads the same, so a save or a preview keeps the handler.
    EXPECT_EQ(Form->GetCode()->Text(), lines.Text());

    // With the name set a double click goes to the procedure, column 1.
    Form->SelectPage(Report->GetPage(1));
    Select({memo});
    insp->SetTabIndex(1);
    insp->SelectRow(insp->RowOf("OnBeforePrint"));
    EXPECT_FALSE(insp->RowItem(insp->SelectedRow())->Editor->Edit());
    EXPECT_EQ(Form->Page(), nullptr);
    EXPECT_EQ(Form->CodeMemo->CaretPos().X, 1);
    EXPECT_EQ(Form->CodeMemo->CaretPos().Y, at + 3);
}
