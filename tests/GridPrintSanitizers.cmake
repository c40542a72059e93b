# The grid printer's page composition built once more with AddressSanitizer and
# UndefinedBehaviorSanitizer (cmake/Sanitizers.cmake: the library files compiled with the
# sanitizers, the test files as in every test executable) and run by its page tests: the cells and
# their figures fitted to narrow columns, the footer totals summed over the printed rows (up to and
# beyond what a total holds), multi-line titles, page macros and the virtual printer's recording of
# each page are checked for overflows and memory faults.
include(${CMAKE_SOURCE_DIR}/cmake/Sanitizers.cmake)
file(GLOB gridprint_page_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/gridprint/PrnDbggx*.cpp
     ${CMAKE_SOURCE_DIR}/gridprint/PrntsGx.cpp)
file(GLOB gridprint_page_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/gridprint/PrnDbggx*Test.cpp)
orv_sanitized_test(test_gridprint_asan SOURCES ${gridprint_page_sources} TESTS ${gridprint_page_tests}
                   LINK orv_gridprint orv_grid orv_db orv_gui orv_classes orv_rtl)
# The pages are drawn with fonts: fontconfig keeps its caches until the process ends.
set_property(TEST test_gridprint_asan APPEND PROPERTY ENVIRONMENT
             LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp)
