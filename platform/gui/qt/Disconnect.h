// Internal to platform/gui: an object's signals cut off before it goes.
#pragma once

class QObject;

// Disconnects every signal of the object except destroyed, through which the toolkit forgets
// what it keeps of the object (the accessible object a screen reader was given, a running
// animation). Cut off too, those would outlive the object, and a new object taking its memory
// would be found as the one gone.
void DisconnectAllButDestroyed(QObject* Object);
