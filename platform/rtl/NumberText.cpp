/*
 * Turns full-width number characters in UTF-8 text into ASCII, one decoded character at a time,
 * and copies everything else unchanged.
 */
#include "rtl/NumberText.h"

#include "rtl/CodePage.h"

char16_t PlainNumberChar(char16_t c) {
    // The ten digits are consecutive in both forms, so the offset carries over: '３' lies 3 past
    // '０' and gives '3'.
    if (c >= u'０' && c <= u'９') return static_cast<char16_t>(u'0' + (c - u'０'));
    switch (c) {
    case u'．':
    case u'。':
        return u'.';
    case u'，':
        return u',';
    case u'－':
        return u'-';
    case u'＋':
        return u'+';
    case u'Ｅ':
        return u'E';
    case u'ｅ':
        return u'e';
    default:
        return c;
    }
}

String PlainNumberText(const String& text) {
    // Every character replaced lies beyond ASCII: a plain text comes back without a copy made.
    bool plain = true;
    for (unsigned char b : text)
        if (b >= 0x80) {
            plain = false;
            break;
        }
    if (plain) return text;
    String result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t length = Utf8Decode(text, i, cp);
        if (length == 0) {
            // With a length of 0 the byte is kept and the scan moves on by one, so the loop cannot
            // stall.
            result += text[i++];
            continue;
        }
        // Above 0xFFFF the cast to char16_t would drop the high bits and could match a listed
        // character by chance.
        if (cp <= 0xFFFF) {
            const char16_t plainChar = PlainNumberChar(static_cast<char16_t>(cp));
            if (plainChar < 0x80) {
                result += static_cast<char>(plainChar);
                i += length;
                continue;
            }
        }
        result.append(text, i, length);
        i += length;
    }
    return result;
}
