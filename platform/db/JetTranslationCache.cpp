// The translations kept by their text (db/JetTranslationCache.h).
#include "db/JetTranslationCache.h"

#include <algorithm>

// The flags follow a character 0, which no accepted text can hold, so a text with flags never
// equals another bare text. For two parameters, {true, false} gives the text, the character 0 and
// "10", while {false, false} gives the same key as an empty list: the text alone.
String JetTranslationKey(const String& jetSql, const std::vector<bool>& moneyParams) {
    if (jetSql.find('\0') != String::npos) return String();
    if (std::find(moneyParams.begin(), moneyParams.end(), true) == moneyParams.end()) return jetSql;
    String key = jetSql;
    key += '\0';
    for (bool money : moneyParams)
        key += money ? '1' : '0';
    return key;
}

namespace {

#if defined(ORV_CHECKING)
// A kept translation is the one the translation gives now, in every part a caller reads.
bool SameTranslation(const TJetStatement& a, const TJetStatement& b) {
    const auto sameDeclarations = [](const TJetStatement& x, const TJetStatement& y) {
        if (x.Declarations.size() != y.Declarations.size()) return false;
        for (size_t i = 0; i < x.Declarations.size(); ++i)
            if (x.Declarations[i].Name != y.Declarations[i].Name || x.Declarations[i].Type != y.Declarations[i].Type)
                return false;
        return true;
    };
    return a.Sql == b.Sql && a.ParamNames == b.ParamNames && a.IsSelect == b.IsSelect &&
           a.UpdateTable == b.UpdateTable && a.RowIdSql == b.RowIdSql && a.IntoTable == b.IntoTable &&
           a.DefinedTable == b.DefinedTable && a.AltersTable == b.AltersTable &&
           a.HiddenColumns == b.HiddenColumns && a.ChangesSchema == b.ChangesSchema &&
           a.MoneyColumns == b.MoneyColumns && sameDeclarations(a, b);
}
#endif

} // namespace

// An exception from make leaves before Add, so a failed text is translated again at its next call.
std::shared_ptr<const TJetStatement> TJetTranslationCache::Lookup(const String& key, const TMake& make) {
    if (auto hit = key.empty() ? nullptr : Find(key)) {
#if defined(ORV_CHECKING)
        // The plain road: translated again, as if nothing were kept.
        bool keep = false;
        // Only the content is compared; what this second run says about keeping is ignored.
        if (!SameTranslation(*hit, *make(keep)))
            throw EJetSqlError("A kept translation differs from the statement's translation now: " + key);
#endif
        return hit;
    }
    bool keep = false;
    auto made = make(keep);
    if (keep && !key.empty()) Add(key, made);
    return made;
}

std::shared_ptr<const TJetStatement> TJetTranslationCache::Find(const String& key) {
    const auto found = FByKey.find(std::string_view(key));
    if (found == FByKey.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterators and views in FByKey stay
    // valid.
    FRecent.splice(FRecent.begin(), FRecent, found->second);
    return found->second->second;
}

void TJetTranslationCache::Add(const String& key, std::shared_ptr<const TJetStatement> statement) {
    const auto found = FByKey.find(std::string_view(key));
    if (found != FByKey.end()) {
        FRecent.splice(FRecent.begin(), FRecent, found->second);
        // Only the translation is replaced: the entry's text must stay, because the index's key
        // views it.
        found->second->second = std::move(statement);
        return;
    }
    FRecent.emplace_front(key, std::move(statement));
    // The view is taken from the list's own string, not from the parameter, which may end with the
    // call.
    FByKey.emplace(std::string_view(FRecent.front().first), FRecent.begin());
    if (FRecent.size() <= kLimit) return;
    // The index entry goes first, since its view looks at the text that pop_back destroys. At 1025
    // entries this drops one, back to 1024.
    FByKey.erase(std::string_view(FRecent.back().first));
    FRecent.pop_back();
}

void TJetTranslationCache::Clear() {
    // Index before list here too, so that no view outlasts its text.
    FByKey.clear();
    FRecent.clear();
}

std::shared_ptr<const TJetStatement> TranslateJetSqlCached(const String& jetSql) {
    // One thread uses the data sets. Only the text decides this translation (no tables' columns).
    thread_local TJetTranslationCache cache;
    // With no money parameters the key is the text itself, or "" for one holding a character 0,
    // which then goes to TranslateJetSql at every call.
    return cache.Lookup(JetTranslationKey(jetSql, {}), [&jetSql](bool& keep) {
        keep = true;
        return std::make_shared<const TJetStatement>(TranslateJetSql(jetSql));
    });
}
