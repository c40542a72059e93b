// The tab order editor on a dialog page: which children it lists, what the moves do to the child
// list and the controls' tab order, and what Cancel puts back.
#include "DesignerFormFixture.h"
#include "TestDialogControl.h"

#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrTabOrder.h"
#include "report/vrClassDialogPage.h"

namespace {

// A dialog control on a label: a control without a window of its own.
class TvrTabOrderLabelControl : public TvrDialogControl {
public:
    explicit TvrTabOrderLabelControl(TComponent* owner) : TvrDialogControl(owner) {
        // The label is created without an owner, and the unique_ptr hands it over to the dialog
        // control.
        SetControl(std::make_unique<TLabel>(nullptr));
    }
    String ClassName() const override { return "TvrTabOrderLabelControl"; }
};

class TabOrderTest : public DesignerFormFixture {
protected:
    void SetUp() override {
        DesignerFormFixture::SetUp();
        Form->NewDialog();
        Page = dynamic_cast<TvrDialogPage*>(Form->Page());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use Page
        // without checking it.
        ASSERT_TRUE(Page);
        // Children: a button, a label, a button, a component without a control, a button.
        B1 = Named(new TvrTestButtonControl(Page), "Button1");
        L1 = Named(new TvrTabOrderLabelControl(Page), "Label1");
        B2 = Named(new TvrTestButtonControl(Page), "Button2");
        N1 = Named(new TvrDialogControl(Page), "Hidden1");
        B3 = Named(new TvrTestButtonControl(Page), "Button3");
        // The components were made in code and not through the designer, so its lists have to be
        // built again. Clearing the modified flag afterwards makes a later change of it the
        // editor's doing.
        Form->RebuildObjectLists();
        Form->SetModified(false);
    }
    template <class T> static T* Named(T* c, const char* name) {
        c->SetName(name);
        return c;
    }
    std::vector<TvrComponent*> Children() const { return Page->Children(); }
    // The casts are not checked at run time: call it only for B1, B2 and B3, whose controls have a
    // window. The label has no tab order to read.
    static int TabOrder(TvrComponent* c) {
        return static_cast<TWinControl*>(static_cast<TvrDialogControl*>(c)->Control())->TabOrder();
    }
    // The editor's entries.
    static std::vector<String> Entries(TvrTabOrderEditorForm* e) {
        std::vector<String> entries;
        for (int i = 0; i < e->ControlsLB->Items()->Count(); ++i)
            entries.push_back(e->ControlsLB->Items()->Strings(i));
        return entries;
    }
    // Opens the editor from the page popup's item and plays it.
    void Edit(std::function<int(TvrTabOrderEditorForm*)> play) {
        TScriptedResponder user;
        TInteractionScope scope(user);
        // The responder runs play when the editor opens, and the value play returns serves as the
        // dialog's result. The popup handler is called before the item is checked and clicked, as
        // on a real right click.
        user.Form([play](TCustomForm* f) { return play(dynamic_cast<TvrTabOrderEditorForm*>(f)); });
        Form->PagePopupPopup();
        ASSERT_TRUE(Form->TabOrderMI->Visible());
        ASSERT_TRUE(Form->TabOrderMI->Enabled());
        Form->TabOrderMI->Click();
        // The script must have been used up. Without this check an editor that never opened would
        // pass, as none of the checks in play would run.
        EXPECT_EQ(user.Pending(), 0);
    }
    TvrDialogPage* Page = nullptr;
    TvrComponent *B1 = nullptr, *L1 = nullptr, *B2 = nullptr, *N1 = nullptr, *B3 = nullptr;
};

TEST_F(TabOrderTest, ListsOnlyTheWindowedControlsByNameAndDescription) {
    Edit([&](TvrTabOrderEditorForm* e) {
        EXPECT_EQ(e->Caption(), "Tab键次序");
        EXPECT_EQ(e->Label1->Caption(), "控制项的Tab键次序:");
        EXPECT_EQ(e->UpB->Caption(), "上移");
        EXPECT_EQ(e->DownB->Caption(), "下移");
        EXPECT_EQ(e->Container(), Page);
        EXPECT_EQ(Entries(e), (std::vector<String>{"Button1: TvrTestButtonControl", "Button2: TvrTestButtonControl",
                                                   "Button3: TvrTestButtonControl"}));
        // Row 1 holds Button2, which is child 2 of the page: rows and child positions differ, so a
        // row's object is the link to its component.
        EXPECT_EQ(e->ControlsLB->Items()->Objects(1), B2);
        return mrCancel;
    });
}

TEST_F(TabOrderTest, MovesExchangeTheChildrenAndRenumberTheTabOrder) {
    Edit([&](TvrTabOrderEditorForm* e) {
        e->ControlsLB->SetItemIndex(0);
        e->DownB->Click();
        // Button1 and Button2 change places at positions 0 and 2, and the label between them does
        // not move.
        EXPECT_EQ(Children(), (std::vector<TvrComponent*>{B2, L1, B1, N1, B3}));
        EXPECT_EQ(e->ControlsLB->ItemIndex(), 1);
        e->DownB->Click();
        // Button1 changes places with Button3; what lies between stays.
        EXPECT_EQ(Children(), (std::vector<TvrComponent*>{B2, L1, B3, N1, B1}));
        EXPECT_EQ(Entries(e), (std::vector<String>{"Button2: TvrTestButtonControl", "Button3: TvrTestButtonControl",
                                                   "Button1: TvrTestButtonControl"}));
        EXPECT_EQ(e->ControlsLB->ItemIndex(), 2);
        // The tab order follows the new row order, counted from 0 without the label and the hidden
        // control.
        EXPECT_EQ((std::vector<int>{TabOrder(B2), TabOrder(B3), TabOrder(B1)}), (std::vector<int>{0, 1, 2}));
        e->ControlsLB->SetItemIndex(1);
        e->UpB->Click();
        EXPECT_EQ(Children(), (std::vector<TvrComponent*>{B3, L1, B2, N1, B1}));
        EXPECT_EQ(e->ControlsLB->ItemIndex(), 0);
        EXPECT_EQ((std::vector<int>{TabOrder(B3), TabOrder(B2), TabOrder(B1)}), (std::vector<int>{0, 1, 2}));
        return mrOk;
    });
    EXPECT_EQ(Children(), (std::vector<TvrComponent*>{B3, L1, B2, N1, B1}));
    EXPECT_TRUE(Form->Modified());
    // The designer's object list follows the new order.
    const auto& objects = Form->DesignerObjects;
    EXPECT_LT(std::find(objects.begin(), objects.end(), B3), std::find(objects.begin(), objects.end(), B1));
}

TEST_F(TabOrderTest, TheFirstUpAndTheLastDownDoNothing) {
    struct Case {
        // An index of -1 means that no row is selected. All cases run on the same page, so a move
        // made by one would also show in the next.
        int Index;
        bool Up;
    } cases[] = {{0, true}, {2, false}, {-1, true}, {-1, false}};
    for (const Case& c : cases)
        Edit([&](TvrTabOrderEditorForm* e) {
            e->ControlsLB->SetItemIndex(c.Index);
            (c.Up ? e->UpB : e->DownB)->Click();
            EXPECT_EQ(Children(), (std::vector<TvrComponent*>{B1, L1, B2, N1, B3})) << c.Index << c.Up;
            EXPECT_EQ(e->ControlsLB->ItemIndex(), c.Index);
            return mrOk;
        });
}

TEST_F(TabOrderTest, CancelRestoresTheOrderOfAllChildren) {
    Edit([&](TvrTabOrderEditorForm* e) {
        e->ControlsLB->SetItemIndex(2);
        e->UpB->Click();
        e->UpB->Click();
        // The first Up exchanges Button3 with Button2, the second with Button1, which gives this
        // order. Cancel has to undo both.
        EXPECT_EQ(Children(), (std::vector<TvrComponent*>{B3, L1, B1, N1, B2}));
        return mrCancel;
    });
    EXPECT_EQ(Children(), (std::vector<TvrComponent*>{B1, L1, B2, N1, B3}));
    // Nothing is left changed in the child list, so the designer does not count as modified.
    EXPECT_FALSE(Form->Modified());
    // The tab orders the moves gave stay.
    EXPECT_EQ((std::vector<int>{TabOrder(B3), TabOrder(B1), TabOrder(B2)}), (std::vector<int>{0, 1, 2}));
}

TEST_F(TabOrderTest, ASelectedObjectIsTheContainer) {
    Select({B2});
    Edit([&](TvrTabOrderEditorForm* e) {
        // With an object selected the editor works on that object instead of the page. A button
        // has no children, so the list is empty.
        EXPECT_EQ(e->Container(), B2);
        EXPECT_EQ(e->ControlsLB->Items()->Count(), 0);
        return mrOk;
    });
}

} // namespace
