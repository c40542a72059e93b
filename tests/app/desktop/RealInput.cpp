// Fake input through XTEST on a connection of its own to the tests' display. The X headers come
// last: their macros (None, True, KeyPress ...) must not reach the platform's headers. The file is
// compiled outside the unity batches for the same reason.
#include "RealInput.h"

#include "XServer.h"

#include "gui/ControlShot.h"
#include "gui/Forms.h"
#include "gui/WindowSystemSync.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include <unistd.h>

// Xlib's type Screen takes another name here: the platform's Screen() is the program's screen.
#define Screen XlibScreen
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef Screen

namespace {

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
    // A keycode the keyboard gives no symbol, lent to characters it has no key for.
    KeyCode Spare = 0;
    KeySym SpareHolds = NoSymbol;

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
                Spare = static_cast<KeyCode>(code);
                continue;
            }
            // The lowest keycode that gives the symbol wins (the main keyboard before the keypad);
            // the unshifted level before the shifted one.
            for (int level = std::min(perCode, 2) - 1; level >= 0; --level)
                if (row[level] != NoSymbol) Places[row[level]] = {static_cast<KeyCode>(code), level == 1};
        }
        XFree(syms);
    }

    // The events reach the server, the window manager passes on what it intercepted, and the
    // program handles what it got.
    void Deliver() const {
        XSync(Dpy, False);
        SyncWithWindowSystem();
        Application()->ProcessMessages();
        Settle(40);
        SyncWithWindowSystem();
        Application()->ProcessMessages();
    }

    // Whether keys sent now reach the window the program has made active: the keyboard's focus
    // lies in the window of the active form, or in a window of this program that is no form (a
    // message box). The program makes a window it shows the active one at once, but the window
    // manager gives it the focus only once it has handled its showing; keys sent before go to
    // the window that had it (the main window, which a modal window now blocks, so they are lost).
    bool FocusOnActiveWindow() const {
        // The program's own requests reach the display first (a window it closed gives up the
        // focus there).
        SyncWithWindowSystem();
        Window focus = None;
        int revert = 0;
        XGetInputFocus(Dpy, &focus, &revert);
        const Atom pidAtom = XInternAtom(Dpy, "_NET_WM_PID", True);
        if (pidAtom == None) return true; // no window tells its program: nothing to wait for
        const Window active = FormWindow(Screen()->ActiveForm());
        std::vector<Window> forms;
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (const Window w = FormWindow(Screen()->Forms(i))) forms.push_back(w);
        const Window root = DefaultRootWindow(Dpy);
        for (Window w = focus; w != None && w != PointerRoot && w != root;) {
            if (w == active) return true;
            if (std::find(forms.begin(), forms.end(), w) != forms.end()) return active == None;
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(Dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                                   &data) == Success &&
                data) {
                const bool ours = count == 1 && format == 32 &&
                                  *reinterpret_cast<const unsigned long*>(data) == static_cast<unsigned long>(getpid());
                XFree(data);
                if (count == 1) return ours;
            }
            Window rootOfTree = None, parent = None;
            Window* children = nullptr;
            unsigned int n = 0;
            if (!XQueryTree(Dpy, w, &rootOfTree, &parent, &children, &n)) return false;
            if (children) XFree(children);
            w = parent;
        }
        return false;
    }
    static Window FormWindow(TCustomForm* form) {
        const String id = form ? WindowSystemId(form) : String();
        return id.empty() ? None : static_cast<Window>(std::stoull(id));
    }
    // Before keys are sent: the focus waited for while the program handles its events (a little
    // while at most: keys meant for another program's window still go).
    void AwaitFocus() const {
        if (!FocusOnActiveWindow()) WaitFor([this] { return FocusOnActiveWindow(); }, 5000);
    }

    void Key(KeyCode code, bool down) const { XTestFakeKeyEvent(Dpy, code, down ? True : False, CurrentTime); }
    KeyCode CodeOf(KeySym sym) const {
        auto it = Places.find(sym);
        return it == Places.end() ? 0 : it->second.Code;
    }

    // The spare key gives the symbol from now on (on both levels, so Shift does not matter).
    KeyCode Lend(KeySym sym) {
        if (!Spare) return 0;
        if (SpareHolds != sym) {
            KeySym both[2] = {sym, sym};
            XChangeKeyboardMapping(Dpy, Spare, 2, both, 1);
            SpareHolds = sym;
            // The program reads the new keyboard map before the key comes.
            Deliver();
        }
        return Spare;
    }
};

TFakeInput& Fake() {
    static TFakeInput input;
    return input;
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
    if (!code) ADD_FAILURE() << "the keyboard has no key for the virtual key " << key;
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

bool Ready() {
    return Fake().Dpy != nullptr;
}

} // namespace

bool RealInputAvailable() {
    return Ready();
}

const String& RealInputProblem() {
    return Fake().Problem;
}

void RealKeyDown(Word Key) {
    if (!Ready()) return;
    Fake().AwaitFocus();
    if (const KeyCode code = KeyCodeOf(Key)) Fake().Key(code, true);
    Fake().Deliver();
}

void RealKeyUp(Word Key) {
    if (!Ready()) return;
    if (const KeyCode code = KeyCodeOf(Key)) Fake().Key(code, false);
    Fake().Deliver();
}

void RealKey(Word Key, TShiftState Shift) {
    if (!Ready()) return;
    const KeyCode code = KeyCodeOf(Key);
    if (!code) return;
    const std::vector<KeyCode> held = Modifiers(Shift);
    Fake().AwaitFocus();
    // The keys are let go before the program handles the press, as a user's quick press: a window
    // the press opens gets no keys still held.
    for (KeyCode m : held)
        Fake().Key(m, true);
    Fake().Key(code, true);
    Fake().Key(code, false);
    for (auto m = held.rbegin(); m != held.rend(); ++m)
        Fake().Key(*m, false);
    Fake().Deliver();
}

void RealType(const String& Text) {
    if (!Ready()) return;
    TFakeInput& fake = Fake();
    fake.AwaitFocus();
    for (size_t i = 0; i < Text.size();) {
        char32_t cp = 0;
        const size_t length = Utf8Decode(Text, i, cp);
        if (length == 0) {
            ADD_FAILURE() << "typed text is not UTF-8: " << Text;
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
            ADD_FAILURE() << "no key can type the character U+" << std::hex << static_cast<unsigned>(cp);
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

void RealMouseMoveOnScreen(const TPoint& At) {
    if (!Ready()) return;
    XTestFakeMotionEvent(Fake().Dpy, -1, At.X, At.Y, CurrentTime);
    Fake().Deliver();
}

void RealClickOnScreen(const TPoint& At, TMouseButton Button) {
    if (!Ready()) return;
    RealMouseMoveOnScreen(At);
    // Let go before the program handles the press: a window the press opens gets no held button.
    XTestFakeButtonEvent(Fake().Dpy, ButtonOf(Button), True, CurrentTime);
    XTestFakeButtonEvent(Fake().Dpy, ButtonOf(Button), False, CurrentTime);
    Fake().Deliver();
}

void RealDragOnScreen(const TPoint& From, const TPoint& To, TMouseButton Button) {
    if (!Ready()) return;
    RealMouseMoveOnScreen(From);
    XTestFakeButtonEvent(Fake().Dpy, ButtonOf(Button), True, CurrentTime);
    Fake().Deliver();
    for (int step = 1; step <= 4; ++step)
        RealMouseMoveOnScreen(Point(From.X + (To.X - From.X) * step / 4, From.Y + (To.Y - From.Y) * step / 4));
    XTestFakeButtonEvent(Fake().Dpy, ButtonOf(Button), False, CurrentTime);
    Fake().Deliver();
}

void RealMouseMove(TControl* Control, int X, int Y) {
    RealMouseMoveOnScreen(Control->ClientToScreen(Point(X, Y)));
}

void RealClick(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    if (!Ready()) return;
    const std::vector<KeyCode> held = Modifiers(Shift);
    for (KeyCode m : held)
        Fake().Key(m, true);
    RealClickOnScreen(Control->ClientToScreen(Point(X, Y)), Button);
    for (auto m = held.rbegin(); m != held.rend(); ++m)
        Fake().Key(*m, false);
    Fake().Deliver();
}

void RealClick(TControl* Control) {
    RealClick(Control, Control->ClientWidth() / 2, Control->ClientHeight() / 2);
}

bool RealClickToFocus(TWinControl* Control) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        RealClick(Control);
        if (WaitFor([Control] { return Control->Focused(); }, 1000)) return true;
    }
    return false;
}

void RealDblClick(TControl* Control, int X, int Y) {
    if (!Ready()) return;
    // Both clicks well within the double-click time: the program handles each press as it comes.
    const TPoint at = Control->ClientToScreen(Point(X, Y));
    RealMouseMoveOnScreen(at);
    Display* dpy = Fake().Dpy;
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    }
    Fake().Deliver();
}

void RealDrag(TControl* Control, const TPoint& From, const TPoint& To, TMouseButton Button) {
    RealDragOnScreen(Control->ClientToScreen(From), Control->ClientToScreen(To), Button);
}

void RealMouseDown(TControl* Control, int X, int Y, TMouseButton Button) {
    if (!Ready()) return;
    RealMouseMove(Control, X, Y);
    XTestFakeButtonEvent(Fake().Dpy, ButtonOf(Button), True, CurrentTime);
    Fake().Deliver();
}

void RealMouseUp(TControl* Control, int X, int Y, TMouseButton Button) {
    if (!Ready()) return;
    RealMouseMove(Control, X, Y);
    XTestFakeButtonEvent(Fake().Dpy, ButtonOf(Button), False, CurrentTime);
    Fake().Deliver();
}
