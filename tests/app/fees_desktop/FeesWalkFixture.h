// The fee windows walked on a real display with a window manager (Xvfb and openbox, started by the
// test): the start-up fixture, skipped where there is no display, with the walks' common start as
// a new user on the seeded database and their screenshot and window-manager helpers.
#pragma once

#include "app/core/StartupFixture.h"
#include "app/desktop/DesktopButton.h"
#include "app/desktop/RealInput.h"
#include "app/desktop/XServer.h"

#include "gui/ActnList.h"

#include <functional>

// The screen, once settled, saved as <name>.png in ScreenshotFolder() to be looked at.
void WalkShot(const String& name);
// A click into the box (given again when it only closed a list the box had open), what it holds
// selected from its end to its start with the keys (End, Shift+Home), and the text typed over it
// key by key (nothing typed deletes it). Fails at the caller's line when the box does not take
// the keyboard.
void TypeOver(TWinControl* box, const String& text, TStepPlace where = TStepPlace::current());

class FeesWalk : public Startup {
protected:
    // A new default database with the program's layouts (app/Qr) beside it, the register and fee
    // windows registered, "admin" logged in, the main window shown and managed, the registers
    // seeded.
    void StartSeeded(TStepPlace where = TStepPlace::current());
    // The values of every row the statement selects, joined by "|", as the database holds them.
    static String Read(const String& sql);
    // Opens the action's window from the desktop (its button clicked); the window of class T it opens is handed to look once the
    // window manager has taken it in and it holds the keyboard. look leaves it as the user does (退出, Esc).
    template <class T>
    void OnActionWindow(int action, const std::function<void(T*)>& look,
                        TStepPlace where = TStepPlace::current()) {
        User.Form([&](TCustomForm* form) {
            auto* window = dynamic_cast<T*>(form);
            EXPECT_NE(window, nullptr) << form->ClassName();
            if (!window) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(window, true, where));
            look(window);
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(action);
    }
};
