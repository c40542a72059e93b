// The benchmarks keep freed memory as the program does from its start (RunOrvanta), so that what
// they measure, and the plain loops they are measured against, run under the same memory policy.
#include "rtl/MemoryReuse.h"

namespace {
const bool ProgramMemoryPolicy = (KeepFreedMemoryForReuse(), true);
}
