/*
 * Searches a text, or the text inside a variant, for the character 0 and raises an error that
 * tells in words where the text was going and at which character it fails. The variant overloads
 * only unwrap the string payload and pass it on, so a variant without one counts as holding no
 * such character.
 */
#include "db/TextStorage.h"

#include "db/DB.h"
#include "rtl/Format.h"

size_t TextNulPlace(std::string_view text) {
    const size_t at = text.find('\0');
    return at == std::string_view::npos ? String::npos : at;
}

size_t TextNulPlace(const Variant& value) {
    const String* text = value.StringPayload();
    return text ? TextNulPlace(std::string_view(*text)) : String::npos;
}

String TextPlaceWords(const TTextPlace& place) {
    switch (place.Holder) {
    case TTextHolder::Field:
        return "the field '" + place.Name + "'";
    case TTextHolder::Parameter:
        return place.Name.empty() ? "the parameter " + IntToStr(place.Number) : "the parameter '" + place.Name + "'";
    // A column leaves the switch for the return below it, which needs the row and table as well as
    // the name.
    case TTextHolder::Column:
        break;
    }
    return "the column " + place.Name + " of the row " + place.Row + " of the table " + place.Table;
}

void CheckTextStorable(std::string_view text, const TTextPlace& place) {
    const size_t at = TextNulPlace(text);
    if (at == String::npos) return;
    // The character's place counted in characters, as the user reads the text.
    Int64 character = 1;
    // UTF-8 continuation bytes (10xxxxxx) are not counted: two letters of two bytes each before
    // the 0 give byte index 4 but character 3.
    for (size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++character;
    throw EDatabaseTextHasNul("The text for " + TextPlaceWords(place) + " holds the character 0 (at character " +
                                  IntToStr(character) + "), which a database does not keep in a text; remove it.",
                              place, character);
}

void CheckTextStorable(const Variant& value, const TTextPlace& place) {
    if (const String* text = value.StringPayload()) CheckTextStorable(std::string_view(*text), place);
}
