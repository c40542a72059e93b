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

void CheckTextStorable(std::string_view text, const String& what) {
    const size_t at = TextNulPlace(text);
    if (at == String::npos) return;
    // The character's place counted in characters, as the user reads the text.
    Int64 place = 1;
    for (size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++place;
    throw EDatabaseTextHasNul("The text for " + what + " holds the character 0 (at character " + IntToStr(place) +
                              "), which a database does not keep in a text; remove it.");
}

void CheckTextStorable(const Variant& value, const String& what) {
    if (const String* text = value.StringPayload()) CheckTextStorable(std::string_view(*text), what);
}
