// What a screen reader finds in each window the main window's desktop buttons open, on a real display
// with a window manager (Xvfb and openbox, started by the test), as a new user on the seeded
// database: every tool bar has a name and so has each of its buttons, and every box (an edit, a
// list, a date picker) is named by its label or, a combo box, tied to one; the end of a period is
// named after the period ("交款日期：至"), not "至" alone. A bar or box without a name is listed by
// its window and component names.
#include "FeesWalkFixture.h"
#include "app/desktop/RealInput.h"

#include "app/registers/ListWindow.h"

#include "grid/DBCtrlsGxNavigator.h"
#include "gui/Accessibility.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <cctype>
#include <iterator>

namespace {

// The actions that open a window, in the order of the menus' table (compaction opens none).
const int NamedWindowActions[] = {101, 102, 103, 104, 105, 107, 108, 201, 203, 204, 205, 206, 207, 208, 209, 301, 303,
                             304, 305, 306, 307, 308, 309, 401, 402, 403, 404, 501, 502, 503, 504, 505, 506};

bool IsNamedBox(const TControl* control) {
    return dynamic_cast<const TCustomEdit*>(control) || dynamic_cast<const TCustomComboBox*>(control) ||
           dynamic_cast<const TDateTimePicker*>(control);
}

// Every control below the parent, depth first.
void VisitControls(TWinControl* parent, const std::function<void(TControl*)>& visit) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        visit(control);
        if (auto* child = dynamic_cast<TWinControl*>(control)) VisitControls(child, visit);
    }
}

// A name of signs alone ("…", "≡", "|◀"), without a letter or a digit: it says nothing of what
// its button does.
bool SaysNothing(const String& name) {
    for (size_t i = 0; i < name.size();) {
        char32_t cp = 0;
        const size_t length = Utf8Decode(name, i, cp);
        if (length == 0) return false;
        // (Letters and digits of ASCII, of the scripts before the symbol blocks, and of Chinese.)
        if ((cp < 0x80 && std::isalnum(static_cast<int>(cp))) || (cp >= 0xC0 && cp < 0x2000) || cp >= 0x2E80)
            return false;
        i += length;
    }
    return true;
}

// Whether the control and every control it stands in are visible.
bool Shown(const TControl* control) {
    for (const TControl* up = control; up; up = up->Parent())
        if (!up->Visible()) return false;
    return true;
}

// What a screen reader cannot name in the window: "<bar>" for a bar, "<bar>.<button>" for a
// button of it, the box's component name for a box shown (a combo box, named by its value, needs
// a label it is tied to; any other box a name), the button's component name for a button shown
// whose name says nothing.
std::vector<String> UnnamedIn(TCustomForm* window) {
    std::vector<String> unnamed;
    VisitControls(window, [&](TControl* control) {
        if (dynamic_cast<TSpeedButton*>(control) || dynamic_cast<TButton*>(control)) {
            if (Shown(control) && SaysNothing(Trim(AccessibleTree(control).Name)))
                unnamed.push_back((control->Name().empty() ? control->ClassName() : control->Name()) + " \"" +
                                  AccessibleTree(control).Name + "\"");
            return;
        }
        if (auto* bar = dynamic_cast<TToolBar*>(control)) {
            if (!bar->Visible()) return;
            if (Trim(AccessibleTree(bar).Name).empty()) unnamed.push_back(bar->Name());
            for (int i = 0; i < bar->ControlCount(); ++i) {
                auto* button = dynamic_cast<TToolButton*>(bar->Controls(i));
                if (!button || !button->Visible() || button->Style() == tbsSeparator || button->Style() == tbsDivider)
                    continue;
                if (Trim(AccessibleTree(button).Name).empty())
                    unnamed.push_back(bar->Name() + "." + button->Name());
            }
            return;
        }
        if (!IsNamedBox(control) || !control->Visible() || dynamic_cast<TToolBar*>(control->Parent())) return;
        for (TControl* up = control->Parent(); up; up = up->Parent())
            if (!up->Visible()) return;
        const TAccessibleNode node = AccessibleTree(control);
        // (A lone "至", the label of a period's end, says nothing of what the date is.)
        const String name = Trim(node.Name);
        const bool named = dynamic_cast<TCustomComboBox*>(control) ? !node.LabelledBy.empty() : !name.empty() && name != "至";
        if (!named) unnamed.push_back(control->Name().empty() ? control->ClassName() : control->Name());
    });
    return unnamed;
}

using AccessibleNamesWalk = FeesWalk;

TEST_F(AccessibleNamesWalk, EveryWindowsBarsButtonsAndBoxesHaveNames) {
    StartSeeded();
    if (HasFatalFailure()) return;
    std::vector<String> unnamed;
    int looked = 0;
    for (int action : NamedWindowActions) {
        SCOPED_TRACE(action);
        User.Form([&](TCustomForm* form) {
            EXPECT_TRUE(AwaitWindow(form));
            for (const String& name : UnnamedIn(form))
                unnamed.push_back(form->Caption() + ": " + name);
            ++looked;
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(action);
        EXPECT_EQ(User.Pending(), 0);
    }
    EXPECT_EQ(looked, 33);
    String list;
    for (const String& name : unnamed)
        list += name + "\n";
    EXPECT_EQ(list, "") << "bars, buttons and boxes a screen reader cannot name, one a line";
}

// The 新增 dialog of each list window, opened by a click on 新增: every box it shows is named by
// its label (a combo box tied to it).
TEST_F(AccessibleNamesWalk, EveryNewRecordDialogsBoxesHaveNames) {
    StartSeeded();
    if (HasFatalFailure()) return;
    // (库存配件管理, 206, adds by its function keys: it has no 新增 on a bar.)
    const int listActions[] = {203, 204, 205, 207, 208, 301, 305, 306, 307, 308, 309};
    std::vector<String> unnamed, seen;
    int looked = 0;
    for (int action : listActions) {
        SCOPED_TRACE(action);
        User.Form([&](TCustomForm* form) {
            auto* list = dynamic_cast<TListWindow*>(form);
            EXPECT_TRUE(list && list->tbNew) << form->Caption() << " has no 新增";
            if (!list || !list->tbNew) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(list));
            const int before = looked;
            User.Form([&](TCustomForm* dialog) {
                EXPECT_TRUE(AwaitWindow(dialog));
                for (const String& name : UnnamedIn(dialog))
                    unnamed.push_back(dialog->Caption() + ": " + name);
                seen.push_back(dialog->Caption());
                ++looked;
                return static_cast<int>(mrCancel);
            });
            RealClick(list->tbNew);
            EXPECT_EQ(looked, before + 1) << "新增 of " << list->Caption() << " showed no dialog";
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(action);
        EXPECT_EQ(User.Pending(), 0);
    }
    String list;
    for (const String& name : unnamed)
        list += name + "\n";
    EXPECT_EQ(list, "") << "boxes a screen reader cannot name, one a line";
    EXPECT_EQ(seen.size(), std::size(listActions)) << "dialogs looked at: " << [&] {
        String all;
        for (const String& caption : seen)
            all += caption + "; ";
        return all;
    }();
}

// What a screen reader says for the window's control of that name; for a record navigator, the
// names of its four buttons joined by "|".
String HeardName(TCustomForm* window, const String& name) {
    auto* control = dynamic_cast<TControl*>(window->FindComponent(name));
    if (!control) return "no " + name;
    if (auto* navigator = dynamic_cast<TDBNavigator*>(control)) {
        String names;
        for (TNavigateBtn button : {nbFirst, nbPrior, nbNext, nbLast})
            names += (names.empty() ? "" : "|") + AccessibleTree(navigator->Button(button)).Name;
        return names;
    }
    return AccessibleTree(control).Name;
}

// Buttons that show signs instead of words, and a box without a label, are named by what they do:
// the record buttons of each 修改 dialog as the list windows' tool bars name the same moves, the
// pickers beside a house's (or shared meter's) box, the toggles of the side lists, the folder and
// estate pickers of the administration, and the month picker of the payment notices by the box
// that switches it on.
TEST_F(AccessibleNamesWalk, ButtonsOfSignsAreNamedByWhatTheyDo) {
    StartSeeded();
    if (HasFatalFailure()) return;
    const char* const recordButtons = "首项|前项|后项|末项";
    const struct {
        int Action;
        const char* Opener; // the window's button that opens the dialog looked at; "" the window itself
        const char* Control;
        const char* Name;
    } cases[] = {
        {301, "", "SpeedButton2", "显示或隐藏小区列表"},
        {303, "", "SpeedButton2", "显示或隐藏费用项目"},
        {305, "", "SpeedButton2", "显示或隐藏分组列表"},
        {306, "", "SpeedButton2", "显示或隐藏分组列表"},
        {401, "", "dtpMonth", "指定月份"},
        {104, "", "btnSelectPath", "选择备份路径"},
        {103, "btnNew", "sbDept", "选择小区"},
        {305, "tbNew", "sbFind", "选择房屋"},
        {309, "tbNew", "sbFind", "选择公摊表"},
        {306, "tbEdit", "sbFind", "选择房屋"},
        {307, "tbNew", "sbFind", "选择房屋"},
        // (The 修改 dialogs share one record navigator; these are of the registers the seed fills.)
        {203, "tbEdit", "DBNavigator1", recordButtons},
        {207, "tbEdit", "DBNavigator1", recordButtons},
        {306, "tbEdit", "DBNavigator1", recordButtons},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(IntToStr(c.Action) + " " + c.Opener + " " + c.Control);
        String heard = "not looked at";
        OnActionWindow<TCustomForm>(c.Action, [&](TCustomForm* window) {
            if (String(c.Opener).empty()) {
                heard = HeardName(window, c.Control);
                return;
            }
            auto* opener = dynamic_cast<TControl*>(window->FindComponent(c.Opener));
            ASSERT_NE(opener, nullptr) << window->Caption() << " has no " << c.Opener;
            User.Form([&](TCustomForm* dialog) {
                EXPECT_TRUE(AwaitWindow(dialog));
                heard = HeardName(dialog, c.Control);
                return static_cast<int>(mrCancel);
            });
            const size_t told = User.Requests().size();
            RealClick(opener);
            // The click is handled once the dialog came and went, or the window said why not.
            Await("the dialog of " + String(c.Opener),
                  [&] { return heard != "not looked at" || User.Requests().size() > told; });
            // (A dialog that did not come: what the window said instead.)
            if (heard == "not looked at" && User.Requests().size() > told)
                heard += ": " + User.Requests().back().Text;
        });
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_EQ(heard, c.Name);
    }
}

} // namespace
