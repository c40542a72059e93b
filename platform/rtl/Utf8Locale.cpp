#include "rtl/Utf8Locale.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <strings.h>

namespace {

// A locale variable's value; "" when it is unset or empty (an empty one counts as unset).
std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether the locale is installed and its character set is UTF-8.
bool IsUtf8(const std::string& name) {
    locale_t locale = newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return false;
    const char* codeset = nl_langinfo_l(CODESET, locale);
    const bool utf8 = strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
    freelocale(locale);
    return utf8;
}

// The installed UTF-8 locale for the language of the one named: its UTF-8 form, else C.UTF-8
// (spelt either way); "" when none is installed.
std::string Utf8FormOf(const std::string& name) {
    const std::string language = name.substr(0, name.find_first_of(".@"));
    std::string candidates[] = {language + ".UTF-8", "C.UTF-8", "C.utf8"};
    if (language.empty() || language == "C" || language == "POSIX") candidates[0] = "C.UTF-8";
    for (const std::string& candidate : candidates)
        if (IsUtf8(candidate)) return candidate;
    return "";
}

// The categories LC_ALL stands for beside LC_CTYPE (those of POSIX and those the GNU C library
// adds).
const char* const OtherCategories[] = {"LC_COLLATE",   "LC_MESSAGES",    "LC_MONETARY",      "LC_NUMERIC",
                                       "LC_TIME",      "LC_PAPER",       "LC_NAME",          "LC_ADDRESS",
                                       "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

} // namespace

void UseUtf8CharacterSet() {
    // The character set's locale as the C library finds it: LC_ALL, else LC_CTYPE, else LANG,
    // else the POSIX locale.
    const std::string all = Setting("LC_ALL");
    std::string ctype = all;
    if (ctype.empty()) ctype = Setting("LC_CTYPE");
    if (ctype.empty()) ctype = Setting("LANG");
    if (ctype.empty()) ctype = "C";
    if (IsUtf8(ctype)) return;
    const std::string utf8 = Utf8FormOf(ctype);
    if (utf8.empty()) return;
    if (!all.empty()) {
        // LC_ALL would overrule LC_CTYPE: each other category is given its value instead.
        for (const char* category : OtherCategories)
            setenv(category, all.c_str(), 1);
        unsetenv("LC_ALL");
    }
    setenv("LC_CTYPE", utf8.c_str(), 1);
}
