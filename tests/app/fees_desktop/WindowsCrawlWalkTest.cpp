// Every window the desktop and the main menu open, and the dialogs and pickers those open, crawled
// as a keyboard and screen-reader user meets them, on a real display with a window manager (Xvfb
// and openbox, started by the test), as "admin" on the seeded database, in one program start:
// - every control that can take the focus has a name or a label tied to it (a combo box, which
//   says its value as its name, a label), and no two of one parent say the same;
// - Tab, pressed through the keyboard from where the window opens, reaches every tab stop and
//   leaves every list (Ctrl+Tab where a list takes Tab for its cells);
// - Return presses the default button where there is one (its press recorded instead of run);
// - Esc closes the window.
// What the crawl finds is listed by kind of fault, one a line, with the window's caption.
#include "FeesWalkFixture.h"

#include "app/core/uFrmMain.h"
#include "app/desktop/MenuEntry.h"

#include "gui/Accessibility.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

// A step in a window on the way to the one crawled: the control (component name) clicked, a
// button that opens the next window, or (Choice 0 or more) a radio group's button that shows
// the next step's button.
struct TStep {
    TStep(const char* control, int choice = -1) : Control(control), Choice(choice) {}
    const char* Control;
    int Choice;
};

// A window crawled: the action that opens the first window, then the steps taken in turn to open
// a dialog from it; the last window opened is the one crawled.
struct TCrawled {
    int Action;
    std::vector<TStep> Openers;
};

// (Several entries a line.)
// clang-format off
const TCrawled CrawledWindows[] = {
    // The windows of the desktop's buttons (compaction, 106, opens none).
    {101, {}}, {102, {}}, {103, {}}, {104, {}}, {105, {}}, {107, {}}, {108, {}}, {201, {}}, {203, {}},
    {204, {}}, {205, {}}, {206, {}}, {207, {}}, {208, {}}, {209, {}}, {301, {}}, {303, {}}, {304, {}},
    {305, {}}, {306, {}}, {307, {}}, {308, {}}, {309, {}}, {401, {}}, {402, {}}, {403, {}}, {404, {}},
    {501, {}}, {502, {}}, {503, {}}, {504, {}}, {505, {}}, {506, {}},
    // Their record dialogs.
    {103, {"btnNew"}}, {203, {"tbNew"}}, {204, {"tbNew"}}, {205, {"tbNew"}}, {207, {"tbNew"}},
    {208, {"tbNew"}}, {301, {"tbNew"}}, {303, {"tbNew"}}, {305, {"tbNew"}}, {306, {"tbEdit"}},
    {307, {"tbNew"}}, {308, {"tbNew"}}, {309, {"tbNew"}},
    // The pickers: houses (of prepayments, parking, repairs and fee records), a meter's
    // households, shared meters and spare parts.
    {305, {"tbNew", "sbFind"}}, {306, {"tbEdit", "sbFind"}},
    {307, {"tbNew", "sbFind"}}, {303, {"tbNew", "sbFind"}}, {208, {"tbNew", "btnAdd"}},
    {309, {"tbNew", "sbFind"}}, {307, {"tbNew", "btnAdd"}},
    // The estates an operator may see, chosen in the operator's record.
    {103, {{"btnNew"}, {"rgXQflag", 1}, {"sbDept"}}},
};
// clang-format on

// Roles whose objects are the parts of a list, a table or a menu, named by what they show.
bool PartOfAList(const String& role) {
    return role == "cell" || role == "column header" || role == "row header" || role == "list item" ||
           role == "tree item" || role == "menu item" || role == "page tab";
}

// Roles of what holds controls (a window's client area, a panel, a group, a bar): what a reader
// says of them is what they hold.
bool Holder(const String& role) {
    return role == "client" || role == "pane" || role == "grouping" || role == "window" || role == "dialog" ||
           role == "tool bar" || role == "status bar" || role == "page tab list" || role == "scroll bar";
}

// What a screen reader says for the object: its name and the labels it is told to be labelled by.
String Said(const TAccessibleNode& node) {
    String said = Trim(node.Name);
    for (const String& label : node.LabelledBy)
        said += (said.empty() ? "" : " / ") + Trim(label);
    return said;
}

// Whether the control and every control it stands in are visible.
bool ShownUpToWindow(const TControl* control) {
    for (const TControl* up = control; up; up = up->Parent())
        if (!up->Visible()) return false;
    return true;
}

// The window's tab stops in tab order: shown, enabled controls that take the focus by Tab.
std::vector<TWinControl*> TabStopsOf(TCustomForm* window) {
    std::vector<TWinControl*> stops;
    std::function<void(TWinControl*)> add = [&](TWinControl* parent) {
        for (TWinControl* control : parent->TabList()) {
            if (control->TabStop() && control->CanFocus() && ShownUpToWindow(control))
                stops.push_back(control);
            add(control);
        }
    };
    add(window);
    return stops;
}

// What a control is called in the report: its component name, else its class.
String Called(const TControl* control) {
    return control->Name().empty() ? control->ClassName() : control->Name();
}

class WindowsCrawl : public FeesWalk {
protected:
    // Faults by kind, each "<window>: <what>".
    std::map<String, std::vector<String>> Faults;
    int Crawled = 0;

    void Fault(const String& kind, TCustomForm* window, const String& what) {
        Faults[kind].push_back(window->Caption() + ": " + what);
    }

    // The objects below the node that take the focus and say nothing, and siblings saying the same.
    void CheckNames(TCustomForm* window, const TAccessibleNode& node, const String& path) {
        std::map<String, int> said;
        for (const TAccessibleNode& child : node.Children) {
            if (!child.Shown || PartOfAList(child.Role)) continue;
            const String where = path + " > " + child.Role + (child.Name.empty() ? "" : " " + child.Name);
            if (child.Focusable && child.Enabled && !Holder(child.Role)) {
                const bool named =
                    child.Role == "combo box" ? !child.LabelledBy.empty() : !Said(child).empty();
                if (!named) Fault("unnamed", window, where);
                if (named && ++said[child.Role + ":" + Said(child)] == 2)
                    Fault("sharing a name", window, child.Role + " \"" + Said(child) + "\"");
            }
            CheckNames(window, child, where);
        }
    }

    // The control of the tab stops that holds the focus (or holds the control that does).
    static TWinControl* FocusedStop(TCustomForm* window, const std::vector<TWinControl*>& stops) {
        for (TWinControl* c = window->ActiveControl(); c; c = c->Parent())
            if (std::find(stops.begin(), stops.end(), c) != stops.end()) return c;
        return nullptr;
    }

    // What a screen reader says of the focus at a tab stop: the innermost object told as focused
    // that is not a mere area of the window (a table's current cell, a combo box's text, a tab
    // row's current tab, a memo rather than the area it shows its text in) says something.
    void CheckFocusHeard(TCustomForm* window, TWinControl* stop) {
        const auto area = [](const String& role) {
            return role == "client" || role == "pane" || role == "grouping" || role == "window" ||
                   role == "dialog";
        };
        const TAccessibleNode* focus = nullptr;
        std::function<void(const TAccessibleNode&)> walk = [&](const TAccessibleNode& node) {
            if (node.Focused && !area(node.Role)) focus = &node;
            for (const TAccessibleNode& child : node.Children)
                walk(child);
        };
        const TAccessibleNode tree = AccessibleTree(window);
        walk(tree);
        if (!focus)
            Fault("the focus told on no control", window, Called(stop));
        else if (Said(*focus).empty())
            Fault("the focus told on what says nothing", window, Called(stop) + " (" + focus->Role + ")");
    }

    // Tab pressed until the focus came round to where it started: every tab stop is reached, and
    // none keeps the focus (a list taking Tab for its cells is left by Ctrl+Tab).
    void CheckTabbing(TCustomForm* window) {
        const std::vector<TWinControl*> stops = TabStopsOf(window);
        if (stops.empty()) return;
        std::set<TWinControl*> reached;
        TWinControl* first = FocusedStop(window, stops);
        if (first) reached.insert(first);
        TWinControl* last = first;
        for (size_t presses = 0; presses < stops.size() + 2; ++presses) {
            RealKey(VK_TAB);
            TWinControl* now = FocusedStop(window, stops);
            if (now && now == last && stops.size() > 1) {
                RealKey(VK_TAB, TShiftState{ssCtrl});
                now = FocusedStop(window, stops);
                if (now == last) {
                    Fault("keeping Tab", window, Called(now));
                    break;
                }
            }
            if (!now) {
                TWinControl* active = window->ActiveControl();
                Fault("Tab to no tab stop", window, active ? Called(active) : String("nothing"));
                break;
            }
            CheckFocusHeard(window, now);
            reached.insert(now);
            last = now;
            if (now == first) break;
            if (!first) first = now;
        }
        // (A group of radio buttons is reached where one of its buttons is.)
        for (TWinControl* stop : stops)
            if (std::none_of(reached.begin(), reached.end(),
                             [stop](TWinControl* c) { return stop->ContainsControl(c); }))
                Fault("not reached by Tab", window, Called(stop));
    }

    // Return, from a control that leaves it to the window, presses the default button.
    void CheckReturn(TCustomForm* window) {
        TButton* button = nullptr;
        std::function<void(TWinControl*)> find = [&](TWinControl* parent) {
            for (int i = 0; i < parent->ControlCount() && !button; ++i) {
                auto* b = dynamic_cast<TButton*>(parent->Controls(i));
                if (b && b->Default() && ShownUpToWindow(b) && b->Enabled()) button = b;
                if (auto* child = dynamic_cast<TWinControl*>(parent->Controls(i))) find(child);
            }
        };
        find(window);
        if (!button) return;
        const std::vector<TWinControl*> stops = TabStopsOf(window);
        // To a control that does not take Return itself (a button takes it for its own press).
        for (size_t presses = 0; presses <= stops.size(); ++presses) {
            TWinControl* focused = window->ActiveControl();
            if (focused && !dynamic_cast<TButton*>(focused) && !focused->WantsKey(VK_RETURN, TShiftState()))
                break;
            RealKey(VK_TAB);
        }
        TWinControl* focused = window->ActiveControl();
        if (!focused || dynamic_cast<TButton*>(focused) || focused->WantsKey(VK_RETURN, TShiftState()))
            return;
        // The press is recorded, not run: a default button saves or picks.
        int pressed = 0;
        TNotifyEvent onClick = button->OnClick;
        const int result = button->ModalResult();
        button->OnClick = [&pressed](TObject*) { ++pressed; };
        button->SetModalResult(mrNone);
        RealKey(VK_RETURN);
        button->OnClick = onClick;
        button->SetModalResult(result);
        if (pressed != 1)
            Fault("Return not pressing the default button", window, Called(focused) + " → " + Called(button));
    }

    // Esc closes the window; a window that asks first whether to close is answered 是.
    void CheckEsc(TCustomForm* window) {
        const int pending = User.Pending();
        User.Answer(IDYES);
        RealKey(VK_ESCAPE);
        if (User.Pending() > pending) User.Clear(); // (asked nothing)
        if (window->ModalResult() == mrNone) Fault("not closed by Esc", window, Called(window));
    }

    // The objects told as holding the focus: one, and those it lies in (a table and its current
    // cell), never two apart.
    void CheckFocusMarks(TCustomForm* window, const TAccessibleNode& node, const String& path,
                         std::vector<String>& marked) {
        for (const TAccessibleNode& child : node.Children) {
            const String where = path + " > " + child.Role + (child.Name.empty() ? "" : " " + child.Name);
            if (child.Focused) {
                for (const String& other : marked)
                    if (where.compare(0, other.size(), other) != 0)
                        Fault("marked focused beside the focus", window, where + " and " + other);
                marked.push_back(where);
            }
            CheckFocusMarks(window, child, where, marked);
        }
    }

    void Crawl(TCustomForm* window) {
        ++Crawled;
        const TAccessibleNode tree = AccessibleTree(window);
        CheckNames(window, tree, window->Caption());
        std::vector<String> marked;
        CheckFocusMarks(window, tree, window->Caption(), marked);
        CheckTabbing(window);
        CheckReturn(window);
        CheckEsc(window);
    }

    // The window the entry's action opens, the dialogs its openers open from it in turn, and the
    // last crawled.
    void Open(const TCrawled& entry, size_t depth) {
        User.Form([this, &entry, depth](TCustomForm* form) {
            EXPECT_TRUE(AwaitWindow(form));
            size_t step = depth;
            for (; step < entry.Openers.size() && entry.Openers[step].Choice >= 0; ++step) {
                auto* group =
                    dynamic_cast<TCustomRadioGroup*>(form->FindComponent(entry.Openers[step].Control));
                if (!group) {
                    ADD_FAILURE() << form->Caption() << " has no radio group " << entry.Openers[step].Control;
                    return static_cast<int>(mrCancel);
                }
                const int choice = entry.Openers[step].Choice;
                RealClick(group->Buttons(choice), 6, 6);
                EXPECT_TRUE(
                    Await("the choice to be made", [group, choice] { return group->ItemIndex() == choice; }));
            }
            if (step == entry.Openers.size()) {
                Crawl(form);
            } else {
                auto* opener = dynamic_cast<TControl*>(form->FindComponent(entry.Openers[step].Control));
                EXPECT_NE(opener, nullptr) << form->Caption() << " has no " << entry.Openers[step].Control;
                if (opener) {
                    Open(entry, step + 1);
                    RealClick(opener);
                    // Back in this window as the user is before it closes: closed before the
                    // window manager gave it the keyboard again, it would leave the keyboard
                    // nowhere instead of to the window under it.
                    EXPECT_TRUE(AwaitWindow(form));
                }
            }
            return static_cast<int>(form->ModalResult() != mrNone ? mrNone : mrCancel);
        });
        if (depth == 0) ClickDesktopButton(entry.Action);
    }
};

TEST_F(WindowsCrawl, EveryWindowIsNamedReachedByTabAndAnsweredByReturnAndEsc) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    for (const TCrawled& entry : CrawledWindows) {
        String trace = IntToStr(entry.Action);
        for (const TStep& opener : entry.Openers)
            trace += String(" ") + opener.Control;
        SCOPED_TRACE(trace);
        const int before = Crawled;
        Open(entry, 0);
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_EQ(Crawled, before + 1) << "no window crawled";
    }
    // The about box of the menu 辅助.
    TMenuItem* about = nullptr;
    for (int i = 0; i < FrmMain->mnuHelp->Count(); ++i)
        if (FrmMain->mnuHelp->Items(i)->Caption() == "关于我们") about = FrmMain->mnuHelp->Items(i);
    ASSERT_NE(about, nullptr);
    User.Form([this](TCustomForm* form) {
        EXPECT_TRUE(AwaitWindow(form));
        Crawl(form);
        return static_cast<int>(form->ModalResult() != mrNone ? mrNone : mrCancel);
    });
    ChooseMenuEntry(about);
    EXPECT_EQ(User.Pending(), 0);

    String report;
    for (const auto& [kind, found] : Faults) {
        report += kind + " (" + IntToStr(static_cast<int>(found.size())) + "):\n";
        for (const String& fault : found)
            report += "  " + fault + "\n";
    }
    if (!report.empty()) ADD_FAILURE() << "crawled " << Crawled << " windows; found:\n" << report;
}

} // namespace
