// The designer window's undo snapshots after changes made by every route it has: the snapshot each
// change leaves is the report's whole text, and undo and redo give the texts back.
#include "../../TempDir.h"
#include "DesignerFormFixture.h"

#include "gui/ActnList.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnUndo.h"
#include "report/designer/vrDesgnWorkspace.h"
#include "report/designer/vrEditPage.h"
#include "report/designer/vrEditStyles.h"
#include "report/designer/vrInsp.h"
#include "report/vrDsgnIntf.h"
#include "rtl/Registry.h"

#include <functional>

namespace {

// Saves through a memory stream and builds the String from its size, not from a terminator. The
// tests compare these strings for equality, so a difference anywhere in the saved form counts.
String WholeText(TvrReport* r) {
    TMemoryStream s;
    r->SaveToStream(s);
    return String(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

class UndoRoutesTest : public DesignerFormFixture {
protected:
    // The storage file is set before the base SetUp, so whatever the form reads from the registry
    // while it is set up comes from the temporary directory. Report is used only after the base
    // SetUp has run.
    void SetUp() override {
        TRegistry::SetStorageFile(Dir.File("registry.ini"));
        DesignerFormFixture::SetUp();
        Report->IniFile = Dir.File("designer.ini");
        Form->EditAfterInsert = false;
    }
    // The form goes first, while the storage file set in SetUp is still in force; the static
    // setting is changed last.
    void TearDown() override {
        DesignerFormFixture::TearDown();
        TRegistry::SetStorageFile("");
    }
    // Inserts by way of the object's button, then sets the place and calls ObjectInserted as the
    // end of the insertion. The result is read from the front of the selection, so it relies on
    // the new object being selected.
    TvrMemoView* InsertMemo(Extended left, Extended top) {
        TvrObjectCollection* reg = ReportObjectRegistry();
        for (int i = 0; i < reg->Count(); ++i)
            if (reg->Items(i)->ClassRef == &TvrMemoView::StaticClassInfo() && reg->Items(i)->GroupIndex == 0) {
                Form->ObjectsButtonClick(i);
                break;
            }
        Form->Workspace->Insertion.Left = left;
        Form->Workspace->Insertion.Top = top;
        Form->ObjectInserted();
        return dynamic_cast<TvrMemoView*>(Form->DesignerSelection.front());
    }
    // Looks the object up on each call, since undo and redo can make objects again and a pointer
    // kept from an earlier route could dangle.
    TvrMemoView* Memo(const String& name) { return dynamic_cast<TvrMemoView*>(Report->FindObject(name)); }
    // The old value is selected first so that the typed text replaces it. A failed ASSERT leaves
    // just this helper; the route that called it goes on.
    void TypeIntoInspector(const String& row, const String& text) {
        TvrObjectInspector* insp = Form->ObjectInspector;
        ASSERT_GE(insp->RowOf(row), 0) << row;
        insp->SelectRow(insp->RowOf(row));
        insp->Edit1->SelectAll();
        SimulateTyping(insp->Edit1, text);
        SimulateKey(insp->Edit1, VK_RETURN);
    }
    // Name of the memo made by the "insert" route. Later routes read it, so that route must stay
    // ahead of them.
    String Third;
    TempDir Dir;
    TScriptedResponder User;
    // Declared after User, which it refers to, so it is also destroyed before it.
    TInteractionScope Scope{User};
};

struct TRoute {
    const char* Name;
    std::function<void()> Change;
};

} // namespace

TEST_F(UndoRoutesTest, EachChangeLeavesTheWholeTextAndUndoGivesTheOneBefore) {
    TvrUndoBuffer* undo = Form->UndoBuffer();
    InsertMemo(10, 10)->SetName("First");
    InsertMemo(120, 10)->SetName("Second");
    // The names above were set directly on the objects. This announces them, so the last snapshot
    // matches the text the first route is to be undone to.
    Form->SetModified(true);
    // The routes run in this order on one report and build on each other: "delete" removes First,
    // so a route that needs First has to come before it.
    const TRoute routes[] = {
        {"insert", [this] { Third = InsertMemo(240, 10)->Name(); }},
        {"inspector: a field",
         [this] {
             Select({Memo("First")});
             TypeIntoInspector("Hint", "a hint");
         }},
        {"inspector: a position",
         [this] {
             Select({Memo("Second")});
             TypeIntoInspector("Left", "30");
         }},
        {"keys: move and size",
         [this] {
             Select({Memo("First"), Memo("Second")});
             SimulateKey(Form->Workspace, VK_RIGHT, TShiftState{ssCtrl});
             SimulateKey(Form->Workspace, VK_DOWN, TShiftState{ssShift});
         }},
        {"text typed in place",
         [this] {
             TvrMemoView* m = Memo(Third);
             Select({m});
             Form->Workspace->OpenInplaceEditor(m);
             ASSERT_TRUE(Form->Workspace->InplaceMemo->IsOpen());
             SimulateTyping(Form->Workspace->InplaceMemo, "合计");
             Form->Workspace->InplaceMemo->Close();
         }},
        {"copy, cut and paste",
         [this] {
             Select({Memo("Second")});
             Word key = VK_INSERT;
             Form->KeyDown(key, TShiftState{ssCtrl});
             key = VK_DELETE;
             Form->KeyDown(key, TShiftState{ssShift});
             key = VK_INSERT;
             Form->KeyDown(key, TShiftState{ssShift});
             // The pasted object follows the mouse until a click puts it down.
             SimulateMouseMove(Form->Workspace, 300, 120);
             SimulateMouseDown(Form->Workspace, mbLeft, 300, 120);
             SimulateMouseUp(Form->Workspace, mbLeft, 300, 120);
         }},
        {"delete",
         [this] {
             Select({Memo("First")});
             Form->DeleteCmd->Execute();
         }},
        {"styles restyle objects not selected",
         [this] {
             // The style name is given before a style of that name exists, and then the page is
             // selected, so the new colour has to reach the memo by its style name and not by the
             // selection.
             Memo(Third)->SetStyle("Head");
             Select({Form->Page()});
             // The answer to the dialog is set up before the command that opens it. The name typed
             // here must equal the one given to the memo.
             User.Form([](TCustomForm* f) {
                 auto& form = *static_cast<TvrStyleEditorForm*>(f);
                 form.AddB->Click();
                 form.StylesTV->SetEditorText("Head");
                 form.StylesTV->EditingNode()->EndEdit(false);
                 form.Styles()->Items(0)->Color = clAqua;
                 form.OkB->Click();
                 return int(mrNone);
             });
             Form->ReportStylesCmd->Execute();
             EXPECT_EQ(Memo(Third)->Color(), clAqua);
         }},
        {"page options",
         [this] {
             User.Form([](TCustomForm* f) {
                 auto& form = *static_cast<TvrPageEditorForm*>(f);
                 form.E3->SetText("25");
                 form.OkB->Click();
                 return int(mrNone);
             });
             Select({Form->Page()});
             Form->EditSelectedObject();
         }},
    };
    for (const TRoute& r : routes) {
        const int count = undo->UndoCount();
        const String before = WholeText(Report.get());
        r.Change();
        ASSERT_GT(undo->UndoCount(), count) << r.Name << ": the change was announced";
        const String after = WholeText(Report.get());
        EXPECT_NE(after, before) << r.Name;
        // The last undo entry is the current state, not the one before it.
        ASSERT_EQ(undo->UndoText(undo->UndoCount() - 1), after) << r.Name;
        // Undo and redo as the window's commands do them.
        const int steps = undo->UndoCount() - count;
        for (int i = 0; i < steps; ++i) Form->Undo();
        EXPECT_EQ(WholeText(Report.get()), before) << r.Name << " undone";
        for (int i = 0; i < steps; ++i) Form->Redo();
        // Fatal, unlike the check after undo, because the next route starts from this state.
        ASSERT_EQ(WholeText(Report.get()), after) << r.Name << " redone";
    }
}
