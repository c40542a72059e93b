// Internal to platform/gui: the desktop session's message bus as the toolkit finds it.
#pragma once

// Where no session bus is given (DBUS_SESSION_BUS_ADDRESS) and the user's runtime folder holds
// none, the toolkit's bus users (the global menu bar's check, the accessibility bridge) would have
// the bus library autolaunch a daemon (dbus-launch) that stays behind for the display after the
// program ends. The program then goes without a bus instead (so do the programs it starts).
// Called before the toolkit starts.
void AvoidSessionBusAutolaunch();
