// The workspace's popup menu: the component editor's own items between its separators, adding a
// child band, and the tab order item of dialog pages.
#include "DesignerFormFixture.h"

#include "report/vrClassDialogPage.h"
#include "report/vrDsgnIntf.h"

namespace {

// A component editor with an edit dialog and two items, the second checked; it records the
// commands it is given.
struct PopupEditorLog {
    // Each entry pairs the item's tag with the state Execute was handed, in call order.
    std::vector<std::pair<Integer, bool>> Commands;
    // Counts constructions. The tests never hold an editor themselves, so this counter is how they
    // can tell that a click made a new one.
    int Made = 0;
    int Edits = 0;
};
// The log lives outside the editors because the form makes them through the factory below and the
// log has to outlast them. Being static, it also outlasts a test, so SetUp has to reset it.
PopupEditorLog& EditorLog() {
    static PopupEditorLog log;
    return log;
}

class TPopupTestEditor : public TvrComponentEditor {
public:
    TPopupTestEditor(TvrComponent* c, TObject* d, TPopupMenu* m) : TvrComponentEditor(c, d, m) { ++EditorLog().Made; }
    bool HasEditor() override { return true; }
    bool Edit() override {
        ++EditorLog().Edits;
        return true;
    }
    void GetMenuItems() override {
        AddMenuItem("Alpha", 7, false);
        AddMenuItem("Beta", 8, true);
    }
    bool Execute(Integer tag, bool checked) override {
        EditorLog().Commands.emplace_back(tag, checked);
        return true;
    }
};

// The registry is given the address of this object, so it needs static lifetime, and TearDown
// recognises its own registrations by that same address.
const TvrComponentEditorClass PopupTestEditorClass{
    "TPopupTestEditor", [](TvrComponent* c, TObject* d, TObject* m) -> std::unique_ptr<TObject> {
        // The factory receives the menu as a plain TObject; the cast yields null when it is not a
        // popup menu.
        return std::make_unique<TPopupTestEditor>(c, d, dynamic_cast<TPopupMenu*>(m));
    }};

class DesignerPopupTest : public DesignerFormFixture {
protected:
    void SetUp() override {
        DesignerFormFixture::SetUp();
        EditorLog() = PopupEditorLog();
        TvrComponentEditorCollection* r = ComponentEditorRegistry();
        r->Register(&TvrShapeView::StaticClassInfo(), &PopupTestEditorClass);
        // Ahead of any editor the program registers for the class.
        r->Items(r->Count() - 1)->SetIndex(0);
        Data = Band("MasterData1");
        ASSERT_TRUE(Data);
    }
    void TearDown() override {
        TvrComponentEditorCollection* r = ComponentEditorRegistry();
        // Runs from the end because deleting an item takes it out of the collection and shifts the
        // ones after it; counting upwards would skip entries.
        for (int i = r->Count() - 1; i >= 0; --i)
            if (r->Items(i)->EditorClass == &PopupTestEditorClass) delete r->Items(i);
        DesignerFormFixture::TearDown();
    }
    // The visible captions of the popup, as it opens.
    std::vector<String> Popup() {
        // Calls the popup handler directly, which fills the menu and sets item visibility without
        // showing it on screen.
        Form->PagePopupPopup();
        std::vector<String> captions;
        TMenuItem* items = Form->PagePopup->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->Visible()) captions.push_back(items->Items(i)->Caption());
        return captions;
    }
    TvrBand* Data = nullptr;
};

TEST_F(DesignerPopupTest, TheEditorsItemsStandBetweenTheSeparators) {
    auto* shape = Add<TvrShapeView>(Data, 0, 0, 40, 40);
    Select({shape});
    EXPECT_EQ(Popup(), (std::vector<String>{"编辑...", "-", "Alpha", "Beta", "-", "剪切", "复制", "粘贴", "删除",
                                            "全选", "-", "置于顶层", "置于底层"}));
    EXPECT_TRUE(Form->EditMI1->Enabled());
    EXPECT_TRUE(Form->EditMI1->Default());
    TMenuItem* items = Form->PagePopup->Items();
    // The editor's items end right before SepMI8, so the item one place ahead of it is the last
    // one added, Beta.
    TMenuItem* beta = items->Items(items->IndexOf(Form->SepMI8) - 1);
    EXPECT_TRUE(beta->Checked());
    EXPECT_EQ(beta->Tag(), 8);
    // A click makes the editor again and runs the item with the opposite state.
    const int made = EditorLog().Made;
    beta->Click();
    ASSERT_EQ(EditorLog().Commands.size(), 1u);
    // Beta was added with tag 8 and checked true, so the click hands Execute the pair 8 and false.
    EXPECT_EQ(EditorLog().Commands[0], (std::pair<Integer, bool>{8, false}));
    EXPECT_EQ(EditorLog().Made, made + 1);
    EXPECT_TRUE(Form->Modified());
    // Opening again replaces the items rather than adding to them.
    EXPECT_EQ(Popup().size(), 13u);
}

TEST_F(DesignerPopupTest, EditRunsTheEditorUnlessTheObjectForbidsIt) {
    auto* shape = Add<TvrShapeView>(Data, 0, 0, 40, 40);
    Select({shape});
    ASSERT_TRUE(Form->EditCmd->Enabled());
    Form->EditCmd->Execute();
    EXPECT_EQ(EditorLog().Edits, 1);
    EXPECT_TRUE(Form->Modified());
    // Cleared so that the last check reflects only the second Execute.
    Form->SetModified(false);
    // The restriction is set while the shape is already selected, and the command is still
    // executed, so the edit has to be refused at that moment. Edits stays at 1.
    shape->Restrictions.Include(rfDontEdit);
    Form->EditCmd->Execute();
    EXPECT_EQ(EditorLog().Edits, 1);
    EXPECT_FALSE(Form->Modified());
}

TEST_F(DesignerPopupTest, AddingAChildBandPutsItBetweenTheBandAndItsChild) {
    Select({Data});
    std::vector<String> captions = Popup();
    ASSERT_NE(std::find(captions.begin(), captions.end(), "添加子band"), captions.end());
    Form->AddChildMI->Click();
    TvrChild* first = Data->Child();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Child(), nullptr);
    // Selects the parent band again so the second click applies to it, whatever the first click
    // left selected.
    Select({Data});
    Form->AddChildMI->Click();
    TvrChild* second = Data->Child();
    ASSERT_TRUE(second && second != first);
    // The new band goes in directly under the parent and takes over the old child: Data, then
    // second, then first.
    EXPECT_EQ(second->Child(), first);
    EXPECT_TRUE(Form->Modified());
}

TEST_F(DesignerPopupTest, NoChildBandForColumnFootersOverlaysOrObjects) {
    auto* footer = new TvrColumnFooter(Form->Page());
    footer->CreateUniqueName();
    auto* overlay = new TvrOverlay(Form->Page());
    overlay->CreateUniqueName();
    auto* shape = Add<TvrShapeView>(Data, 0, 0, 40, 40);
    for (TvrComponent* o : std::initializer_list<TvrComponent*>{footer, overlay, shape}) {
        Select({o});
        // Called only for its effect: it updates the visibility of AddChildMI for the current
        // selection.
        Popup();
        EXPECT_FALSE(Form->AddChildMI->Visible()) << o->Name();
    }
}

TEST_F(DesignerPopupTest, TabOrderOnlyOnDialogPages) {
    Select({Data});
    Popup();
    EXPECT_FALSE(Form->TabOrderMI->Visible());
    // Makes a dialog page the current page, which the next assertion confirms before the menu is
    // looked at again.
    Form->NewDialog();
    ASSERT_TRUE(dynamic_cast<TvrDialogPage*>(Form->Page()));
    Popup();
    EXPECT_TRUE(Form->TabOrderMI->Visible());
    EXPECT_EQ(Form->TabOrderMI->Caption(), "Tab 次序...");
}

} // namespace
