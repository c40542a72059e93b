# The exports and the page rebuild in a checking build (ORV_CHECKING: every shortcut that is taken
# also works out its plain road's result and stops where the two differ, report/vrShortcuts.h),
# with AddressSanitizer and UndefinedBehaviorSanitizer: the export library's sources, the text
# object's, the page rebuild's and the export run's of the report library, with the export tests
# and the page rebuild's and text object's tests, in one executable. The report library's copies of
# those files stay objects of their own (outside its unity batches), so the checked copies here
# take their place without taking other files along.
set(checked_report_sources
    ${CMAKE_SOURCE_DIR}/report/vrClassMemo.cpp ${CMAKE_SOURCE_DIR}/report/vrClassMemoFormat.cpp
    ${CMAKE_SOURCE_DIR}/report/vrClassMemoFigure.cpp
    ${CMAKE_SOURCE_DIR}/report/vrPreviewPages.cpp ${CMAKE_SOURCE_DIR}/report/vrPreviewPagesExport.cpp
    ${CMAKE_SOURCE_DIR}/report/vrShortcuts.cpp)
set_source_files_properties(${checked_report_sources} DIRECTORY ${CMAKE_SOURCE_DIR}/report
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
file(GLOB checked_export_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/report/export/*.cpp)
file(GLOB checked_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/report/export/*.cpp)
list(APPEND checked_tests
     ${CMAKE_SOURCE_DIR}/tests/report/vrPreviewPagesRebuildTest.cpp ${CMAKE_SOURCE_DIR}/tests/report/vrClassMemoTest.cpp
     ${CMAKE_SOURCE_DIR}/tests/report/vrEngineFixture.cpp ${CMAKE_SOURCE_DIR}/tests/report/vrClassTestObjects.cpp
     ${CMAKE_SOURCE_DIR}/tests/report/vrPrintTools.cpp ${CMAKE_SOURCE_DIR}/tests/platform/gui/CupsTestServer.cpp
     ${CMAKE_SOURCE_DIR}/tests/PrivateUserConfig.cpp)
find_package(Qt6 REQUIRED COMPONENTS Core Gui)
set(checking_sanitize -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_executable(test_export_checking ${checked_report_sources} ${checked_export_sources} ${checked_tests})
target_include_directories(test_export_checking PRIVATE ${ORV_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/tests
                           ${CMAKE_SOURCE_DIR}/tests/report)
target_compile_definitions(test_export_checking PRIVATE ORV_CHECKING ORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                           ORV_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data" ORV_SCREEN_DIR="${CMAKE_BINARY_DIR}/screens")
orv_test_options(test_export_checking)
# GCC 12 at -O1 under the sanitizers warns of std::function members "maybe uninitialized" inside
# std::regex (the tests' own use of it); nothing is: the warning is off for this target alone.
target_compile_options(test_export_checking PRIVATE ${checking_sanitize} -O1
                       $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
orv_unity(test_export_checking)
target_link_options(test_export_checking PRIVATE ${checking_sanitize})
target_link_libraries(test_export_checking PRIVATE orv_report Cups::Cups Qt6::Gui Qt6::Core GTest::gtest GTest::gtest_main)
add_test(NAME test_export_checking COMMAND test_export_checking)
set_tests_properties(test_export_checking PROPERTIES ENVIRONMENT
                     "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
