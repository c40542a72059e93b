// The lists of words the translation looks up without regard to case (db/JetSqlTokens.h).
#include "db/JetSqlTokens.h"

#include <algorithm>
#include <utility>

namespace jetsql {

TWordSet::TWordSet(std::vector<const char*> words) : FWords(std::move(words)) {
    FUpper.reserve(FWords.size());
    for (const char* w : FWords)
        FUpper.push_back(UpperCase(String(w)));
    // The views look at the strings, which stay where they are: the vector is not changed again.
    for (size_t i = 0; i < FUpper.size(); ++i) {
        FPlaces.emplace(std::string_view(FUpper[i]), static_cast<int>(i));
        FLongest = std::max(FLongest, FUpper[i].size());
    }
    FStarts.assign(FLongest + 1, 0);
    for (const std::string& w : FUpper) {
        // (A word that does not begin with a letter lets every text of its length be looked up.)
        if (w.empty()) continue;
        FStarts[w.size()] |= w[0] >= 'A' && w[0] <= 'Z' ? 1u << (w[0] - 'A') : ~0u;
    }
}

int TWordSet::FindListed(const String& text) const {
    for (size_t i = 0; i < FWords.size(); ++i)
        if (SameWord(text, FWords[i])) return static_cast<int>(i);
    return -1;
}

int TWordSet::Find(const String& text) const {
    int found = -1;
    char upper[64];
    const char first = text.empty() ? '\0' : UpCase(text[0]);
    const unsigned start = first >= 'A' && first <= 'Z' ? 1u << (first - 'A') : ~0u;
    if (!text.empty() && text.size() <= FLongest && text.size() <= sizeof upper && (FStarts[text.size()] & start)) {
        for (size_t i = 0; i < text.size(); ++i)
            upper[i] = UpCase(text[i]);
        const auto it = FPlaces.find(std::string_view(upper, text.size()));
        if (it != FPlaces.end()) found = it->second;
    }
#if defined(ORV_CHECKING)
    // The plain road: the list word by word (the first of a word listed twice, as the set keeps).
    if (found != FindListed(text))
        throw EJetSqlError("The word set and its list differ about '" + text + "'.");
#endif
    return found;
}

bool TWordSet::Has(const TToken& t) const {
    return t.Kind == TTok::Ident && Find(t.Text) >= 0;
}

} // namespace jetsql
