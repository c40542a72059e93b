// Code-page conversions of any bytes: taken as UTF-8 and written in the program's page 936 they
// must give what iconv gives character by character (CP936, else GB18030, else '?'; a byte that
// starts no character '?'), and read back the same text (well-formed text whose every character
// the page writes: whole); taken as bytes of page 936 they read as
// iconv reads them where iconv's CP936 takes them whole, and as well-formed UTF-8 always; the
// byte counting helpers agree with the written bytes; the other pages and UTF-16 never fail.
#include "FuzzTarget.h"
#include "IconvPage936.h"
#include "rtl/CodePage.h"

#include <cstdlib>
#include <string>

namespace {

void CheckCodePage(bool condition) {
    if (!condition) std::abort();
}

} // namespace

ORV_FUZZ_TARGET(codepage) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    // UTF-8 written in page 936 and read back.
    const iconvref::TPage936 expected = iconvref::Page936(input);
    const AnsiString written = AnsiFromUtf8(input);
    CheckCodePage(written == expected.Bytes);
    CheckCodePage(AnsiLength(input) == static_cast<Integer>(written.size()));
    CheckCodePage(Utf8FromAnsi(written) == expected.Text);
    if (IsValidUtf8(input) && expected.Unwritten == 0) CheckCodePage(expected.Text == input);

    // Bytes read as page 936.
    const String read = Utf8FromAnsi(input);
    CheckCodePage(IsValidUtf8(read));
    std::string byIconv;
    if (iconvref::Convert(input, "UTF-8", "CP936", byIconv)) CheckCodePage(read == byIconv);
    CheckCodePage(IsValidUtf8(OemToChar(input)));

    // The other pages and UTF-16: well-formed text out, whatever comes in.
    for (int page : {CP_GBK, CP_OEMUS, CP_WESTERN, 54936, CP_UTF16LE, CP_UTF16BE}) {
        CheckCodePage(IsValidUtf8(ConvertFromCodePage(input, page)));
        ConvertToCodePage(input, page);
    }
    const String clean = SanitizeUtf8(input);
    CheckCodePage(IsValidUtf8(clean));
    CheckCodePage(WideToUtf8(Utf8ToWide(input)) == clean);
    CheckCodePage(ConvertFromCodePage(ConvertToCodePage(clean, CP_UTF16LE), CP_UTF16LE) == clean);

    // The byte-counting helpers never cut a character.
    const Integer length = AnsiLength(clean);
    for (Integer index : {Integer(1), Integer(2), length / 2, length})
        for (Integer count : {Integer(1), Integer(3), length}) {
            const String part = AnsiCopy(clean, index, count);
            CheckCodePage(IsValidUtf8(part));
            CheckCodePage(AnsiLength(part) <= count);
        }
}
