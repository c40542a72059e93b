// Tolerant number parsing and the report library's number display forms.
#include "report/vrUtils.h"

#include "gui/Colors.h"
#include "rtl/Format.h"

#include <cmath>

namespace {

// The value of a plain decimal text ("-12.5", "3,25", "40"), which layouts and prepared pages
// mostly hold, read without the general conversion: at most 19 digits divided once by a power of
// ten, both exact in Extended, give the correctly rounded value the conversion gives. False for
// any other text.
bool PlainDecimal(std::string_view text, Extended& value) {
    constexpr int MaxDigits = 19;
    size_t i = 0;
    const size_t n = text.size();
    const bool negative = i < n && text[i] == '-';
    if (negative) ++i;
    UInt64 mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++digits > MaxDigits) return false;
            mantissa = mantissa * 10 + static_cast<UInt64>(c - '0');
            if (point) ++decimals;
        } else if ((c == '.' || c == ',') && !point && digits > 0) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0 || (point && decimals == 0)) return false;
    Extended scale = 1;
    for (int d = 0; d < decimals; ++d) scale *= 10;
    value = static_cast<Extended>(mantissa) / scale;
    if (negative) value = -value;
    return true;
}

} // namespace

bool TryStrToFloatPlain(std::string_view text, Extended& value) {
    return PlainDecimal(text, value);
}

Extended StrToFloatLoose(const String& text) {
    if (Extended value; PlainDecimal(text, value)) return value;
    const char sep = FormatSettings().DecimalSeparator;
    String s;
    s.reserve(text.size());
    for (char c : text) {
        if (c == ' ') continue;
        s += (c == ',' || c == '.') ? sep : c;
    }
    return StrToFloat(s);
}

bool IsFloatText(const String& text) {
    try {
        StrToFloatLoose(text);
        return true;
    } catch (...) {
        return false;
    }
}

String FloatToDisplayStr(Extended value) {
    if (std::trunc(value) != value) return Format("%2.2f", {value});
    return FloatToStr(value);
}

String FormatFloatFixed(int decimals, char decimalSeparator, Extended value) {
    TFormatSettings fs = FormatSettings();
    fs.DecimalSeparator = decimalSeparator;
    fs.ThousandSeparator = 0;
    return FloatToStrF(value, TFloatFormat::ffFixed, 32, decimals, fs);
}

String ColorToHTMLColor(Integer color) {
    // System colours (negative values) are resolved to their RGB value first.
    const unsigned rgb = static_cast<unsigned>(ColorToRGB(color)) & 0xFFFFFFu;
    return Format("#%.2x%.2x%.2x", {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF});
}
