// Catching up with the window system: input sent to the display by another client (a test's
// keyboard and mouse, an input tool) reaches the program only once the window system delivered it
// and the program handled it.
#pragma once

// Handles the program's pending messages, waits until the window system has handed over every
// event it queued for the program so far, and handles those too.
void SyncWithWindowSystem();
