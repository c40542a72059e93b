// The line a user reads for an error a library caught and shows itself (a report's list of errors,
// the report designer's boxes, a script's run-time error, a grid's failed opening). The libraries
// know only the error's own text; the program installs its wording at start-up, which tells a
// database's refusal in the program's language and leaves any other error's text as it is.
#pragma once

#include "rtl/Types.h"

#include <exception>
#include <functional>

using TErrorWording = std::function<String(const std::exception& error)>;

// The installed wording's line for the error; without one, the error's own text.
String ErrorWording(const std::exception& error);

// Installs the wording (empty: the errors' own texts); returns the one it replaces.
TErrorWording SetErrorWording(TErrorWording wording);
