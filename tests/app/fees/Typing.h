// Typing as the user does: one key at a time into whatever holds the focus (a grid, then the cell
// editor it opens), each key taken before the next comes.
#pragma once

#include "gui/Forms.h"
#include "gui/InputSimulation.h"
#include "rtl/CodePage.h"

inline void TypeIntoFocus(TCustomForm& form, const String& text) {
    for (Integer i = 1; i <= Utf8Length(text); ++i) {
        SimulateTyping(form.ActiveControl(), Utf8Copy(text, i, 1));
        Application()->ProcessMessages();
    }
}
