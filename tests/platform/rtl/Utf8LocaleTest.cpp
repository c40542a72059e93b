// A caller's locale whose character set is not UTF-8 gives way to a UTF-8 one for the characters
// alone: a program started afterwards reads and prints UTF-8, and its messages and numbers keep
// the caller's locale. What a started program sees is asked of locale(1).
#include "rtl/Utf8Locale.h"

#include "EnvSetting.h"

#include "rtl/Types.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// What a program started now sees: the character set it reads and writes, and the locales of its
// messages, numbers and order of texts, as locale(1) names them (without the quotes it puts
// around a name it took from another variable than the category's own).
struct TSeen {
    String CharacterSet, Messages, Numbers, Order;
};

TSeen StartedProgramSees() {
    String out;
    if (FILE* pipe = popen("locale 2>/dev/null; locale charmap 2>/dev/null", "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    const auto category = [&out](const String& name) -> String {
        const size_t at = out.find("\n" + name + "=");
        if (at == String::npos) return "(" + name + " not listed)";
        const size_t from = at + name.size() + 2;
        String value = out.substr(from, out.find('\n', from) - from);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    };
    const size_t lastLine = out.find_last_of('\n', out.size() >= 2 ? out.size() - 2 : 0);
    const String last = out.substr(lastLine == String::npos ? 0 : lastLine + 1);
    return {last, category("LC_MESSAGES"), category("LC_NUMERIC"), category("LC_COLLATE")};
}

const char* const LocaleVariables[] = {"LANG",         "LANGUAGE",       "LC_ALL",           "LC_CTYPE",
                                       "LC_COLLATE",   "LC_MESSAGES",    "LC_MONETARY",      "LC_NUMERIC",
                                       "LC_TIME",      "LC_PAPER",       "LC_NAME",          "LC_ADDRESS",
                                       "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

struct TCallerLocale {
    const char* Name;
    std::vector<std::pair<const char*, const char*>> Set; // every other locale variable unset
    bool Utf8Already;
};

} // namespace

TEST(Utf8Locale, AStartedProgramReadsUtf8AndKeepsTheCallersMessagesAndNumbers) {
    const TCallerLocale callers[] = {
        {"nothing set (the POSIX locale)", {}, false},
        {"LANG=C", {{"LANG", "C"}}, false},
        {"LANG=POSIX", {{"LANG", "POSIX"}}, false},
        {"an empty LC_ALL", {{"LC_ALL", ""}, {"LANG", "C"}}, false},
        {"LC_ALL=C over a UTF-8 LANG", {{"LC_ALL", "C"}, {"LANG", "C.UTF-8"}}, false},
        {"LC_ALL=POSIX with messages of their own", {{"LC_ALL", "POSIX"}, {"LC_MESSAGES", "C.UTF-8"}}, false},
        {"LC_CTYPE=C over a UTF-8 LANG", {{"LC_CTYPE", "C"}, {"LANG", "C.UTF-8"}}, false},
        {"a UTF-8 locale not installed", {{"LANG", "xx_YY.UTF-8"}}, false},
        {"a locale of another character set not installed", {{"LANG", "xx_YY.GB18030"}}, false},
        {"LANG=C.UTF-8", {{"LANG", "C.UTF-8"}}, true},
        {"LANG=C.utf8", {{"LANG", "C.utf8"}}, true},
        {"LC_ALL=C.UTF-8 over LANG=C", {{"LC_ALL", "C.UTF-8"}, {"LANG", "C"}}, true},
        {"LC_CTYPE=C.UTF-8 beside LANG=C", {{"LC_CTYPE", "C.UTF-8"}, {"LANG", "C"}}, true},
    };
    for (const TCallerLocale& caller : callers) {
        SCOPED_TRACE(caller.Name);
        std::vector<std::unique_ptr<TEnvSetting>> saved;
        for (const char* name : LocaleVariables)
            saved.push_back(std::make_unique<TEnvSetting>(name, std::nullopt));
        for (const auto& [name, value] : caller.Set)
            setenv(name, value, 1);
        const TSeen before = StartedProgramSees();
        if (!caller.Utf8Already) {
            EXPECT_NE(before.CharacterSet, "UTF-8\n");
        }
        std::vector<std::optional<String>> given;
        for (const char* name : LocaleVariables)
            given.push_back(std::getenv(name) ? std::optional<String>(std::getenv(name)) : std::nullopt);

        UseUtf8CharacterSet();

        const TSeen after = StartedProgramSees();
        EXPECT_EQ(after.CharacterSet, "UTF-8\n");
        EXPECT_EQ(after.Messages, before.Messages);
        EXPECT_EQ(after.Numbers, before.Numbers);
        EXPECT_EQ(after.Order, before.Order);
        if (caller.Utf8Already) {
            for (size_t i = 0; i < std::size(LocaleVariables); ++i) {
                const char* now = std::getenv(LocaleVariables[i]);
                EXPECT_EQ(now ? std::optional<String>(now) : std::nullopt, given[i]) << LocaleVariables[i];
            }
        }
    }
}
