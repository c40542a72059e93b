// The cause of a text refused for holding the character 0 (EDatabaseTextHasNul, db/TextStorage.h),
// in the program's words: which field (with the label the window shows it by), which value of a
// query, or which column of which row of a restored backup, and where in the text the character
// stands, with what to do about it.
#pragma once

#include "rtl/Types.h"

class EDatabaseTextHasNul;

String TextHasNulCause(const EDatabaseTextHasNul& error);
