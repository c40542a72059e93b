# The data grid's footer totals built once more with AddressSanitizer and
# UndefinedBehaviorSanitizer (cmake/Sanitizers.cmake: the library files compiled with the
# sanitizers, the test files as in every test executable) and run by the footer tests: the sums,
# averages and counts kept as rows are read, changed and deleted (up to and beyond what a total
# holds), their texts on the footer and the grid's export of them are checked for overflows and
# memory faults.
include(${CMAKE_SOURCE_DIR}/cmake/Sanitizers.cmake)
set(grid_footer_sources ${CMAKE_SOURCE_DIR}/grid/DBSumLst.cpp ${CMAKE_SOURCE_DIR}/grid/FooterFigures.cpp
    ${CMAKE_SOURCE_DIR}/grid/DBGridGxFooters.cpp ${CMAKE_SOURCE_DIR}/grid/DBGridGxImpExpExport.cpp)
file(GLOB grid_footer_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/grid/DBSumLstTest.cpp
     ${CMAKE_SOURCE_DIR}/tests/grid/DBGridGxFooter*Test.cpp)
orv_sanitized_test(test_grid_footers_asan SOURCES ${grid_footer_sources} TESTS ${grid_footer_tests}
                   LINK orv_grid orv_db orv_gui orv_classes orv_rtl)
# The grids are drawn with fonts: fontconfig keeps its caches until the process ends.
set_property(TEST test_grid_footers_asan APPEND PROPERTY ENVIRONMENT
             LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp)
