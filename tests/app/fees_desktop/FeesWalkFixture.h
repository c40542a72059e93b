// The fee windows walked on a real display with a window manager (Xvfb and openbox, started by the
// test): the start-up fixture with the walks' common start as a new user on the seeded database,
// their screenshot, and the steps they share beyond those of every walk (WalkSteps.h, GridSteps.h).
#pragma once

#include "app/core/StartupFixture.h"
#include "app/desktop/DesktopButton.h"
#include "app/desktop/GridSteps.h"
#include "app/desktop/RealInput.h"
#include "app/desktop/WalkSteps.h"
#include "app/desktop/XServer.h"

#include "gui/ActnList.h"

#include <functional>

class TToolButton;

// The screen, once settled, saved as <name>.png in ScreenshotFolder() to be looked at.
void WalkShot(const String& name);
class FeesWalk : public Startup {
protected:
    // A new default database with the program's layouts (app/Qr) beside it, the register and fee
    // windows registered, "admin" logged in, the main window shown and managed, the registers
    // seeded.
    void StartSeeded(TStepPlace where = TStepPlace::current());
    // A tool button's drop-down arrow clicked and the entry chosen from its menu; returns once the
    // menu has been answered (what the entry opens after it closed is the next step's to wait for).
    void ChooseDropEntry(TToolButton* button, const String& entry, TStepPlace where = TStepPlace::current());
    // The same with the preview the entry opens built and closed (waited for).
    void PrintFromMenu(TToolButton* print, const String& entry, TStepPlace where = TStepPlace::current());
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
