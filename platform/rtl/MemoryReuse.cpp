#include "rtl/MemoryReuse.h"

#include <malloc.h>

void KeepFreedMemoryForReuse() {
    // Setting either value also stops the library from moving them by itself.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

void HandBackFreedMemory() {
    malloc_trim(0);
}
