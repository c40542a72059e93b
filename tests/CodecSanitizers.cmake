# The byte-level code of the libraries built once more with AddressSanitizer and
# UndefinedBehaviorSanitizer and run by its tests (cmake/Sanitizers.cmake: the library files and the
# fuzz targets' bodies are compiled with the sanitizers, the test files as in every test
# executable), so that damaged files and odd texts are checked for memory faults:
# - the picture readers (GIF with colour reduction, PNG, the BMP reader of the bitmap, JPEG) and
#   their tests, the picture-class tests among them, and the bitmap's own rows (its resizes and the
#   room it keeps for growing); the bitmap's, BMP and JPEG readers' sanitized copies take the place
#   of the windowing library's own in this executable;
# - the code-page conversions and their tests;
# - the workbook reader and writer (the container and record scan, the cells the reading process
#   sends, the number formats) and their tests; the reading process itself stays the normal
#   build's helper program beside the executable;
# - every fuzz target's seed corpus, the targets' bodies over the libraries' code (the XML and ini
#   readers, the filter texts, the stored grid layouts and the report's variables and style
#   sheets from their libraries as built);
# - that the code page conversion's copy here stops the program at a write into a freed block or
#   past a block's end under the entries' allocator settings (tests/sanitized).
include(${CMAKE_SOURCE_DIR}/cmake/Sanitizers.cmake)
file(GLOB codec_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/controls/KxGIF*.cpp ${CMAKE_SOURCE_DIR}/controls/KxGraph*.cpp
     ${CMAKE_SOURCE_DIR}/report/vrpngimage*.cpp ${CMAKE_SOURCE_DIR}/platform/gui/Bitmap.cpp
     ${CMAKE_SOURCE_DIR}/platform/gui/Bitmap_Bmp.cpp
     ${CMAKE_SOURCE_DIR}/platform/gui/Jpeg.cpp ${CMAKE_SOURCE_DIR}/platform/rtl/CodePage.cpp
     ${CMAKE_SOURCE_DIR}/platform/office/*.cpp)
file(GLOB codec_tests CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/controls/KxGIF*Test.cpp ${CMAKE_SOURCE_DIR}/tests/controls/KxGraph*Test.cpp
     ${CMAKE_SOURCE_DIR}/tests/controls/GifPictureTest.cpp ${CMAKE_SOURCE_DIR}/tests/report/PngPictureTest.cpp
     ${CMAKE_SOURCE_DIR}/tests/report/vrpngimage*Test.cpp ${CMAKE_SOURCE_DIR}/tests/platform/gui/BitmapBmp*Test.cpp
     ${CMAKE_SOURCE_DIR}/tests/platform/gui/BitmapRoomTest.cpp
     ${CMAKE_SOURCE_DIR}/tests/platform/gui/JpegTest.cpp ${CMAKE_SOURCE_DIR}/tests/platform/rtl/CodePageTest.cpp
     ${CMAKE_SOURCE_DIR}/tests/platform/office/*Test.cpp ${CMAKE_SOURCE_DIR}/tests/sanitized/*Test.cpp)
# The fuzz targets' bodies and their seed corpus replay, compiled with the sanitizers.
file(GLOB fuzz_bodies CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/Fuzz*.cpp)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui)
orv_sanitized_test(test_codecs_asan SHARDS 2 SOURCES ${codec_sources} TESTS ${codec_tests} HARNESS ${fuzz_bodies}
                   LINK orv_report orv_grid orv_office orv_gui orv_classes orv_rtl ZLIB::ZLIB JPEG::JPEG Qt6::Gui
                        Qt6::Core ${CMAKE_DL_LIBS}
                   # The peak memory of the reading process started from a process the size
                   # the sanitizers make it.
                   SKIP WorkbookReaderTest.TheReadingProcessStaysWithinItsMemoryBound)
# The workbook files are compiled with the reading and writing libraries' headers, as in their library.
target_include_directories(test_codecs_asan_sanitized PRIVATE $<TARGET_PROPERTY:orv_office_code,INCLUDE_DIRECTORIES>)
# GCC at the sanitizers' -O1 (and -Og) warns that a local of the JPEG writer's row choice, inlined into its
# Compress, "might be clobbered" by libjpeg's error jump; nothing the jump goes on to read is. The
# warning is off for the sanitized copies (the library's own build, at -O2, still gives it for
# them all), not for Jpeg.cpp alone: a file with options of its own is compiled outside the batches.
target_compile_options(test_codecs_asan_sanitized PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-clobbered>)
