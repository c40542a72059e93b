/*
 * Turns requested font names into families to draw with, using one fixed table whose keys are
 * compared in lower case. SubstituteFontName tries that table, then the toolkit's font database,
 * and ends at the sans face, so its result is never empty. Only the database step calls
 * EnsureQtApp; table hits and empty names are answered before it.
 */
#include "gui/FontSubstitutes.h"

#include "gui/qt/QtSupport.h"
#include "rtl/StrUtils.h"

#include <QFontDatabase>

#include <algorithm>
#include <cctype>

namespace {

const char* const ChineseFace = "WenQuanYi Micro Hei";
const char* const SansFace = "Liberation Sans";
const char* const SerifFace = "Liberation Serif";
const char* const MonoFace = "Liberation Mono";

} // namespace

const std::vector<std::pair<String, String>>& FontSubstitutionTable() {
    static const std::vector<std::pair<String, String>> table = {
        {"宋体", ChineseFace},
        {"SimSun", ChineseFace},
        {"新宋体", ChineseFace},
        {"NSimSun", ChineseFace},
        {"黑体", ChineseFace},
        {"SimHei", ChineseFace},
        {"仿宋", ChineseFace},
        {"仿宋_GB2312", ChineseFace},
        {"FangSong", ChineseFace},
        {"楷体", ChineseFace},
        {"楷体_GB2312", ChineseFace},
        {"KaiTi", ChineseFace},
        {"隶书", ChineseFace},
        {"幼圆", ChineseFace},
        {"微软雅黑", ChineseFace},
        {"Microsoft YaHei", ChineseFace},
        {"Arial", SansFace},
        {"Tahoma", SansFace},
        {"MS Sans Serif", SansFace},
        {"Microsoft Sans Serif", SansFace},
        {"MS Shell Dlg", SansFace},
        {"MS Shell Dlg 2", SansFace},
        {"Verdana", SansFace},
        {"System", SansFace},
        {"Small Fonts", SansFace},
        {"Segoe UI", SansFace},
        {"Helvetica", SansFace},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Times New Roman", SerifFace},
        {"MS Serif", SerifFace},
        {"Times", SerifFace},
        {"Georgia", SerifFace},
        {"Courier New", MonoFace},
        {"Courier", MonoFace},
        {"Fixedsys", MonoFace},
        {"Terminal", MonoFace},
        {"Lucida Console", MonoFace},
        {"Consolas", MonoFace},
        {"Wingdings", ChineseFace},
    };
    return table;
}

String ChineseFallbackFace() {
    return ChineseFace;
}

// Expects the name as requested: after substitution "Wingdings" has become "WenQuanYi Micro Hei"
// and the test gives false.
bool IsSymbolFontName(const String& name) {
    return LowerCase(name) == "wingdings";
}

String TableFontName(const String& name) {
    const String key = LowerCase(name);
    for (const auto& [from, to] : FontSubstitutionTable())
        if (LowerCase(from) == key) return to;
    // Empty is the signal for no matching row, so no row may map to an empty family.
    return String();
}

String SubstituteFontName(const String& name) {
    // The table outranks installed fonts: "arial" gives "Liberation Sans" even where Arial is
    // installed.
    if (String family = TableFontName(name); !family.empty()) return family;
    if (!name.empty()) {
        EnsureQtApp();
        if (QFontDatabase::hasFamily(QString::fromStdString(name))) return name;
    }
    return SansFace;
}
