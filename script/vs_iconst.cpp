/*
 * Defines the compiler's message texts as writable globals, so a replaced text shows up in
 * messages built after that. Initialisers in other source files should not read them, because C++
 * leaves the order of initialisation across files open.
 */
#include "script/vs_iconst.h"

String SLangNotFound = "Language '%s' not found";
String SInvalidLanguage = "Invalid language definition";
String SIdRedeclared = "Identifier redeclared: ";
String SUnknownType = "Unknown type: ";
String SIncompatibleTypes = "Incompatible types";
String SIdUndeclared = "Undeclared identifier: ";
String SClassRequired = "Class type required";
String SIndexRequired = "Index required";
String SStringError = "Strings doesn't have properties or methods";
// The %s stands for a class name, so a replacement text has to keep that placeholder.
String SClassError = "Class %s does not have a default property";
String SArrayRequired = "Array type required";
String SVarRequired = "Variable required";
String SNotEnoughParams = "Not enough actual parameters";
String STooManyParams = "Too many actual parameters";
String SLeftCantAssigned = "Left side cannot be assigned to";
String SForError = "For loop variable must be numeric variable";
String SEventError = "Event handler must be a procedure";
String SExpressionExpected = "Expression expected";
String SArrayTooLarge = "Array too large";
String STooDeep = "Nesting too deep";
