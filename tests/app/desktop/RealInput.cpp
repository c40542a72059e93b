// Fake input through XTEST on a connection of its own to the tests' display. The X headers come
// last: their macros (None, True, KeyPress ...) must not reach the platform's headers. The file is
// compiled outside the unity batches for the same reason.
#include "RealInput.h"

#include "XServer.h"

#include "gui/ControlShot.h"
#include "gui/Forms.h"
#include "gui/Interaction.h"
#include "gui/SystemMetrics.h"
#include "gui/WindowSystemSync.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

// Xlib's type Screen takes another name here: the platform's Screen() is the program's screen.
#define Screen XlibScreen
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef Screen

namespace {

// A request about a window that went away meanwhile (a form closed while it was looked at) fails;
// its answer then says nothing, which the checks below take as "not yet".
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// Where the walk's step that is running was called: a wait that fails there names that line.
TStepPlace*& CurrentStep() {
    static TStepPlace* step = nullptr;
    return step;
}

struct TStep {
    TStepPlace Place;
    TStepPlace* Outer;
    explicit TStep(TStepPlace where) : Place(where), Outer(CurrentStep()) { CurrentStep() = &Place; }
    ~TStep() { CurrentStep() = Outer; }
    TStep(const TStep&) = delete;
    TStep& operator=(const TStep&) = delete;
};

// A failure at the step's line.
#define STEP_FAILURE()                                                                                       \
    ADD_FAILURE_AT(CurrentStep() ? CurrentStep()->file_name() : __FILE__,                                    \
                   CurrentStep() ? static_cast<int>(CurrentStep()->line()) : __LINE__)

// Waits for the condition; fails at the step's line naming what did not come.
bool AwaitForStep(const String& what, const std::function<bool()>& condition) {
    const TStepPlace where = CurrentStep() ? *CurrentStep() : TStepPlace::current();
    return Await(what, condition, WalkDeadlineMs, where);
}

String Named(TCustomForm* form);
String Named(TControl* control);

struct TFakeInput {
    Display* Dpy = nullptr;
    String Problem;
    int MinCode = 0, MaxCode = 0;
    // The keycode of each keysym the keyboard has and whether Shift gives it.
    struct TKeyPlace {
        KeyCode Code = 0;
        bool Shifted = false;
    };
    std::map<KeySym, TKeyPlace> Places;
    // The keycodes the keyboard gives no symbol, lent to characters it has no key for: each keeps
    // the character it was lent to until the least recently typed of them is lent anew. Every
    // change of the keyboard's map goes to every client of the display, and the window manager
    // then reads its keyboard and its input method's tables again, several times (some 0.1 s of
    // processor time a change); a walk types the same few Chinese words over and over.
    struct TLent {
        KeyCode Code = 0;
        KeySym Holds = NoSymbol;
        unsigned long LastTyped = 0;
    };
    std::vector<TLent> Spares;
    unsigned long Lendings = 0;
    // What the test holds down on purpose (RealKeyDown, RealMouseDown, the modifiers of a click).
    std::set<KeyCode> HeldKeys;
    unsigned HeldButtons = 0;
    // The last click, so that the next one at the same point is not taken for a double click.
    std::chrono::steady_clock::time_point LastClickAt;
    TPoint LastClickPoint{-1000, -1000};
    Atom PidAtom = None, ExtentsAtom = None, StateAtom = None, ProtocolsAtom = None, PingAtom = None;
    // The pings sent to the program (each numbered) and the answers come back.
    long Pings = 0;
    std::set<long> Answered;

    TFakeInput() {
        if (!XServerRunning()) {
            Problem = XServerProblem();
            return;
        }
        const char* name = std::getenv("DISPLAY");
        Dpy = XOpenDisplay(name);
        if (!Dpy) {
            Problem = "cannot open the display " + String(name ? name : "");
            return;
        }
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(Dpy, &event, &error, &major, &minor)) {
            Problem = "the display has no XTEST extension";
            XCloseDisplay(Dpy);
            Dpy = nullptr;
            return;
        }
        XSetErrorHandler(IgnoreError);
        PidAtom = XInternAtom(Dpy, "_NET_WM_PID", False);
        ExtentsAtom = XInternAtom(Dpy, "_NET_FRAME_EXTENTS", False);
        StateAtom = XInternAtom(Dpy, "WM_STATE", False);
        ProtocolsAtom = XInternAtom(Dpy, "WM_PROTOCOLS", False);
        PingAtom = XInternAtom(Dpy, "_NET_WM_PING", False);
        // The program answers a ping to the root window, where this connection hears it.
        XSelectInput(Dpy, DefaultRootWindow(Dpy), StructureNotifyMask | SubstructureNotifyMask);
        ReadKeyboard();
    }

    void ReadKeyboard() {
        XDisplayKeycodes(Dpy, &MinCode, &MaxCode);
        int perCode = 0;
        KeySym* syms = XGetKeyboardMapping(Dpy, static_cast<KeyCode>(MinCode), MaxCode - MinCode + 1, &perCode);
        if (!syms) return;
        for (int code = MaxCode; code >= MinCode; --code) {
            const KeySym* row = syms + (code - MinCode) * perCode;
            bool empty = true;
            for (int level = 0; level < perCode; ++level)
                if (row[level] != NoSymbol) empty = false;
            if (empty) {
                Spares.push_back({static_cast<KeyCode>(code)});
                continue;
            }
            // The lowest keycode that gives the symbol wins (the main keyboard before the keypad);
            // the unshifted level before the shifted one.
            for (int level = std::min(perCode, 2) - 1; level >= 0; --level)
                if (row[level] != NoSymbol) Places[row[level]] = {static_cast<KeyCode>(code), level == 1};
        }
        XFree(syms);
    }

    // ---------------------------------------------------------------------------------------
    // Delivery

    // Whether the display has handed every key and click sent to the windows they are for: no
    // key or button is down that the test does not hold on purpose. A click on a window the
    // window manager manages goes to the window manager first, which passes it on (the button
    // stays down, and the pointer waits, until it has); on a busy machine that takes a while.
    // With At, the pointer stands there too: while the window manager holds a press back, the
    // pointer's moves wait with it.
    bool HandedOn(const TPoint* at = nullptr) const {
        Window root = None, child = None;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        XQueryPointer(Dpy, DefaultRootWindow(Dpy), &root, &child, &rootX, &rootY, &x, &y, &mask);
        const unsigned buttons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
        if ((mask & buttons & ~HeldButtons) != 0) return false;
        if (at) {
            // A point off the screen puts the pointer on its edge.
            const int scr = DefaultScreen(Dpy);
            const int wantX = std::clamp(at->X, 0, DisplayWidth(Dpy, scr) - 1);
            const int wantY = std::clamp(at->Y, 0, DisplayHeight(Dpy, scr) - 1);
            if (rootX != wantX || rootY != wantY) return false;
        }
        char keys[32] = {};
        XQueryKeymap(Dpy, keys);
        for (int code = 0; code < 256; ++code)
            if ((keys[code / 8] >> (code % 8) & 1) && !HeldKeys.count(static_cast<KeyCode>(code)))
                return false;
        return true;
    }

    // The events reach the display and the windows they are for, and the program handles what
    // it got.
    void Deliver(const TPoint* at = nullptr) {
        XSync(Dpy, False);
        AwaitForStep("the display to hand on the keys and clicks sent (a key or button still down, or the "
                     "pointer not yet moved)",
                     [this, at] { return HandedOn(at); });
        AwaitProgram();
        Application()->ProcessMessages();
    }

    // A window of the program to ping: the main form's, else the active one's, else any form's
    // that the display has.
    Window PingTarget() const {
        std::vector<TCustomForm*> forms{Application()->MainForm(), Screen()->ActiveForm()};
        for (int i = 0; i < Screen()->FormCount(); ++i)
            forms.push_back(Screen()->Forms(i));
        for (TCustomForm* form : forms) {
            const Window w = WindowOf(form);
            XWindowAttributes a;
            if (w != None && XGetWindowAttributes(Dpy, w, &a)) return w;
        }
        return None;
    }

    long Ping(Window target) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = ProtocolsAtom;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(PingAtom);
        e.xclient.data.l[1] = ++Pings;
        e.xclient.data.l[2] = static_cast<long>(target);
        XSendEvent(Dpy, target, False, NoEventMask, &e);
        XFlush(Dpy);
        return Pings;
    }

    // The answers to pings come in; whatever else the root window tells is let go.
    void ReadAnswers() {
        while (XPending(Dpy) > 0) {
            XEvent e;
            XNextEvent(Dpy, &e);
            if (e.type == ClientMessage && e.xclient.message_type == ProtocolsAtom &&
                e.xclient.data.l[0] == static_cast<long>(PingAtom))
                Answered.insert(e.xclient.data.l[1]);
        }
    }

    // The program has handled every event the display handed it so far: a ping sent now comes
    // after them, and the program answers it only once it has handled them (the toolkit reads
    // the display on a thread of its own, so a round trip alone does not tell).
    void AwaitProgram() {
        Window target = PingTarget();
        if (target == None) {
            SyncWithWindowSystem();
            return;
        }
        long ping = Ping(target);
        int looks = 0;
        AwaitForStep(
            "the program to handle the keys and clicks the display handed it (it did not answer a ping)",
            [&] {
                ReadAnswers();
                if (Answered.erase(ping)) return true;
                // A window closed meanwhile answers nothing: the ping goes to another one.
                XWindowAttributes a;
                if (++looks % 50 == 0 && !XGetWindowAttributes(Dpy, target, &a) &&
                    (target = PingTarget()) != None)
                    ping = Ping(target);
                return target == None;
            });
    }

    // ---------------------------------------------------------------------------------------
    // Windows

    // Whether the window manager gives the form's window the keyboard as it shows it: a tool
    // window (a floating tool bar) gets it only when clicked, and the window that had it keeps it.
    static bool TakesTheKeyboard(TCustomForm* form) {
        return form->BorderStyle() != bsToolWindow && form->BorderStyle() != bsSizeToolWin;
    }

    // Whether the form's window is one of this program's on the tests' display (a test that
    // started the display after the program chose another shows its windows elsewhere).
    bool OnTheDisplay(TCustomForm* form) const {
        const Window w = WindowOf(form);
        if (w == None) return false;
        SyncWithWindowSystem(); // the window and its properties reach the display first
        return OwnedByUs(w) == 1;
    }

    static Window WindowOf(TCustomForm* form) {
        const String id = form ? WindowSystemId(form) : String();
        return id.empty() ? None : static_cast<Window>(std::stoull(id));
    }

    bool HasProperty(Window w, Atom property) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(Dpy, w, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                               &data) != Success)
            return false;
        if (data) XFree(data);
        return type != None;
    }

    // The window manager's frame around the window: left, right, top, bottom (none without one).
    std::vector<long> FrameExtents(Window w) const {
        std::vector<long> extents(4, 0);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(Dpy, w, ExtentsAtom, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            if (format == 32 && count == 4)
                for (int i = 0; i < 4; ++i)
                    extents[static_cast<size_t>(i)] = reinterpret_cast<const long*>(data)[i];
            XFree(data);
        }
        return extents;
    }

    // What the window still lacks to show where the program shows it ("" once it does): shown,
    // taken in by the window manager, and its frame where the program has it (a window the
    // program moves once it learns the frame's widths stands still again).
    String NotPlaced(TCustomForm* form) const {
        if (!form->Showing()) return "shown";
        const Window w = WindowOf(form);
        if (w == None) return "given a window";
        XWindowAttributes a;
        if (!XGetWindowAttributes(Dpy, w, &a)) return "given a window";
        if (a.map_state != IsViewable) return "shown on the screen";
        if (!a.override_redirect && !HasProperty(w, StateAtom)) return "taken in by the window manager";
        int x = 0, y = 0;
        Window child = None;
        if (!XTranslateCoordinates(Dpy, w, DefaultRootWindow(Dpy), 0, 0, &x, &y, &child))
            return "shown on the screen";
        const std::vector<long> e = FrameExtents(w);
        const TRect real =
            Bounds(x - static_cast<int>(e[0]), y - static_cast<int>(e[2]),
                   a.width + static_cast<int>(e[0] + e[1]), a.height + static_cast<int>(e[2] + e[3]));
        const TRect shown = ShownFrameRect(form);
        if (real.Left != shown.Left || real.Top != shown.Top || real.Right != shown.Right ||
            real.Bottom != shown.Bottom)
            return "standing where the program shows it";
        return "";
    }

    Window Parent(Window w) const {
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(Dpy, w, &root, &parent, &children, &n)) return None;
        if (children) XFree(children);
        return parent;
    }

    Window Focus() const {
        // The program's own requests reach the display first (a window it closed gives up the
        // focus there).
        SyncWithWindowSystem();
        Window focus = None;
        int revert = 0;
        XGetInputFocus(Dpy, &focus, &revert);
        return focus;
    }

    // Whether the keyboard's focus lies in the window or in a window inside it.
    bool KeyboardIn(Window target) const {
        const Window root = DefaultRootWindow(Dpy);
        for (Window w = Focus(); w != None && w != PointerRoot && w != root; w = Parent(w))
            if (w == target) return true;
        return false;
    }

    // The windows the display shows at the screen point, from the deepest up to the one on the
    // root window: at each level the child that is mapped, holds the point and lies on top of its
    // siblings there, as the display picks the window a click at the point goes to. Empty when the
    // point is off the screen or the display cannot say.
    std::vector<Window> WindowsAt(const TPoint& at) const {
        const Window root = DefaultRootWindow(Dpy);
        std::vector<Window> chain;
        Window w = root;
        for (int depth = 0; depth < 64; ++depth) {
            int x = 0, y = 0;
            Window child = None;
            if (!XTranslateCoordinates(Dpy, root, w, at.X, at.Y, &x, &y, &child)) return {};
            if (child == None) break;
            chain.push_back(child);
            w = child;
        }
        std::reverse(chain.begin(), chain.end());
        return chain;
    }

    // Whether the window is one the program shows without the window manager's frame (a menu or a
    // drop-down list it has open).
    bool OwnPopup(Window w) const {
        XWindowAttributes a;
        return XGetWindowAttributes(Dpy, w, &a) && a.override_redirect && a.map_state == IsViewable &&
               OwnedByUs(w) == 1;
    }

    // What the display shows where the windows of the chain are, for a failure's message.
    String Describe(const std::vector<Window>& chain) const {
        if (chain.empty()) return "nothing it can name";
        for (Window w : chain)
            for (int i = 0; i < Screen()->FormCount(); ++i)
                if (WindowOf(Screen()->Forms(i)) == w) return Named(Screen()->Forms(i));
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(chain.back()));
        for (Window w : chain)
            if (OwnedByUs(w) == 1) return "a window of the program that is no form (" + String(id) + ")";
        return "a window of the window manager or of another program (" + String(id) + ")";
    }

    // What the display still lacks to show the window named at the screen point ("" once it
    // does): the window on top there, mapped, is that window or one inside it. Without a window,
    // a menu or list the program has open is on top there. The toolkit may already show a window
    // the display does not (a window closed, opened or raised that the window manager has not
    // handled yet); a click sent meanwhile would go to what the display shows.
    String NotShownAt(Window target, const String& named, const TPoint& at) const {
        SyncWithWindowSystem(); // the program's own requests reach the display first
        const std::vector<Window> chain = WindowsAt(at);
        if (target != None) {
            if (std::find(chain.begin(), chain.end(), target) != chain.end()) return "";
        } else if (!chain.empty() && OwnPopup(chain.back())) {
            return "";
        }
        const String shown = target != None ? named : String("a menu or list of the program");
        return shown + " to show on top at (" + std::to_string(at.X) + ", " + std::to_string(at.Y) +
               ") on the display (it shows " + Describe(chain) + " there)";
    }

    // Whether the window belongs to this program (its top-level window says so).
    int OwnedByUs(Window w) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(Dpy, w, PidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) != Success ||
            !data)
            return -1; // says nothing
        const bool ours =
            count == 1 && format == 32 &&
            *reinterpret_cast<const unsigned long*>(data) == static_cast<unsigned long>(getpid());
        XFree(data);
        return count == 1 ? ours : -1;
    }

    // What keys sent now still lack to reach the window the program has made active ("" once
    // they would): the keyboard's focus in the window of the active form, placed where it shows,
    // or in a window of this program that is no form (a dialog of the toolkit, a message box).
    // The program makes a window it shows the active one at once, but the window manager gives it
    // the focus only once it has handled its showing; keys sent before go to the window that had
    // it (the main window, which a modal window now blocks, so they are lost).
    String ActiveWindowLacks() const {
        TCustomForm* activeForm = Screen()->ActiveForm();
        const Window active = WindowOf(activeForm);
        std::vector<Window> forms;
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (const Window w = WindowOf(Screen()->Forms(i))) forms.push_back(w);
        const String holding = active == None ? String("a window of the program to hold the keyboard")
                                              : "the window \"" + activeForm->Caption() + "\" (" +
                                                    activeForm->ClassName() + ") to hold the keyboard";
        const Window root = DefaultRootWindow(Dpy);
        for (Window w = Focus(); w != None && w != PointerRoot && w != root; w = Parent(w)) {
            if (w == active) {
                const String missing = NotPlaced(activeForm);
                return missing.empty() ? String()
                                       : "the window \"" + activeForm->Caption() + "\" to be " + missing;
            }
            if (std::find(forms.begin(), forms.end(), w) != forms.end())
                return active == None || !TakesTheKeyboard(activeForm) ? String() : holding;
            const int ours = OwnedByUs(w);
            if (ours >= 0) return ours ? String() : holding;
        }
        return holding;
    }

    // ---------------------------------------------------------------------------------------
    // Keys

    void Key(KeyCode code, bool down) const { XTestFakeKeyEvent(Dpy, code, down ? True : False, CurrentTime); }
    KeyCode CodeOf(KeySym sym) const {
        auto it = Places.find(sym);
        return it == Places.end() ? 0 : it->second.Code;
    }

    // A spare key that gives the symbol (on both levels, so Shift does not matter): the one lent
    // to it already, else the one typed least recently, lent to it from now on.
    KeyCode Lend(KeySym sym) {
        if (Spares.empty()) return 0;
        TLent* lent = nullptr;
        for (TLent& spare : Spares)
            if (spare.Holds == sym) lent = &spare;
        if (!lent) {
            lent = &*std::min_element(Spares.begin(), Spares.end(), [](const TLent& a, const TLent& b) {
                return a.LastTyped < b.LastTyped;
            });
            KeySym both[2] = {sym, sym};
            XChangeKeyboardMapping(Dpy, lent->Code, 2, both, 1);
            lent->Holds = sym;
            // The program reads the new keyboard map before the key comes.
            Deliver();
        }
        lent->LastTyped = ++Lendings;
        return lent->Code;
    }

    // ---------------------------------------------------------------------------------------
    // Clicks

    // A click at the point of the last one within the double-click time would be taken for a
    // double click. A user's hand moves between two clicks on one spot: the pointer goes further
    // away than the double-click distance, within the window the click goes to (so that the
    // program sees it move), and the toolkit takes the next press there for a click of its own.
    // Where no point around lies in that window, the second click comes after the double-click
    // time.
    void KeepApartFromLastClick(const TPoint& at) {
        const auto gap = std::chrono::milliseconds(GetDoubleClickTime() + 50);
        const auto since = std::chrono::steady_clock::now() - LastClickAt;
        if (std::abs(at.X - LastClickPoint.X) > 8 || std::abs(at.Y - LastClickPoint.Y) > 8 || since >= gap) return;
        const std::vector<Window> here = WindowsAt(at);
        if (!here.empty())
            for (const TPoint step : {Point(16, 0), Point(-16, 0), Point(0, 16), Point(0, -16)}) {
                const TPoint away = Point(at.X + step.X, at.Y + step.Y);
                if (WindowsAt(away) != here) continue;
                XTestFakeMotionEvent(Dpy, -1, away.X, away.Y, CurrentTime);
                Deliver(&away);
                LastClickPoint = Point(-1000, -1000);
                return;
            }
        Settle(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(gap - since).count()) + 1);
    }
    void NoteClick(const TPoint& at) {
        LastClickAt = std::chrono::steady_clock::now();
        LastClickPoint = at;
    }
};

TFakeInput& Fake() {
    static TFakeInput input;
    return input;
}

bool Ready() {
    return Fake().Dpy != nullptr;
}

String Named(TCustomForm* form) {
    return "the window \"" + form->Caption() + "\" (" + form->ClassName() + ")";
}

String Named(TControl* control) {
    TCustomForm* form = control->GetParentForm();
    const String name = control->Name().empty() ? control->ClassName() : control->Name();
    return form && form != control ? "\"" + name + "\" of " + Named(form) : "\"" + name + "\"";
}

// Whether the keyboard is really in the control (or in a control inside it: a grid's cell editor):
// the toolkit's focus, not only the control the form names as active, so that keys are not sent
// where they would be lost.
bool HasFocus(TWinControl* control) {
    TWinControl* holder = KeyboardHolder();
    return holder && (holder == control || control->ContainsControl(holder));
}

// What the form's window still lacks to be acted on ("" once it has it): placed where it shows
// and, with keyboard, the program's active window holding the keyboard's focus.
String WindowLacks(TCustomForm* form, bool keyboard) {
    const String missing = Fake().NotPlaced(form);
    if (!missing.empty()) return Named(form) + " to be " + missing;
    if (!keyboard) return String();
    const Window w = TFakeInput::WindowOf(form);
    if (TFakeInput::WindowOf(Screen()->ActiveForm()) != w) return Named(form) + " to be the active one";
    if (!Fake().KeyboardIn(w)) return Named(form) + " to hold the keyboard";
    return String();
}

// Waits until lacks() says nothing is missing; fails with the last thing missing.
// Once nothing lacks, the program handles what the display told it until then (the focus it gave
// a window, a window placed) and is asked again: a window's activation still on its way could
// change what the program holds active.
bool AwaitNothingLacking(const std::function<String()>& lacks) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WalkDeadlineMs);
    const auto left = [&end] {
        return static_cast<int>(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                   .count()));
    };
    String missing;
    const auto nothingLacks = [&] {
        missing = lacks();
        return missing.empty();
    };
    for (;;) {
        if (!WaitFor(nothingLacks, left())) break;
        Fake().AwaitProgram();
        if (nothingLacks()) return true;
        if (left() == 0) break;
    }
    STEP_FAILURE() << "waited " << WalkDeadlineMs / 1000 << " s for " << missing;
    return false;
}

// Keys for the control go once it has the focus in its window, which holds the keyboard.
bool AwaitKeysFor(TWinControl* control) {
    return AwaitNothingLacking([control] {
        TCustomForm* form = control->GetParentForm();
        if (!form) return Named(control) + " to be on a window";
        const String missing = WindowLacks(form, true);
        if (!missing.empty()) return missing;
        return HasFocus(control) ? String() : Named(control) + " to have the focus";
    });
}

bool AwaitKeysFor(const TToolkitDialog& dialog) {
    const Window w = dialog.WindowId.empty() ? None : static_cast<Window>(std::stoull(dialog.WindowId));
    return AwaitNothingLacking([w, &dialog] {
        return w != None && Fake().KeyboardIn(w) ? String()
                                                 : "the dialog \"" + dialog.Title + "\" to hold the keyboard";
    });
}

bool AwaitKeysForActiveWindow() {
    return AwaitNothingLacking([] { return Fake().ActiveWindowLacks(); });
}

// A click on the control at a point of it (client coordinates) goes once its window shows where it
// stands and the display shows that window on top at the point (the click goes where the display
// shows, not where the toolkit does); the active window holds the keyboard by then (the window
// manager focuses a window a moment after it shows it, and a click before would race that).
bool AwaitClickOn(TControl* control, const TPoint& point) {
    return AwaitNothingLacking([control, point] {
        if (!control->Showing()) return Named(control) + " to show";
        TCustomForm* form = control->GetParentForm();
        if (!form) return String();
        const bool active = TFakeInput::WindowOf(Screen()->ActiveForm()) == TFakeInput::WindowOf(form);
        const String missing = WindowLacks(form, active && TFakeInput::TakesTheKeyboard(form));
        if (!missing.empty()) return missing;
        const String id = ControlWindowSystemId(control);
        const Window shownIn = id.empty() ? None : static_cast<Window>(std::stoull(id));
        if (shownIn == None) return Named(control) + " to be given a window";
        return Fake().NotShownAt(shownIn, Named(control), control->ClientToScreen(point));
    });
}

KeySym KeySymOf(Word key) {
    if (key >= 'A' && key <= 'Z') return XK_a + (key - 'A');
    if (key >= '0' && key <= '9') return XK_0 + (key - '0');
    if (key >= VK_F1 && key <= VK_F12) return XK_F1 + (key - VK_F1);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return XK_KP_0 + (key - VK_NUMPAD0);
    static const std::map<Word, KeySym> named = {
        {VK_BACK, XK_BackSpace}, {VK_TAB, XK_Tab},        {VK_RETURN, XK_Return},   {VK_SHIFT, XK_Shift_L},
        {VK_CONTROL, XK_Control_L}, {VK_MENU, XK_Alt_L},   {VK_ESCAPE, XK_Escape},   {VK_SPACE, XK_space},
        {VK_PRIOR, XK_Prior},    {VK_NEXT, XK_Next},       {VK_END, XK_End},         {VK_HOME, XK_Home},
        {VK_LEFT, XK_Left},      {VK_UP, XK_Up},           {VK_RIGHT, XK_Right},     {VK_DOWN, XK_Down},
        {VK_INSERT, XK_Insert},  {VK_DELETE, XK_Delete},   {VK_APPS, XK_Menu},       {VK_MULTIPLY, XK_KP_Multiply},
        {VK_ADD, XK_KP_Add},     {VK_SUBTRACT, XK_KP_Subtract}, {VK_DECIMAL, XK_KP_Decimal},
        {VK_DIVIDE, XK_KP_Divide}, {VK_OEM_1, XK_semicolon}, {VK_OEM_PLUS, XK_equal}, {VK_OEM_COMMA, XK_comma},
        {VK_OEM_MINUS, XK_minus}, {VK_OEM_PERIOD, XK_period}, {VK_OEM_2, XK_slash}, {VK_OEM_3, XK_grave},
        {VK_OEM_4, XK_bracketleft}, {VK_OEM_5, XK_backslash}, {VK_OEM_6, XK_bracketright},
        {VK_OEM_7, XK_apostrophe}, {VK_LSHIFT, XK_Shift_L}, {VK_RSHIFT, XK_Shift_R},
        {VK_LCONTROL, XK_Control_L}, {VK_RCONTROL, XK_Control_R}, {VK_LMENU, XK_Alt_L}, {VK_RMENU, XK_Alt_R},
    };
    auto it = named.find(key);
    return it == named.end() ? NoSymbol : it->second;
}

KeyCode KeyCodeOf(Word key) {
    const KeySym sym = KeySymOf(key);
    const KeyCode code = sym == NoSymbol ? 0 : Fake().CodeOf(sym);
    if (!code) STEP_FAILURE() << "the keyboard has no key for the virtual key " << key;
    return code;
}

std::vector<KeyCode> Modifiers(TShiftState shift) {
    std::vector<KeyCode> codes;
    if (shift.Contains(ssCtrl)) codes.push_back(Fake().CodeOf(XK_Control_L));
    if (shift.Contains(ssAlt)) codes.push_back(Fake().CodeOf(XK_Alt_L));
    if (shift.Contains(ssShift)) codes.push_back(Fake().CodeOf(XK_Shift_L));
    return codes;
}

unsigned ButtonOf(TMouseButton button) {
    switch (button) {
    case mbRight:
        return 3;
    case mbMiddle:
        return 2;
    default:
        return 1;
    }
}

unsigned ButtonMaskOf(TMouseButton button) {
    switch (button) {
    case mbRight:
        return Button3Mask;
    case mbMiddle:
        return Button2Mask;
    default:
        return Button1Mask;
    }
}

int VirtualKeyOf(TMouseButton button) {
    switch (button) {
    case mbRight:
        return VK_RBUTTON;
    case mbMiddle:
        return VK_MBUTTON;
    default:
        return VK_LBUTTON;
    }
}

// The key pressed and let go with its modifiers, before the program handles the press, as a
// user's quick press: a window the press opens gets no keys still held.
void SendKey(KeyCode code, TShiftState shift) {
    const std::vector<KeyCode> held = Modifiers(shift);
    for (KeyCode m : held)
        Fake().Key(m, true);
    Fake().Key(code, true);
    Fake().Key(code, false);
    for (auto m = held.rbegin(); m != held.rend(); ++m)
        Fake().Key(*m, false);
    Fake().Deliver();
}

void SendText(const String& text) {
    TFakeInput& fake = Fake();
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t length = Utf8Decode(text, i, cp);
        if (length == 0) {
            STEP_FAILURE() << "typed text is not UTF-8: " << text;
            return;
        }
        i += length;
        KeySym sym = NoSymbol;
        if (cp == '\n' || cp == '\r')
            sym = XK_Return;
        else if (cp == '\t')
            sym = XK_Tab;
        else if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF))
            sym = cp; // Latin-1 characters are their own symbols
        else
            sym = 0x01000000 + cp; // the symbol of a Unicode character
        KeyCode code = 0;
        bool shifted = false;
        auto place = fake.Places.find(sym);
        if (place != fake.Places.end()) {
            code = place->second.Code;
            shifted = place->second.Shifted;
        } else {
            code = fake.Lend(sym);
        }
        if (!code) {
            STEP_FAILURE() << "no key can type the character U+" << std::hex << static_cast<unsigned>(cp);
            continue;
        }
        const KeyCode shift = fake.CodeOf(XK_Shift_L);
        if (shifted) fake.Key(shift, true);
        fake.Key(code, true);
        fake.Key(code, false);
        if (shifted) fake.Key(shift, false);
        fake.Deliver();
    }
}

// The modifiers pressed (and held on purpose) before a click, let go after it has arrived.
struct THeldModifiers {
    std::vector<KeyCode> Codes;
    explicit THeldModifiers(TShiftState shift) : Codes(Modifiers(shift)) {
        for (KeyCode m : Codes) {
            Fake().HeldKeys.insert(m);
            Fake().Key(m, true);
        }
        if (!Codes.empty()) Fake().Deliver();
    }
    ~THeldModifiers() {
        for (auto m = Codes.rbegin(); m != Codes.rend(); ++m) {
            Fake().Key(*m, false);
            Fake().HeldKeys.erase(*m);
        }
        if (!Codes.empty()) Fake().Deliver();
    }
};

// Every modal form a scripted responder plays is played once its window shows where it stands
// and holds the keyboard, as a user waits for a window before typing into it or clicking it.
[[maybe_unused]] const bool FormsAwaited = [] {
    TScriptedResponder::SetFormArrival([](TCustomForm* form) {
        if (XServerStarted() && Ready() && Fake().OnTheDisplay(form))
            AwaitWindow(form, TFakeInput::TakesTheKeyboard(form));
    });
    return true;
}();

} // namespace

bool RealInputAvailable() {
    return Ready();
}

const String& RealInputProblem() {
    return Fake().Problem;
}

bool AwaitWindow(TCustomForm* Form, bool Keyboard, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready() || !Form) return false;
    return AwaitNothingLacking([Form, Keyboard] { return WindowLacks(Form, Keyboard); });
}

bool PopupShown() {
    if (!Ready()) return false;
    // Asked of the display alone: handling the program's events here could open the menu inside
    // the caller (a timer's tick waiting for it).
    Display* dpy = Fake().Dpy;
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) return false;
    bool shown = false;
    for (unsigned int i = 0; i < count && !shown; ++i) {
        XWindowAttributes a;
        shown = XGetWindowAttributes(dpy, children[i], &a) && a.override_redirect &&
                a.map_state == IsViewable && Fake().OwnedByUs(children[i]) == 1;
    }
    if (children) XFree(children);
    if (!shown) return false;
    // A hint window shows without taking anything; an open menu or list holds the mouse.
    const int grab = XGrabPointer(dpy, DefaultRootWindow(dpy), False, 0, GrabModeAsync, GrabModeAsync, None,
                                  None, CurrentTime);
    if (grab == GrabSuccess) XUngrabPointer(dpy, CurrentTime);
    XSync(dpy, False);
    return grab == AlreadyGrabbed;
}

bool AwaitShownAt(TCustomForm* Form, const TPoint& At, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return false;
    return AwaitNothingLacking([Form, At] {
        if (Form) {
            const String missing = Fake().NotPlaced(Form);
            if (!missing.empty()) return Named(Form) + " to be " + missing;
        }
        if (!Form) return Fake().NotShownAt(None, String(), At);
        const Window w = TFakeInput::WindowOf(Form);
        return w == None ? Named(Form) + " to be given a window" : Fake().NotShownAt(w, Named(Form), At);
    });
}

bool AwaitWindowsPlaced(TStepPlace Where) {
    if (!Ready()) return false;
    const TStep step(Where);
    return AwaitNothingLacking([] {
        for (int i = 0; i < Screen()->FormCount(); ++i) {
            TCustomForm* form = Screen()->Forms(i);
            if (!form->Showing() || !Fake().OnTheDisplay(form)) continue;
            const String missing = Fake().NotPlaced(form);
            if (!missing.empty()) return Named(form) + " to be " + missing;
        }
        return String();
    });
}

void RealKeyDown(Word Key, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    AwaitKeysForActiveWindow();
    if (const KeyCode code = KeyCodeOf(Key)) {
        Fake().HeldKeys.insert(code);
        Fake().Key(code, true);
    }
    Fake().Deliver();
}

void RealKeyUp(Word Key, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    if (const KeyCode code = KeyCodeOf(Key)) {
        Fake().Key(code, false);
        Fake().HeldKeys.erase(code);
    }
    Fake().Deliver();
}

void RealKey(Word Key, TShiftState Shift, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    const KeyCode code = KeyCodeOf(Key);
    if (!code) return;
    AwaitKeysForActiveWindow();
    SendKey(code, Shift);
}

void RealKey(TWinControl* To, Word Key, TShiftState Shift, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    const KeyCode code = KeyCodeOf(Key);
    if (!code) return;
    AwaitKeysFor(To);
    SendKey(code, Shift);
}

void RealKey(const TToolkitDialog& To, Word Key, TShiftState Shift, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    const KeyCode code = KeyCodeOf(Key);
    if (!code) return;
    AwaitKeysFor(To);
    SendKey(code, Shift);
}

void RealType(const String& Text, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    AwaitKeysForActiveWindow();
    SendText(Text);
}

void RealType(TWinControl* Into, const String& Text, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    AwaitKeysFor(Into);
    SendText(Text);
}

void RealType(const TToolkitDialog& Into, const String& Text, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    AwaitKeysFor(Into);
    SendText(Text);
}

void RealMouseMoveOnScreen(const TPoint& At, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    XTestFakeMotionEvent(Fake().Dpy, -1, At.X, At.Y, CurrentTime);
    Fake().Deliver(&At);
}

void RealClickOnScreen(const TPoint& At, TMouseButton Button, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    Fake().KeepApartFromLastClick(At);
    RealMouseMoveOnScreen(At, Where);
    // Let go before the program handles the press: a window the press opens gets no held button.
    XTestFakeButtonEvent(Fake().Dpy, ButtonOf(Button), True, CurrentTime);
    XTestFakeButtonEvent(Fake().Dpy, ButtonOf(Button), False, CurrentTime);
    Fake().Deliver();
    Fake().NoteClick(At);
}

void RealDragOnScreen(const TPoint& From, const TPoint& To, TMouseButton Button, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    Fake().KeepApartFromLastClick(From);
    RealMouseMoveOnScreen(From, Where);
    const unsigned mask = ButtonMaskOf(Button);
    Fake().HeldButtons |= mask;
    XTestFakeButtonEvent(Fake().Dpy, ButtonOf(Button), True, CurrentTime);
    Fake().Deliver();
    // Each move waits until the window manager has passed the press on (the pointer stands still
    // until then).
    for (int i = 1; i <= 4; ++i)
        RealMouseMoveOnScreen(Point(From.X + (To.X - From.X) * i / 4, From.Y + (To.Y - From.Y) * i / 4),
                              Where);
    XTestFakeButtonEvent(Fake().Dpy, ButtonOf(Button), False, CurrentTime);
    Fake().HeldButtons &= ~mask;
    Fake().Deliver();
    Fake().NoteClick(To);
}

void RealMouseMove(TControl* Control, int X, int Y, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    AwaitClickOn(Control, Point(X, Y));
    RealMouseMoveOnScreen(Control->ClientToScreen(Point(X, Y)), Where);
}

void RealClick(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    AwaitClickOn(Control, Point(X, Y));
    THeldModifiers held(Shift);
    RealClickOnScreen(Control->ClientToScreen(Point(X, Y)), Button, Where);
}

void RealClick(TControl* Control, TStepPlace Where) {
    RealClick(Control, Control->ClientWidth() / 2, Control->ClientHeight() / 2, mbLeft, TShiftState(), Where);
}

void RealWheel(TControl* Control, int X, int Y, int Notches, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    AwaitClickOn(Control, Point(X, Y));
    RealMouseMoveOnScreen(Control->ClientToScreen(Point(X, Y)), Where);
    // The display gives a wheel's notch as a press and release of button 4 (up) or 5 (down).
    const unsigned button = Notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(Notches); ++i) {
        XTestFakeButtonEvent(Fake().Dpy, button, True, CurrentTime);
        XTestFakeButtonEvent(Fake().Dpy, button, False, CurrentTime);
    }
    Fake().Deliver();
}

bool RealClickToFocus(TWinControl* Control, TStepPlace Where) {
    const TStep step(Where);
    RealClick(Control, Where);
    // The click has been handled: a box without the focus now had it taken by a list the program
    // had open, which the click closed. The user clicks again.
    if (!HasFocus(Control)) RealClick(Control, Where);
    return Await(
        Named(Control) + " to have the focus after a click on it", [Control] { return HasFocus(Control); },
        WalkDeadlineMs, Where);
}

void RealDblClick(TControl* Control, int X, int Y, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    AwaitClickOn(Control, Point(X, Y));
    // Both clicks well within the double-click time: the program handles each press as it comes.
    const TPoint at = Control->ClientToScreen(Point(X, Y));
    Fake().KeepApartFromLastClick(at);
    RealMouseMoveOnScreen(at, Where);
    Display* dpy = Fake().Dpy;
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    }
    Fake().Deliver();
    Fake().NoteClick(at);
}

void RealDrag(TControl* Control, const TPoint& From, const TPoint& To, TMouseButton Button,
              TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    AwaitClickOn(Control, From);
    RealDragOnScreen(Control->ClientToScreen(From), Control->ClientToScreen(To), Button, Where);
}

void RealMouseDown(TControl* Control, int X, int Y, TMouseButton Button, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    AwaitClickOn(Control, Point(X, Y));
    const TPoint at = Control->ClientToScreen(Point(X, Y));
    Fake().KeepApartFromLastClick(at);
    RealMouseMoveOnScreen(at, Where);
    Fake().HeldButtons |= ButtonMaskOf(Button);
    XTestFakeButtonEvent(Fake().Dpy, ButtonOf(Button), True, CurrentTime);
    Fake().Deliver();
    AwaitForStep("the program to take the mouse button's press on " + Named(Control),
                 [Button] { return GetKeyState(VirtualKeyOf(Button)) < 0; });
}

void RealMouseUp(TControl* Control, int X, int Y, TMouseButton Button, TStepPlace Where) {
    const TStep step(Where);
    if (!Ready()) return;
    const TPoint at = Control->ClientToScreen(Point(X, Y));
    RealMouseMoveOnScreen(at, Where);
    XTestFakeButtonEvent(Fake().Dpy, ButtonOf(Button), False, CurrentTime);
    Fake().HeldButtons &= ~ButtonMaskOf(Button);
    Fake().Deliver();
    Fake().NoteClick(at);
}

namespace {

// Two looks at the whole screen, taken in turn, each into memory shared with the display: the
// server copies its pixels straight in. XGetImage has the server allocate (and clear) a reply of
// the screen's size at every look, send it over the socket and the library copy it out again,
// some 4 MB each way for a look at 1366 x 768; the walks look a few hundred times a program.
// Without the shared memory extension (a display elsewhere) the looks are taken with XGetImage.
class TScreenLooks {
public:
    explicit TScreenLooks(Display* dpy) : FDpy(dpy) {
        FShared = Share(dpy);
        if (!FShared) Drop();
    }

    // Looks at the screen again: true when it shows what the last look saw.
    bool LookAgain() {
        const bool took = FShared ? TakeShared() : TakeCopied();
        const bool same = took && FHaveLast && FSame;
        FHaveLast = took;
        return same;
    }
    // Forgets the last look (the next one compares with nothing).
    void Forget() { FHaveLast = false; }

private:
    // Makes the two looks' shared memory, known to the display; false when it cannot be.
    bool Share(Display* dpy) {
        if (!XShmQueryExtension(dpy)) return false;
        const int screen = DefaultScreen(dpy);
        for (TLook& look : FLooks) {
            look.Image = XShmCreateImage(dpy, DefaultVisual(dpy, screen),
                                         static_cast<unsigned>(DefaultDepth(dpy, screen)), ZPixmap, nullptr,
                                         &look.Segment, static_cast<unsigned>(DisplayWidth(dpy, screen)),
                                         static_cast<unsigned>(DisplayHeight(dpy, screen)));
            if (!look.Image) return false;
            const size_t size = static_cast<size_t>(look.Image->bytes_per_line) * look.Image->height;
            look.Segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
            if (look.Segment.shmid < 0) return false;
            look.Segment.shmaddr = look.Image->data =
                static_cast<char*>(shmat(look.Segment.shmid, nullptr, 0));
            if (look.Segment.shmaddr == reinterpret_cast<char*>(-1)) {
                look.Segment.shmaddr = look.Image->data = nullptr;
                return false;
            }
            look.Segment.readOnly = False;
            // A server that cannot reach the memory (another user's, say) answers with an error,
            // noted here: the looks are then taken with XGetImage.
            AttachFailed() = false;
            const XErrorHandler before = XSetErrorHandler(NoteAttachFailed);
            look.Attached = XShmAttach(dpy, &look.Segment) != 0;
            XSync(dpy, False);
            XSetErrorHandler(before);
            look.Attached = look.Attached && !AttachFailed();
            // Gone with the last process that holds it, however this one ends.
            shmctl(look.Segment.shmid, IPC_RMID, nullptr);
            if (!look.Attached) return false;
        }
        return true;
    }

    static bool& AttachFailed() {
        static bool failed = false;
        return failed;
    }
    static int NoteAttachFailed(Display*, XErrorEvent*) {
        AttachFailed() = true;
        return 0;
    }

    struct TLook {
        XImage* Image = nullptr;
        XShmSegmentInfo Segment{};
        bool Attached = false;
    };

    bool TakeShared() {
        TLook& now = FLooks[FNext];
        const TLook& last = FLooks[1 - FNext];
        if (!XShmGetImage(FDpy, DefaultRootWindow(FDpy), now.Image, 0, 0, AllPlanes)) return false;
        const size_t size = static_cast<size_t>(now.Image->bytes_per_line) * now.Image->height;
        FSame = FHaveLast && std::memcmp(now.Image->data, last.Image->data, size) == 0;
        FNext = 1 - FNext;
        return true;
    }
    bool TakeCopied() {
        const int screen = DefaultScreen(FDpy);
        std::vector<char> pixels;
        if (XImage* image = XGetImage(
                FDpy, DefaultRootWindow(FDpy), 0, 0, static_cast<unsigned>(DisplayWidth(FDpy, screen)),
                static_cast<unsigned>(DisplayHeight(FDpy, screen)), AllPlanes, ZPixmap)) {
            pixels.assign(image->data,
                          image->data + static_cast<size_t>(image->bytes_per_line) * image->height);
            XDestroyImage(image);
        }
        if (pixels.empty()) return false;
        FSame = FHaveLast && pixels == FLastCopy;
        FLastCopy = std::move(pixels);
        return true;
    }
    // Gives the shared memory up, for the looks with XGetImage.
    void Drop() {
        bool detached = false;
        for (TLook& look : FLooks) {
            if (look.Attached) detached = XShmDetach(FDpy, &look.Segment) != 0;
            if (look.Segment.shmaddr) shmdt(look.Segment.shmaddr);
            if (look.Image) {
                look.Image->data = nullptr;
                XDestroyImage(look.Image);
            }
            look = TLook{};
        }
        if (detached) XSync(FDpy, False);
        FShared = false;
    }

    Display* FDpy;
    TLook FLooks[2];
    bool FShared = false;
    int FNext = 0;
    bool FHaveLast = false, FSame = false;
    std::vector<char> FLastCopy;
};

} // namespace

bool AwaitScreenAtRest() {
    Application()->ProcessMessages();
    if (!Ready()) return false;
    // Kept to the program's end, as the display's connection is.
    static TScreenLooks& looks = *new TScreenLooks(Fake().Dpy);
    looks.Forget();
    // At most a few seconds: a caret that blinks or a clock that ticks never rests, and a picture
    // is there to be looked at, not checked.
    return WaitFor(
        [&] {
            SyncWithWindowSystem();
            return looks.LookAgain();
        },
        5000);
}
