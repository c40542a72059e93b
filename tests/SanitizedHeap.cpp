// Linked into every sanitized test program (cmake/Sanitizers.cmake): the sanitizer's large heap
// blocks are asked for in huge pages.
//
// AddressSanitizer's allocator maps each block over 128 KB afresh and unmaps it when freed, and
// takes no huge pages for it whatever its options, so every page of a big bitmap or buffer is
// faulted in again each time one is made (a page's first touch costs about 30 us on a virtual
// machine). Told at each allocation, this marks the 2 MB stretches that lie wholly inside a block
// as wanting huge pages (madvise), as the C library's heap does for the other test programs
// (scripts/setup.sh): one fault for 2 MB instead of 512. What is checked stays the same: the
// sanitizer keeps its red zones, poisoning and quarantine in its shadow, which does not depend on
// the size of the pages behind the block; the block is still mapped afresh, zeroed by the system,
// and unmapped when freed.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

// The sanitizer runtime's own (GCC's and clang's alike; GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;

void AdviseHugePages(const volatile void* block, std::size_t size) {
    if (size < HugePage) return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = (start + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t end = (start + size) & ~(HugePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// The sanitizer takes the two hooks together only.
void NothingOnFree(const volatile void*) {}

const int HooksInstalled = __sanitizer_install_malloc_and_free_hooks(AdviseHugePages, NothingOnFree);

} // namespace
