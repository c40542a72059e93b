// The splash window shown while the program starts: borderless, centred on the screen, with the
// product's title and one status line.
#pragma once

#include "gui/Forms.h"

#include <chrono>
#include <memory>

class TLabel;
class TNativeSplash;

class TfrmSplash : public TForm {
public:
    explicit TfrmSplash(TComponent* AOwner);
    String ClassName() const override { return "TfrmSplash"; }

    TLabel* lblTitle;
    TLabel* Label1;

    // Sets the status line and paints it at once.
    void SetStatus(const String& text);
};

// The splash as the start shows it. Where the toolkit draws on an X display it is drawn there
// straight away, before the toolkit has started, which then starts while the splash shows;
// elsewhere it is the toolkit's window TfrmSplash. Both look alike.
class TStartSplash {
public:
    // Shows the splash and paints it at once.
    static std::unique_ptr<TStartSplash> Show();
    ~TStartSplash();

    // Sets the status line and paints it at once.
    void SetStatus(const String& text);
    // Returns once the status line set last has been on the screen for the time given.
    void WaitShownFor(std::chrono::milliseconds time);
    // True when the splash needs no toolkit: the toolkit has not been started for it.
    bool DrawnWithoutToolkit() const { return FNative != nullptr; }

private:
    TStartSplash() = default;
    std::unique_ptr<TNativeSplash> FNative;
    std::unique_ptr<TfrmSplash> FForm;
    std::chrono::steady_clock::time_point FStatusShown;
};
