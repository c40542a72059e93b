# The report engine, the exports and the page rebuild in a checking build (ORV_CHECKING: every
# shortcut that is taken also works out its plain road's result and stops where the two differ,
# report/vrShortcuts.h), with AddressSanitizer and UndefinedBehaviorSanitizer: the export library's
# sources and the report library's sources that build pages (the engine and its bands, the views'
# and text objects' layout, the text drawing and markup, the prepared pages and their packed store,
# the page rebuild and the export run), with the engine's tests, the export tests and the page
# rebuild's and text object's tests, in one executable. The report library batches its copies of
# those files only among themselves (orv_unity_set_apart), so the checked copies here take their
# place without taking other files along.
set(checked_report_sources
    ${CMAKE_SOURCE_DIR}/report/vrClassMemo.cpp ${CMAKE_SOURCE_DIR}/report/vrClassMemoFormat.cpp
    ${CMAKE_SOURCE_DIR}/report/vrClassMemoFigure.cpp
    ${CMAKE_SOURCE_DIR}/report/vrPreviewPages.cpp ${CMAKE_SOURCE_DIR}/report/vrPreviewPagesExport.cpp
    ${CMAKE_SOURCE_DIR}/report/vrShortcuts.cpp)
# The engine and the rest of what builds a page.
list(APPEND checked_report_sources
     ${CMAKE_SOURCE_DIR}/report/vrEngine.cpp ${CMAKE_SOURCE_DIR}/report/vrEngineBands.cpp
     ${CMAKE_SOURCE_DIR}/report/vrEngineData.cpp ${CMAKE_SOURCE_DIR}/report/vrEngineVertical.cpp
     ${CMAKE_SOURCE_DIR}/report/vrClassBand.cpp ${CMAKE_SOURCE_DIR}/report/vrClassView.cpp
     ${CMAKE_SOURCE_DIR}/report/vrDrawText.cpp ${CMAKE_SOURCE_DIR}/report/vrDrawTextDraw.cpp
     ${CMAKE_SOURCE_DIR}/report/vrDrawTextHyphen.cpp ${CMAKE_SOURCE_DIR}/report/vrDrawTextSplit.cpp
     ${CMAKE_SOURCE_DIR}/report/vrHTMLTags.cpp ${CMAKE_SOURCE_DIR}/report/vrHTMLTagsExpand.cpp
     ${CMAKE_SOURCE_DIR}/report/vrHTMLTagsMeasure.cpp ${CMAKE_SOURCE_DIR}/report/vrPreviewPagesDictionary.cpp
     ${CMAKE_SOURCE_DIR}/report/vrPreviewPagesPaint.cpp ${CMAKE_SOURCE_DIR}/report/vrXMLItem.cpp)
orv_unity_set_apart(test_export_checking ${checked_report_sources})
file(GLOB checked_export_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/report/export/*.cpp)
# The engine's tests and the export, page rebuild and text object tests whose compile the checking
# build does not change, the fixtures and the tests' CUPS server come from the test support
# libraries every test executable links (tests/CMakeLists.txt); the other export tests are compiled
# here as a checking build.
file(GLOB checked_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/report/export/*.cpp)
get_property(shared_tests GLOBAL PROPERTY ORV_TEST_SUPPORT_SOURCES)
list(REMOVE_ITEM checked_tests ${shared_tests})
list(APPEND checked_tests ${ORV_TEST_PROGRAM_SOURCES})
find_package(Qt6 REQUIRED COMPONENTS Core Gui)
# The library files are compiled with the sanitizers in an object library of their own, whose
# objects come first in the link; the tests without them, as in every test executable (see
# orv_sanitized_test in cmake/Sanitizers.cmake: instrumenting the GoogleTest-heavy test code triples
# its compile time and checks only the tests' own code). Both are compiled as a checking build.
include(${CMAKE_SOURCE_DIR}/cmake/Sanitizers.cmake)
add_library(test_export_checking_sanitized OBJECT ${checked_report_sources} ${checked_export_sources})
add_executable(test_export_checking $<TARGET_OBJECTS:test_export_checking_sanitized> ${checked_tests}
               ${ORV_SANITIZED_PROCESS_SOURCES})
foreach(part test_export_checking_sanitized test_export_checking)
  target_include_directories(${part} PRIVATE ${ORV_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/report)
  target_compile_definitions(${part} PRIVATE ORV_CHECKING ORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             ORV_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data" ORV_SCREEN_DIR="${CMAKE_BINARY_DIR}/screens")
  target_link_libraries(${part} PRIVATE orv_report Cups::Cups Qt6::Gui Qt6::Core GTest::gtest)
  orv_test_options(${part})
  orv_unity(${part})
endforeach()
# At -Og with line tables, as orv_sanitized_test compiles its library files (cmake/Sanitizers.cmake).
target_compile_options(test_export_checking_sanitized PRIVATE ${ORV_SANITIZE_OPTIONS} -Og -g1)
# The test files run in a sanitized process all the same (tests/PeakMemory.h).
target_compile_definitions(test_export_checking PRIVATE ORV_SANITIZED_PROCESS)
target_link_options(test_export_checking PRIVATE ${ORV_SANITIZE_OPTIONS})
target_link_libraries(test_export_checking PRIVATE orv_test_export_cases orv_test_export_fixture
                      orv_test_report_cases orv_test_engine_cases orv_test_report_engine orv_test_print_tools orv_test_cups
                      orv_test_await)
# The read-back tests hand the written files to outside readers (LibreOffice, unrtf, an HTML and
# a picture reader) and check what those read; the files here are the same bytes as in
# test_report_export (every shortcut's result is checked against its plain road's), which runs
# them, so the checking build leaves them out instead of starting the same readers again on the
# same files (some 50 of its 130 CPU seconds). Their exports still run here in the other tests.
# So do the RTF documents whose pages LibreOffice counts and whose pages' headers and footers it
# lays out, the shipped layouts' among them (the document's header and footer modes and the
# sections' set-up are exported in the other RTF tests here).
# The longest suite: run as four shards.
orv_add_test(test_export_checking test_export_checking SHARDS 4
             ARGS --gtest_filter=-vrRTFExport.ReadBackByLibreOfficeAndUnrtf:vrRTFExport.OpensInAWordProcessorWithAsManyPagesAsTheReport:vrRTFExport.AHeaderAndFooterOfTheDocumentKeepTheReportsPages:vrRTFExport.EachPageShowsItsOwnHeaderAndFooter:vrRTFExport.APageFilledToItsFooterIsOnePageInAWordProcessor:vrRTFExport.RowsInColumnsReadBackInAWordProcessor:RtfShippedLayouts.*:vrExportReadBack.*
             ENVIRONMENT QT_QPA_PLATFORM=offscreen ${ORV_SANITIZER_ENVIRONMENT}
                         LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp)
