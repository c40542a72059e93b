// The house picker: the operator's estates, no unsold house, the filters with the node, and the id
// it returns for every way the dialog closes.
#include "RegistersFixture.h"

#include "app/registers/uDLGfcinfoCX.h"

#include "grid/DBGridGx.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"

#include <algorithm>

namespace {

// Select registers a handler and runs a picker. The handler then uses Node and Choose to fill the
// house list from the tree, and States to read it. A handler has to close the dialog itself, or
// SelectHouse does not return.
class Picker : public Registers {
protected:
    static TTreeNode* Node(TDLGfcinfoCX* picker, const String& estate, const String& building = String()) {
        // Items() runs through the nodes of all levels, so the level is tested to accept estates
        // only. Buildings are looked for under their own estate, because both estates have a 1号楼.
        // A name that is not in the tree gives nullptr.
        for (int i = 0; i < picker->tvTree->Items()->Count(); ++i) {
            TTreeNode* node = picker->tvTree->Items()->Item(i);
            if (node->Level() == 0 && node->Text() == estate) {
                if (building.empty()) return node;
                for (int b = 0; b < node->Count(); ++b)
                    if (node->Item(b)->Text() == building) return node->Item(b);
            }
        }
        return nullptr;
    }
    static void Choose(TDLGfcinfoCX* picker, const String& estate, const String& building = String()) {
        TTreeNode* node = Node(picker, estate, building);
        ASSERT_NE(node, nullptr);
        // The node is selected before the double-click handler is called directly, since that call
        // carries no node and the handler has only the selection to go by.
        picker->tvTree->SetSelected(node);
        picker->tvTree->OnDblClick(picker->tvTree);
    }
    static std::vector<String> States(TDLGfcinfoCX* picker) {
        std::vector<String> states;
        for (picker->QryTable->First(); !picker->QryTable->Eof(); picker->QryTable->Next()) {
            // Null is written as "Null" to keep it apart from an empty status. The result is
            // sorted so that it does not depend on the order of the rows, and the query is left at
            // its end.
            const TField* state = picker->QryTable->FieldByName("F_curStatus");
            const String text = state->IsNull() ? String("Null") : state->AsString();
            if (std::find(states.begin(), states.end(), text) == states.end()) states.push_back(text);
        }
        std::sort(states.begin(), states.end());
        return states;
    }
    // Plays the picker with the handler and returns what SelectHouse gives for the id.
    int Select(int id, std::function<void(TDLGfcinfoCX*)> handler) {
        Play<TDLGfcinfoCX>(std::move(handler));
        TDLGfcinfoCX picker(nullptr);
        // A new picker is made for each call, so no node, filter or result is carried over from
        // the one before.
        return picker.SelectHouse(id);
    }
};

TEST_F(Picker, OffersTheOperatorsHousesThatAreNotUnsold) {
    // House 801 has no status at all and 802 an empty one. The list below contains the empty
    // status but not "Null", so 802 is offered and 801 is not.
    Dm->RunSQL("insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_curStatus) values ('" + seed::EstateA +
               "', '1号楼', '801', Null)");
    Dm->RunSQL("insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_curStatus) values ('" + seed::EstateA +
               "', '1号楼', '802', '')");
    RestrictTo("'" + seed::EstateA + "'");
    Select(-1, [&](TDLGfcinfoCX* picker) {
        EXPECT_EQ(picker->Caption(), "房屋信息选择");
        // Nothing is queried until a node is chosen.
        EXPECT_FALSE(picker->QryTable->Active());
        EXPECT_EQ(picker->tvTree->Items()->Count(), 4);
        EXPECT_EQ(Node(picker, seed::EstateB), nullptr);
        Choose(picker, seed::EstateA, "1号楼");
        EXPECT_EQ(States(picker), (std::vector<String>{"", "已入住", "已销售"}));
        EXPECT_EQ(picker->QryTable->RecordCount(), 14);
        picker->edtCode->SetText("11");                // each change runs the list
        EXPECT_EQ(picker->QryTable->RecordCount(), 6); // 111, 112, 114, 115, 117, 118
        picker->edtCode->SetText("");
        // The estate typed here does not fit the chosen node. Since both conditions must hold, the
        // list is empty instead of moving to the other estate.
        picker->cbbXQname->SetText("翠"); // the filters combine with the node
        // Unlike the code box, the estate box needs the button to run the query.
        picker->BitBtn3->Click();
        EXPECT_EQ(picker->QryTable->RecordCount(), 0);
        picker->BitBtn2->Click();
    });
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Picker, TheMemoColumnShowsTheHousesMemo) {
    const String memo = "临街，带储藏室";
    Dm->RunSQL("update T_FCinfo set F_mem1 = '" + memo + "' where F_code = '" + seed::RoomCode(7) + "'");
    String shown;
    // No scope is set in this test, so the houses of the second estate can be chosen.
    Select(-1, [&](TDLGfcinfoCX* picker) {
        Choose(picker, seed::EstateB, "1号楼");
        ASSERT_TRUE(picker->QryTable->Locate("F_code", seed::RoomCode(7)));
        TColumnGx* column = picker->DBGridGx1->ColumnByFieldName("F_mem1");
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->Title()->Caption(), "备注");
        // The cell text is copied while the dialog still exists and compared after it has closed.
        // If an ASSERT above fails, shown stays empty and the last check fails too.
        shown = column->CurrentCellText();
        picker->BitBtn2->Click();
    });
    EXPECT_EQ(shown, memo);
}

TEST_F(Picker, ReturnsTheChosenHouseOrTheIdItWasGiven) {
    struct Case {
        // Given is the id passed in and Expected the one that comes back. They differ only where a
        // house is really chosen, by the button or by a double click.
        const char* Name;
        std::function<void(TDLGfcinfoCX*)> Play;
        int Given;
        int Expected;
    } cases[] = {
        {"确定 before a query", [](TDLGfcinfoCX* p) { p->BitBtn1->Click(); }, 17, 17},
        {"关闭 after a query",
         [](TDLGfcinfoCX* p) {
             // A house is current after the query, but closing with BitBtn2 must still return the
             // 17.
             Choose(p, seed::EstateB, "1号楼");
             p->BitBtn2->Click();
         },
         17, 17},
        {"确定 on an empty list",
         [](TDLGfcinfoCX* p) {
             Choose(p, seed::EstateB, "1号楼");
             // No building has this name, so the confirmation meets a list without a current row
             // and has to return the id it was given.
             p->edtLDcode->SetText("没有这样的楼");
             p->BitBtn3->Click();
             ASSERT_TRUE(p->QryTable->IsEmpty());
             p->BitBtn1->Click();
         },
         -1, -1},
        {"确定 on a house",
         [](TDLGfcinfoCX* p) {
             Choose(p, seed::EstateB, "1号楼");
             // The list is moved to one known house, so the result does not depend on which row
             // comes first.
             ASSERT_TRUE(p->QryTable->Locate("F_code", seed::RoomCode(7)));
             p->BitBtn1->Click();
         },
         -1, seed::ReferencedHouse},
        {"a double click on a house",
         [](TDLGfcinfoCX* p) {
             Choose(p, seed::EstateB, "1号楼");
             ASSERT_TRUE(p->QryTable->Locate("F_code", seed::RoomCode(7)));
             // The grid's handler is called directly. It must both take the current house and
             // close the dialog, as no button is clicked here.
             p->DBGridGx1->OnDblClick(p->DBGridGx1);
         },
         5, seed::ReferencedHouse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Select(c.Given, c.Play), c.Expected) << c.Name;
}

} // namespace
