// A dynamic_cast remembered per class, for paths that cast every object of a report.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

// obj as a T, or nullptr: dynamic_cast's answer, asked once per class of obj and remembered, for
// per-object paths (exports, undo snapshots, rebuilt pages) where the casts cost more than the rest.
// The answers are kept in a small table per T shared by all threads: each slot holds a class's
// type_info address with the answer in its lowest bit (a type_info is aligned to at least a
// pointer), written once and never changed, so a lookup is a hash, a load and a comparison. A
// class that finds the table full is asked the type system each time.
template <class T, class U> T* vrClassCast(U* obj) {
    static_assert(alignof(std::type_info) >= 2);
    if (!obj) return nullptr;
    constexpr std::size_t Slots = 64;
    static std::atomic<std::uintptr_t> known[Slots];
    const auto key = reinterpret_cast<std::uintptr_t>(&typeid(*obj));
    std::size_t slot = (key >> 4) % Slots;
    for (std::size_t n = 0; n < Slots; ++n, slot = (slot + 1) % Slots) {
        std::uintptr_t v = known[slot].load(std::memory_order_acquire);
        if (v == 0) {
            T* cast = dynamic_cast<T*>(obj);
            // Another thread may take the slot first; this class is then looked for further on
            // next time.
            known[slot].compare_exchange_strong(v, key | (cast ? 1u : 0u), std::memory_order_acq_rel);
            return cast;
        }
        if ((v & ~std::uintptr_t(1)) == key) return (v & 1) ? static_cast<T*>(obj) : nullptr;
    }
    return dynamic_cast<T*>(obj);
}
