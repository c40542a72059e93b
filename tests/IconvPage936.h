// What iconv alone makes of text in the program's code page 936, the measure the code-page tests
// and the code-page fuzz target hold the library's conversions to: UTF-8 characters found by
// iconv itself (the shortest run of bytes it takes as one character), each written as iconv's
// CP936 bytes, else its GB18030 bytes, else '?', and a byte that starts no character as '?'; read
// back through the page each character was written in.
#pragma once

#include <iconv.h>

#include <map>
#include <string>
#include <utility>

namespace iconvref {

// The descriptors stay open (a table asks for hundreds of thousands of conversions) and are closed
// when the program ends.
class TDescriptors {
public:
    TDescriptors() = default;
    TDescriptors(const TDescriptors&) = delete;
    TDescriptors& operator=(const TDescriptors&) = delete;
    ~TDescriptors() {
        for (auto& entry : FOpen)
            if (entry.second != reinterpret_cast<iconv_t>(-1)) ::iconv_close(entry.second);
    }
    // The descriptor from one encoding to another, (iconv_t)-1 when iconv knows either not.
    iconv_t Get(const char* to, const char* from) {
        auto [at, added] = FOpen.try_emplace({to, from}, iconv_t{});
        if (added) at->second = ::iconv_open(to, from);
        return at->second;
    }

private:
    std::map<std::pair<std::string, std::string>, iconv_t> FOpen;
};

// iconv's conversion of all the bytes into out; false when it refuses any of them, or they end
// inside a character, or it knows the encodings not.
inline bool Convert(const std::string& bytes, const char* to, const char* from, std::string& out) {
    static TDescriptors descriptors;
    const iconv_t cd = descriptors.Get(to, from);
    out.clear();
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.assign(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    char* o = out.data();
    size_t inLeft = bytes.size(), outLeft = out.size();
    const size_t r = ::iconv(cd, &in, &inLeft, &o, &outLeft);
    out.resize(out.size() - outLeft);
    return r != static_cast<size_t>(-1) && inLeft == 0;
}

struct TPage936 {
    std::string Bytes; // what AnsiFromUtf8 must give
    std::string Text;  // what Utf8FromAnsi must read back from those bytes
    // Characters neither page writes (24 private-use ones, U+E78D..U+E796, U+E816.., to which
    // GB18030 no longer gives codes of their own), each written as '?'.
    int Unwritten = 0;
};

inline TPage936 Page936(const std::string& utf8) {
    TPage936 r;
    std::string one, back;
    for (size_t i = 0; i < utf8.size();) {
        size_t length = 0;
        for (size_t n = 1; n <= 4 && i + n <= utf8.size() && length == 0; ++n)
            if (Convert(utf8.substr(i, n), "UTF-32LE", "UTF-8", one) && one.size() == 4) length = n;
        if (length == 0) {
            r.Bytes += '?';
            r.Text += '?';
            ++i;
            continue;
        }
        const std::string character = utf8.substr(i, length);
        // A character a page lacks: iconv refuses it, or drops it without a word (glibc does so
        // with the tag characters, U+E0000..U+E007F).
        const char* page = "CP936";
        const auto writes = [&](const char* to) { return Convert(character, to, "UTF-8", one) && !one.empty(); };
        if (!writes(page) && !writes(page = "GB18030")) {
            r.Bytes += '?';
            r.Text += '?';
            ++r.Unwritten;
        } else {
            r.Bytes += one;
            r.Text += Convert(one, "UTF-8", page, back) ? back : "<" + std::string(page) + " cannot read its own bytes>";
        }
        i += length;
    }
    return r;
}

} // namespace iconvref
