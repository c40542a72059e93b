// Texts and helpers several runtime tests share: Chinese characters in UTF-8, and a string
// list's lines as a vector to compare.
#pragma once

#include "rtl/StringList.h"

#include <vector>

inline const String kZhong = "\xE4\xB8\xAD"; // 中
inline const String kA = "\xE9\x98\xBF";     // 阿 (pinyin a)

inline std::vector<String> LinesOf(const TStrings& l) {
    std::vector<String> v;
    for (Integer i = 0; i < l.Count(); ++i)
        v.push_back(l.Strings(i));
    return v;
}
