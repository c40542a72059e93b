// The user's actions: a press of a mouse button or of a key that the display delivers to one of
// the program's windows begins one, which lasts until the next press. A press that answers one of
// the toolkit's own dialogs (a message box, a file dialog: Interaction) belongs to the action that
// asked. What the program tells once an action (the application's message of a connection that
// failed) is told once by the number of the action under way.
#pragma once

// The number of the user's action under way: 0 until the first press, then counting up.
unsigned long UserActionNumber();

// Held while one of the toolkit's dialogs answers a question of the program (Interaction): the
// presses meanwhile begin no action.
class TUserActionAnswer {
public:
    TUserActionAnswer();
    ~TUserActionAnswer();
    TUserActionAnswer(const TUserActionAnswer&) = delete;
    TUserActionAnswer& operator=(const TUserActionAnswer&) = delete;
};
