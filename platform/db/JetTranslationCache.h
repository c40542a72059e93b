// The translations an engine keeps (JetTranslationCache.cpp): the program sends the same texts
// again and again (a query reopened, an insert in a loop, a window's statements at every search),
// and each is translated once. What decides a translation besides the text is in the key or
// clears the cache: the dialect (each engine keeps a cache of its own), the parameters bound as
// money (in the key), the tables' columns (the engine clears its cache when the schema changes,
// its own statements' changes and, on the file, any connection's, by the schema's stamp).
#pragma once

#include "db/JetSql.h"

#include <functional>
#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

// The key a translation cache keeps a translation by: the Jet text, with the places of the
// parameters bound as money where there are any; "" (kept by no cache) for a text holding the
// character 0, which the translation refuses.
String JetTranslationKey(const String& jetSql, const std::vector<bool>& moneyParams);

// The most recently used translations by their key.
class TJetTranslationCache {
public:
    // Enough for every text a session of the program sends again; a translation is a few hundred
    // bytes.
    static constexpr size_t kLimit = 1024;
    // Makes a translation, and tells whether it may be kept (not where a table it names is not
    // known yet, or where it changes the schema).
    using TMake = std::function<std::shared_ptr<const TJetStatement>(bool& keep)>;

    // The translation kept under key, now the most recently used; else the one make gives, kept
    // where make allows it ("" keeps nothing). Errors are not kept. In the checking build a
    // translation found is made again beside it, and a difference stops the statement.
    std::shared_ptr<const TJetStatement> Lookup(const String& key, const TMake& make);
    // The translation kept under key, nullptr when there is none.
    std::shared_ptr<const TJetStatement> Find(const String& key);
    // Keeps a translation, forgetting the least recently used beyond kLimit.
    void Add(const String& key, std::shared_ptr<const TJetStatement> statement);
    void Clear();
    size_t Size() const { return FRecent.size(); }

private:
    using TEntry = std::pair<String, std::shared_ptr<const TJetStatement>>;
    // Most recently used first; the index's keys view the texts held by the list's entries.
    std::list<TEntry> FRecent;
    std::unordered_map<std::string_view, std::list<TEntry>::iterator> FByKey;
};
