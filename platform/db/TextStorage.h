// How the database keeps text: without the character 0. The server cannot hold it in a text (it
// would keep the text up to it, saying nothing), so neither engine is given one: a text holding
// it is refused where it is written or bound (a field, a parameter, a moved row's column), naming
// where it came from, and bytes go through TDbStatement::BindBytes instead.
#pragma once

#include "db/DB.h"
#include "rtl/Variant.h"

#include <string_view>

// The place of the first character 0 in the text a variant holds (its byte index), npos when it
// holds none or is no text.
size_t TextNulPlace(const Variant& value);
size_t TextNulPlace(std::string_view text);
// Raises EDatabaseTextHasNul when the value is a text holding the character 0, naming where it
// was to go (the field 'F_memo', the parameter 'p', the column F_memo of the row F_ID = 2 of the
// table T_house) and the character's place in the text.
void CheckTextStorable(const Variant& value, const TTextPlace& place);
void CheckTextStorable(std::string_view text, const TTextPlace& place);
// The place in the words of the database's messages ("the field 'F_memo'" ...).
String TextPlaceWords(const TTextPlace& place);
