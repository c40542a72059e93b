// The RTF export's text encoding: texts escaped and encoded as RTF writes them, and bytes as
// hexadecimal text.
#include "report/export/vrExportRTFDocument.h"

#include <charconv>

namespace vrRTF {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Bytes as hexadecimal text, upper-case; with perLine, that many bytes a line, each line (the
// last too) ended by CR LF.
String Hex(std::string_view bytes, size_t perLine) {
    String out;
    out.reserve(bytes.size() * 2 + (perLine ? bytes.size() / perLine * 2 + 2 : 0));
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += HexDigits[b >> 4];
        out += HexDigits[b & 15];
        if (perLine && ((i + 1) % perLine == 0 || i + 1 == bytes.size())) out += "\r\n";
    }
    return out;
}

// The first `bytes` bytes of a number, lowest first, as Hex writes them.
String HexLE(Cardinal value, size_t bytes) {
    const char le[] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 24)};
    return Hex(std::string_view(le, bytes));
}

TvrRTFText TextOf(const WideString& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size(), false};
}

// A unit from 128 as the encoding writes it at p: "\u", the unit as a signed 16-bit number in
// decimal, "\'3f" (at most 12 bytes); the end.
char* WideUnitInto(char* p, char16_t c) {
    std::memcpy(p, "\\u", 2);
    p = std::to_chars(p + 2, p + 8, static_cast<int16_t>(c)).ptr;
    std::memcpy(p, "\\'3f", 4);
    return p + 4;
}

} // namespace vrRTF

String vrRTFEncode(const WideString& text) {
    using namespace vrRTF;
    String out(12 * text.size(), '\0');
    out.resize(static_cast<size_t>(EscapedInto(out.data(), TextOf(text)) - out.data()));
    return out;
}
