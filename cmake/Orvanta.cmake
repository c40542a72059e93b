# Helpers that give every library, test executable and benchmark the same shape.
# Sources are picked up from the library's own folder (not its subfolders, which are libraries
# of their own), so adding a file needs no edit here.

# Include roots: platform libraries are reached as "rtl/...", "classes/...", "db/...", "gui/...";
# the libraries above them as "grid/...", "script/...", "report/...", "app/...".
set(ORV_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR})

# Precompiled headers, off by default: unity batches already parse the shared headers once per
# batch, loading a precompiled header then costs about what it saves, and it defeats ccache
# between folders. When on, the standard headers and the runtime headers that nearly every
# object includes are compiled once and reused by every target compiled with the same options:
# one for the libraries (orv_pch) and one with GoogleTest for the test executables
# (orv_test_pch), each made by a small object library of its own, so no target waits for another
# library's build. The windowing library, the only one compiled with Qt's options, precompiles
# its own with the Qt headers it uses most; the chart (one batch) and the benchmarks use none.
option(ORV_PCH "Precompile the headers nearly every source file includes" OFF)
set(ORV_PCH_HEADERS
    <algorithm> <cstdint> <functional> <map> <memory> <string> <string_view> <vector>
    <rtl/Types.h> <rtl/SysUtils.h> <rtl/Currency.h> <rtl/Object.h> <rtl/Variant.h>
    <rtl/Format.h> <rtl/StrUtils.h> <rtl/StringList.h>)

# orv_pch_owner(<target> [HEADERS <extra header>...] [DEPS <targets>...]): the object library
# whose precompiled header, the shared set plus the extra headers, other targets reuse (its one
# source file is empty). DEPS are the libraries whose compile options its users get too: a
# precompiled header serves only compiles with the same macros.
function(orv_pch_owner target)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/${target}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Makes the precompiled header ${target}'s users reuse.\n")
  add_library(${target} OBJECT ${source})
  target_include_directories(${target} PRIVATE ${ORV_INCLUDE_DIRS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_precompile_headers(${target} PRIVATE ${ORV_PCH_HEADERS} ${ARG_HEADERS})
endfunction()

# orv_precompile(<target> OWN <extra header>... | REUSE <owner>): the target's own precompiled
# header (the shared set plus the extra headers) or the one of an owner above.
function(orv_precompile target)
  cmake_parse_arguments(ARG "" "REUSE" "OWN" ${ARGN})
  if(NOT ORV_PCH)
    return()
  elseif(ARG_REUSE)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE})
  else()
    target_precompile_headers(${target} PRIVATE ${ORV_PCH_HEADERS} ${ARG_OWN})
  endif()
endfunction()

# Unity builds: each library and test executable compiles its source files in batches
# of neighbours (in name order, so the files of one unit share a batch), parsing the headers they
# share once per batch instead of once per file. File-local names stay unique within a target, so
# a batch never changes what a file means (scripts/check-unity-names.py checks it); a file that
# cannot share a batch gets the source property SKIP_UNITY_BUILD_INCLUSION. Turn it off to compile
# file by file, e.g. while editing one file again and again. Each batch merged into another saves
# its headers and the inline code they share (two batches of 16 made one: 7 to 20% less CPU time),
# which on a machine of two cores is the build's time. Test executables (81 files at most) are
# one batch each; the largest compile takes about 1.8 GB (docs/BUILD.md).
option(ORV_UNITY "Compile the sources of each target in batches" ON)
set(ORV_UNITY_BATCH_SIZE 32 CACHE STRING "Source files per unity batch")

set(ORV_TEST_UNITY_BATCH_SIZE 128 CACHE STRING "Source files per unity batch of the test executables")

# orv_unity(<target> [TEST]): compile the target in batches when ORV_UNITY is on; a test
# executable's in the larger batches of ORV_TEST_UNITY_BATCH_SIZE.
function(orv_unity target)
  if(ORV_UNITY)
    set(size ${ORV_UNITY_BATCH_SIZE})
    if(ARGV1 STREQUAL "TEST")
      set(size ${ORV_TEST_UNITY_BATCH_SIZE})
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  endif()
endfunction()

# orv_unity_skip(<source>...): compile these files of the current folder's target on their own,
# outside the batches (for a file whose file-local names match another file's).
function(orv_unity_skip)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# orv_unity_set_apart(<set> <source>...): these files of a library (absolute paths) are batched
# only among themselves, apart from the library's other files, because a test executable links
# other copies of exactly these files in their place (cmake/Sanitizers.cmake): a batch object of
# the library holding only files of the set defines nothing the copies do not, so the linker never
# takes it there, while every other executable links it as any batch. A file already set apart for
# another set is compiled on its own instead, which serves both. orv_group_unity_batches makes the
# batches once every target is known.
function(orv_unity_set_apart set)
  foreach(source IN LISTS ARGN)
    get_filename_component(folder ${source} DIRECTORY)
    get_source_file_property(other ${source} DIRECTORY ${folder} ORV_UNITY_SET)
    if(other AND NOT other STREQUAL set)
      set_source_files_properties(${source} DIRECTORY ${folder} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    else()
      set_source_files_properties(${source} DIRECTORY ${folder} PROPERTIES ORV_UNITY_SET ${set})
    endif()
    set_property(GLOBAL APPEND PROPERTY ORV_UNITY_SET_FOLDERS ${folder})
  endforeach()
endfunction()

# orv_group_unity_batches(): called once at the end of the top CMakeLists.txt. Each target of a
# folder with files set apart (orv_unity_set_apart) that has such files is batched by groups: its other files in the batches
# CMake would make of them (neighbours in the same order, ORV_UNITY_BATCH_SIZE each), then the
# files of each set in batches of their own. Groups are numbered, so the batches keep CMake's
# names (Unity/unity_<n>_cxx.cxx) that scripts/check-unity-names.py and check-own-includes.py read.
function(orv_group_unity_batches)
  if(NOT ORV_UNITY)
    return()
  endif()
  get_property(folders GLOBAL PROPERTY ORV_UNITY_SET_FOLDERS)
  set(targets)
  foreach(folder IN LISTS folders)
    get_directory_property(made DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
    list(APPEND targets ${made})
  endforeach()
  list(REMOVE_DUPLICATES targets)
  foreach(target IN LISTS targets)
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity)
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(plain)
    set(sets)
    foreach(source IN LISTS sources)
      get_filename_component(extension ${source} LAST_EXT)
      if(NOT extension STREQUAL ".cpp")
        continue()
      endif()
      get_source_file_property(skip ${source} DIRECTORY ${folder} SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(set ${source} DIRECTORY ${folder} ORV_UNITY_SET)
      if(skip)
        continue()
      elseif(set)
        list(APPEND sets ${set})
        list(APPEND "set_${set}" ${source})
      else()
        list(APPEND plain ${source})
      endif()
    endforeach()
    if(NOT sets)
      continue()
    endif()
    list(REMOVE_DUPLICATES sets)
    set(lists plain)
    foreach(set IN LISTS sets)
      list(APPEND lists set_${set})
    endforeach()
    set(group 0)
    foreach(list IN LISTS lists)
      set(count 0)
      foreach(source IN LISTS ${list})
        if(count EQUAL ORV_UNITY_BATCH_SIZE)
          math(EXPR group "${group} + 1")
          set(count 0)
        endif()
        set_source_files_properties(${source} DIRECTORY ${folder} PROPERTIES UNITY_GROUP ${group})
        math(EXPR count "${count} + 1")
      endforeach()
      if(count GREATER 0)
        math(EXPR group "${group} + 1")
      endif()
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
    foreach(list IN LISTS lists)
      unset(${list})
    endforeach()
  endforeach()
endfunction()

# orv_library(<target> [DEPS <targets>...] [PRIVATE_DEPS <targets>...] [PCH <headers>... | NO_PCH])
# Builds the .cpp files of the current source folder into a static library. It reuses the shared
# precompiled header, unless PCH names headers for a header of its own (a library compiled with
# other options) or NO_PCH asks for none.
function(orv_library target)
  cmake_parse_arguments(ARG "NO_PCH" "" "DEPS;PRIVATE_DEPS;PCH" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    # A library whose first file has not come yet: an interface target keeps its users linking.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${ORV_INCLUDE_DIRS})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  set_property(GLOBAL APPEND PROPERTY ORV_LIBRARIES ${target})
  target_include_directories(${target} PUBLIC ${ORV_INCLUDE_DIRS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  # Each function in a section of its own, so the program's link can lay the functions its start
  # runs side by side (see app/CMakeLists.txt) instead of spread over the whole code.
  target_compile_options(${target} PRIVATE -ffunction-sections)
  if(ARG_PCH)
    orv_precompile(${target} OWN ${ARG_PCH})
  elseif(NOT ARG_NO_PCH)
    orv_precompile(${target} REUSE orv_pch)
  endif()
  orv_unity(${target})
endfunction()

# orv_test_options(<target>): what every test executable is compiled with on top of the project's
# options. Test code is not optimised (-O0 instead of -O2, in every type but Debug): it runs
# once per test run, and -O1 costs its GoogleTest-heavy code about a quarter more compile time,
# -O2 more again; the libraries under test keep the build type's optimisation, so the tests run
# the program's code. Nor does it carry line tables (-g0): a failing check names its file and
# line itself.
function(orv_test_options target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0 -g0>)
  if(ORV_UNITY)
    # In a batch the test files are included files, so GCC takes their fixtures in anonymous
    # namespaces for types of a header and warns of each test derived from one.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# orv_test_support(<target> SOURCES <files under tests/>... DEPS <targets>...)
# Test code that several test executables share (fixtures, the tests' display and input, the
# tests' CUPS server), compiled once in an object library instead of once in every executable that
# uses it. An executable that links the library gets all its objects, as if it had compiled the
# files itself. orv_test leaves the files named here out of the test folder they lie in, so an
# executable of that folder links the library instead.
function(orv_test_support target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/tests/)
  set_property(GLOBAL APPEND PROPERTY ORV_TEST_SUPPORT_SOURCES ${ARG_SOURCES})
  add_library(${target} OBJECT ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${ORV_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} GTest::gtest)
  orv_test_definitions(${target})
  orv_precompile(${target} REUSE orv_test_pch)
  orv_unity(${target} TEST)
  orv_test_options(${target})
endfunction()

# orv_test_definitions(<target>): the folders test code finds its sources, data and screenshot
# folder by.
function(orv_test_definitions target)
  target_compile_definitions(${target} PRIVATE ORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             ORV_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                             ORV_SCREEN_DIR="${CMAKE_BINARY_DIR}/screens")
endfunction()

# The files every test program links: each test's own user configuration folder, and the
# program's start (GoogleTest's, with a shard's report and environment kept to the shard).
set(ORV_TEST_PROGRAM_SOURCES ${CMAKE_SOURCE_DIR}/tests/PrivateUserConfig.cpp ${CMAKE_SOURCE_DIR}/tests/TestProgramMain.cpp)

# orv_add_test(<name> <executable> [SHARDS <n>] [ARGS <argument>...] [ENVIRONMENT <VAR=value>...])
# Registers a GoogleTest executable with ctest: as one test, or with SHARDS as n tests
# <name>.1of<n> ... <name>.<n>of<n>, each running every n-th of the executable's tests
# (GoogleTest's sharding). A long suite so runs on several cores at once, and none of its parts
# comes near ctest's time limit on a busy machine; ctest -R <name> still selects all of them.
function(orv_add_test name executable)
  cmake_parse_arguments(ARG "" "SHARDS" "ARGS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${executable} ${ARG_ARGS})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test ${name}.${number}of${ARG_SHARDS})
    add_test(NAME ${test} COMMAND ${executable} ${ARG_ARGS})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT
                         "${ARG_ENVIRONMENT};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# orv_test(<target> DIR <folder under tests/> DEPS <targets>... [SHARDS <n>] [ARGS <argument>...])
# One GoogleTest executable per library, registered with ctest as one test, or as n shards, each
# run with the arguments (a filter that leaves tests to an entry of their own, say).
function(orv_test target)
  cmake_parse_arguments(ARG "" "DIR;SHARDS" "DEPS;ARGS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  get_property(support GLOBAL PROPERTY ORV_TEST_SUPPORT_SOURCES)
  if(support)
    list(REMOVE_ITEM sources ${support})
  endif()
  if(NOT sources)
    return()
  endif()
  list(APPEND sources ${ORV_TEST_PROGRAM_SOURCES})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${ORV_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest)
  orv_test_definitions(${target})
  orv_precompile(${target} REUSE orv_test_pch)
  orv_unity(${target} TEST)
  orv_test_options(${target})
  orv_add_test(${target} ${target} SHARDS ${ARG_SHARDS} ARGS ${ARG_ARGS} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# orv_bench(<target> DIR <folder under bench/> DEPS <targets>...)
# Benchmarks stay out of the default build (which is what the tests need); the `benchmarks`
# target builds them all.
function(orv_bench target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # Each benchmark runs under the program's memory policy (bench/ProgramMemory.cpp).
  add_executable(${target} EXCLUDE_FROM_ALL ${sources} ${CMAKE_SOURCE_DIR}/bench/ProgramMemory.cpp)
  add_dependencies(benchmarks ${target})
  target_include_directories(${target} PRIVATE ${ORV_INCLUDE_DIRS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${target} PRIVATE ORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# orv_built_in_pictures(<library> <set> <file>): the library compiles the pictures of the
# set (report, gridprint), drawn from its picture tables into the file of the build folder by the
# picture drawer (tools/pictures) when the program is built. In the sanitizer builds the drawer
# runs without the leak check: the font library it loads keeps blocks to the end of the process.
function(orv_built_in_pictures library set file)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${file})
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                             $<TARGET_FILE:orvanta-pictures> ${set} ${output}
                     DEPENDS orvanta-pictures
                     COMMENT "Drawing the built-in pictures of ${library}")
  target_sources(${library} PRIVATE ${output})
  set_source_files_properties(${output} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
