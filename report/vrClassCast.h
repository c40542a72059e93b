// A dynamic_cast remembered per class, for paths that cast every object of a report.
#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

// obj as a T, or nullptr: dynamic_cast's answer, asked once per class of obj (per thread) and
// remembered, for per-object paths (exports, undo snapshots) where the casts cost more than the rest.
template <class T, class U> T* vrClassCast(U* obj) {
    if (!obj) return nullptr;
    thread_local std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*obj);
    for (const auto& [t, is] : known)
        if (t == type) return is ? static_cast<T*>(obj) : nullptr;
    T* cast = dynamic_cast<T*>(obj);
    known.emplace_back(type, cast != nullptr);
    return cast;
}
