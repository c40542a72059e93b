# Test executables that run code of the libraries once more under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang's or GCC's): the byte-level code (codecs, code pages, readers, writers),
# where a read or write past a buffer would otherwise pass every test.
include_guard(GLOBAL)

set(ORV_SANITIZE_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# The run-time options of every sanitized test entry (these executables' and the checking builds',
# tests/ExportChecking.cmake and tests/DbChecking.cmake). Leaks are looked for at exit, the first
# fault stops the program (abort_on_error; -fno-sanitize-recover makes every
# UndefinedBehaviorSanitizer finding one), and every kind of check is made. What the options change is how many fresh pages a process
# touches: a page's first touch costs about 30 us on a virtual machine, and page faults were a
# third of these processes' time. One check is made shallower for it: a freed block is watched
# for use while 16 MB more are freed instead of the default 256 MB (below).
# - quarantine_size_mb=16: a freed block waits until 16 MB more have been freed (256 MB by
#   default) before the allocator hands its memory out again, so that a process reuses pages it
#   has touched instead of taking fresh ones for nearly every block. A use of a block after its
#   free is reported at least while it waits, so always right after the free (tests/sanitized);
#   a use after 16 MB (not 256 MB) more were freed may find the memory handed out again and go
#   unreported.
# - allocator_release_to_os_interval_ms=-1: the pages of freed small blocks stay with the process
#   instead of going back to the system every few seconds, to be touched afresh when used again.
# - no_huge_pages_for_shadow=0: the shadow (a byte for every eight of the program's, read at every
#   checked access) is asked for in huge pages (madvise), as the C library's heap is
#   (scripts/setup.sh): fewer faults and fewer TLB misses. The sanitizer's own heap takes no huge
#   pages whatever its options; its blocks of 2 MB or more are given them by tests/SanitizedHeap.cpp.
# The four entries' eight processes, before and after: 166 -> 113 CPU s, 3.7 -> 2.1 million page
# faults, their peak resident memory summed 5.2 -> 4.3 GB (docs/BUILD.md).
set(ORV_SANITIZER_ENVIRONMENT
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1:no_huge_pages_for_shadow=0
    UBSAN_OPTIONS=print_stacktrace=1)
# Linked into every sanitized test program: its large heap blocks in huge pages (the file says why).
set(ORV_SANITIZED_PROCESS_SOURCES ${CMAKE_SOURCE_DIR}/tests/SanitizedHeap.cpp)

# orv_sanitized_test(<target> SOURCES <library files>... TESTS <test files>... [HARNESS <files>...]
#                    LINK <libraries>... [SKIP <test name patterns>...])
# Builds a GoogleTest executable of the test files and a sanitized copy of the library files,
# batched, the library files at -Og, and registers it with ctest. The library files, and the HARNESS
# files (test code that hands outside bytes to them, such as the fuzz targets' bodies), are
# compiled with the sanitizers in the object library <target>_sanitized; the test files without
# them, as in every test executable: instrumenting GoogleTest-heavy code triples its compile time
# and checks only the tests' own code. The library code runs sanitized all the same: every read and
# write it makes is instrumented, and every heap block has the allocator's red zones wherever it was
# made (only a test's own stack or static buffer handed to it has none). The sanitized objects come
# first in the link, so an inline function both compile is taken from them. Everything else comes from the libraries in LINK as
# they are built (without sanitizers); the sanitized copies take the place of the libraries' own
# objects. For that, the library files named here are batched in their library only among
# themselves (orv_unity_set_apart in cmake/Orvanta.cmake): the linker then never takes the
# library's batch of them (all its names are defined already), nor would a batch that mixed them
# with other files define them twice. A file whose library compiles
# it with options of its own (Qt's, a package's include folders) gets them from LINK, or from
# target_* calls on <target>_sanitized after this one. SKIP names the tests (GoogleTest patterns)
# that measure what the sanitizers change, such as a process's memory, and so run in the normal
# build only.
function(orv_sanitized_test target)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;TESTS;HARNESS;LINK;SKIP" ${ARGN})
  orv_unity_set_apart(${target} ${ARG_SOURCES})
  set(sanitized ${target}_sanitized)
  add_library(${sanitized} OBJECT ${ARG_SOURCES} ${ARG_HARNESS})
  add_executable(${target} $<TARGET_OBJECTS:${sanitized}> ${ARG_TESTS} ${ORV_TEST_PROGRAM_SOURCES}
                 ${ORV_SANITIZED_PROCESS_SOURCES})
  foreach(part ${sanitized} ${target})
    target_include_directories(${part} PRIVATE ${ORV_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${part} PRIVATE ORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                               ORV_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
    target_link_libraries(${part} PRIVATE ${ARG_LINK} GTest::gtest)
    orv_test_options(${part})
    orv_unity(${part})
  endforeach()
  # Line tables, so that a sanitizer's report names the library's lines. -Og rather than -O1: with
  # GCC a third less compile time, for a fifth more run time of their tests; it optimises with a
  # subset of -O1's passes, so it leaves the sanitizers no fewer of the code's reads and writes to
  # check. Clang takes -Og as -O1; at -O0 it compiles them in a third of the time, but their tests
  # run for nearly three times as long (docs/BUILD.md).
  target_compile_options(${sanitized} PRIVATE ${ORV_SANITIZE_OPTIONS} -Og -g1)
  # The test files run in a sanitized process all the same (tests/PeakMemory.h).
  target_compile_definitions(${target} PRIVATE ORV_SANITIZED_PROCESS)
  target_link_options(${target} PRIVATE ${ORV_SANITIZE_OPTIONS})
  set(arguments)
  if(ARG_SKIP)
    list(JOIN ARG_SKIP ":" skipped)
    set(arguments --gtest_filter=-${skipped})
  endif()
  orv_add_test(${target} ${target} SHARDS ${ARG_SHARDS} ARGS ${arguments}
               ENVIRONMENT QT_QPA_PLATFORM=offscreen ${ORV_SANITIZER_ENVIRONMENT})
endfunction()
