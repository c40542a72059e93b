// What a screen reader says for the buttons of the designer's dialogs: every button has a name
// with a word in it, and the buttons that show "..." alone are named, in the dialogs' language,
// by what they pick (the templates folder, an expression, a condition, a property's value).
#include "EditDialogsFixture.h"

#include "gui/Accessibility.h"
#include "gui/Buttons.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrEditGroup.h"
#include "report/designer/vrEditHighlight.h"
#include "report/designer/vrEditReport.h"
#include "report/designer/vrEditSysMemo.h"
#include "report/designer/vrInsp.h"
#include "report/vrClassBand.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>

namespace {

// Whether the name holds a letter or a digit of any script: "...", "…" and "≡" say nothing.
bool SaysSomething(const String& name) {
    const WideString wide = Utf8ToWide(name);
    for (const char16_t c : wide)
        if ((c < 0x80 && std::isalnum(static_cast<int>(c))) || (c >= 0xC0 && c < 0x2000) || c >= 0x2E80) return true;
    return false;
}

// The buttons below the parent whose name says nothing, as "name \"said\"".
void UnnamedButtons(TWinControl* parent, std::vector<String>& unnamed) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (dynamic_cast<TButton*>(control) || dynamic_cast<TSpeedButton*>(control)) {
            const String name = AccessibleTree(control).Name;
            if (!SaysSomething(name)) unnamed.push_back(control->Name() + " \"" + name + "\"");
        }
        if (auto* child = dynamic_cast<TWinControl*>(control)) UnnamedButtons(child, unnamed);
    }
}

class DialogButtonNames : public EditDialogsTest {};

TEST_F(DialogButtonNames, EveryButtonOfTheDialogsSaysWhatItDoes) {
    const struct {
        const char* Dialog;
        std::function<std::unique_ptr<TForm>(TComponent*)> Make;
        std::function<TControl*(TForm*)> Button; // the button showing "..." alone
        const char* Name;
    } cases[] = {
        {"report options", [](TComponent* o) { return std::make_unique<TvrReportEditorForm>(o); }, 
         [](TForm* f) { return static_cast<TvrReportEditorForm*>(f)->FolderB; }, "选择模板文件夹"},
        {"system text", [](TComponent* o) { return std::make_unique<TvrSysMemoEditorForm>(o); }, 
         [](TForm* f) { return static_cast<TvrSysMemoEditorForm*>(f)->ExprB; }, "编辑运算式"},
        {"group",
         [this](TComponent* o) {
             auto form = std::make_unique<TvrGroupEditorForm>(o);
             form->Band = new TvrGroupHeader(Page);
             return form;
         },
         [](TForm* f) { return static_cast<TvrGroupEditorForm*>(f)->ExpressionB; }, "编辑运算式"},
        {"highlight",
         [this](TComponent* o) {
             auto form = std::make_unique<TvrHighlightEditorForm>(o);
             form->MemoView = Memo;
             return form;
         },
         [](TForm* f) { return static_cast<TvrHighlightEditorForm*>(f)->ConditionB; }, "编辑条件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Dialog);
        std::unique_ptr<TForm> dialog = c.Make(Designer.get());
        std::vector<String> unnamed;
        String said = "(not shown)";
        User.Form([&](TCustomForm* shown) {
            UnnamedButtons(shown, unnamed);
            said = AccessibleTree(c.Button(dialog.get())).Name;
            return static_cast<int>(mrCancel);
        });
        dialog->ShowModal();
        EXPECT_EQ(said, c.Name);
        EXPECT_EQ(unnamed, std::vector<String>{});
    }
}

// The inspector's "..." opens the editor of the property's value, its "▾" the list of values.
TEST_F(DialogButtonNames, TheInspectorsValueButtonsSayWhatTheyDo) {
    auto* inspector = new TvrObjectInspector(Designer.get());
    inspector->Show();
    EXPECT_EQ(AccessibleTree(inspector->EditBtn).Name, "编辑属性值");
    EXPECT_EQ(AccessibleTree(inspector->ComboBtn).Name, "选择属性值");
    std::vector<String> unnamed;
    UnnamedButtons(inspector, unnamed);
    EXPECT_EQ(unnamed, std::vector<String>{});
}

// The system text's list of variables and its text box stand under no label: each is named by the
// radio button above it, which chooses it.
TEST_F(DialogButtonNames, TheSystemTextsBoxesAreNamedByTheirChoices) {
    auto dialog = std::make_unique<TvrSysMemoEditorForm>(Designer.get());
    TAccessibleNode list, text;
    User.Form([&](TCustomForm*) {
        list = AccessibleTree(dialog->SysCB);
        text = AccessibleTree(dialog->TextE);
        return static_cast<int>(mrCancel);
    });
    dialog->ShowModal();
    EXPECT_EQ(list.LabelledBy, std::vector<String>{"系统变量"});
    EXPECT_EQ(text.Name, "文本");
    EXPECT_EQ(text.LabelledBy, std::vector<String>{"文本"});
}

} // namespace
