#include "classes/ClassRegistry.h"

#include "rtl/StrUtils.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct TRegistry {
    // Recursive: making a waiting class record may itself look a class up.
    std::recursive_mutex Lock;
    std::map<String, const meta::TClassInfo*> Classes; // by upper-case name
    std::vector<TClassInfoOf> Waiting;                  // in the order registered
};

TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

// Under the lock.
void Add(TRegistry& r, const meta::TClassInfo& cls) {
    auto [it, inserted] = r.Classes.emplace(UpperCase(cls.Name()), &cls);
    if (!inserted && it->second != &cls) throw EFilerError("A class named " + cls.Name() + " already exists");
}

// Makes the waiting class records and adds them, in the order they were registered (under the
// lock). One that cannot be added (its name taken) is told; those after it wait for the next use.
void AddWaiting(TRegistry& r) {
    while (!r.Waiting.empty()) {
        std::vector<TClassInfoOf> waiting;
        waiting.swap(r.Waiting);
        for (size_t i = 0; i < waiting.size(); ++i) {
            try {
                Add(r, waiting[i]());
            } catch (...) {
                r.Waiting.insert(r.Waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                 waiting.end());
                throw;
            }
        }
    }
}

} // namespace

void RegisterClassOnFirstUse(TClassInfoOf classInfo) {
    auto& r = Registry();
    std::lock_guard lock(r.Lock);
    r.Waiting.push_back(classInfo);
}

void RegisterClass(const meta::TClassInfo& cls) {
    auto& r = Registry();
    std::lock_guard lock(r.Lock);
    AddWaiting(r);
    Add(r, cls);
}

void RegisterClasses(std::initializer_list<const meta::TClassInfo*> classes) {
    for (const meta::TClassInfo* cls : classes)
        if (cls) RegisterClass(*cls);
}

void UnRegisterClass(const meta::TClassInfo& cls) {
    auto& r = Registry();
    std::lock_guard lock(r.Lock);
    AddWaiting(r);
    auto it = r.Classes.find(UpperCase(cls.Name()));
    if (it != r.Classes.end() && it->second == &cls) r.Classes.erase(it);
}

const meta::TClassInfo* GetClass(const String& name) {
    auto& r = Registry();
    std::lock_guard lock(r.Lock);
    AddWaiting(r);
    auto it = r.Classes.find(UpperCase(name));
    return it == r.Classes.end() ? nullptr : it->second;
}

const meta::TClassInfo& FindClass(const String& name) {
    const meta::TClassInfo* cls = GetClass(name);
    if (!cls) throw EClassNotFound("Class " + name + " not found");
    return *cls;
}
