// A splash window put on the X display without the toolkit, so it shows within milliseconds of
// the program's start while the toolkit itself starts behind it: borderless, centred on the
// primary screen, a background colour and lines of text (SplashPainter.h). It is drawn by a thread
// of its own, which also answers the display's requests to draw it again; setting a line returns
// at once and the thread draws it.
#pragma once

#include "gui/SplashPainter.h"

#include <chrono>
#include <memory>

class TNativeSplash {
public:
    // Shows the splash; null where the toolkit will not draw on an X display (another platform
    // chosen, a Wayland session) or the display's pixels are not of a kind it draws.
    static std::unique_ptr<TNativeSplash> Show(int width, int height, TColor background,
                                               std::vector<TSplashLine> lines);
    ~TNativeSplash(); // the window goes; waits for the thread
    TNativeSplash(const TNativeSplash&) = delete;
    TNativeSplash& operator=(const TNativeSplash&) = delete;

    void SetText(size_t line, const String& text);
    // Returns once what was set last has been on the display for the given time (at once when
    // the splash could not be drawn, and after a second when the display has not shown it).
    void WaitShownFor(std::chrono::milliseconds time);
    // The window on the display (0 before the thread made it), for tests.
    unsigned WindowId() const;

private:
    struct TImpl;
    explicit TNativeSplash(std::unique_ptr<TImpl> impl);
    std::unique_ptr<TImpl> FImpl;
};
