# The server's statements in a checking build (ORV_CHECKING): a query asked for its columns runs at
# once and its first Step takes the rows (platform/db/PgStatement.cpp); here it is also described
# as the plain road describes it, and the statement stops where the two give other columns. The
# translation's arithmetic and money passes (platform/db/JetSqlArithmetic.cpp, JetSqlMoney.cpp)
# run their plain roads beside them on every statement of up to 1,000 tokens (a plain road takes the
# cube of a run's length) and stop where the tokens differ; a run of amounts or of whole numbers the
# server adds at once has its exact road beside it in the statement (JetSqlServerRuns.cpp), which
# stops the statement where the two give other sums; and the file's orv_addrun takes the steps of a run one by one
# beside its stretches of amounts (platform/db/JetFunctionsArithmetic.cpp) and stops where the two
# differ. A translation an engine kept is made again beside it whenever it is found
# (platform/db/JetTranslationCache.cpp), and a difference stops the statement; the lists of words
# the translation looks up at once are looked through word by word beside it (JetSqlWords.cpp);
# the statement that reads a table's rowid too is its tokens joined again beside the text it is
# made of (platform/db/JetSql.cpp); a batch's values found the same as read by kind and value are
# compared the plain way beside it (platform/db/ADODataSetSame.cpp).
# The checked copies take the place of the database library's files, which the library batches only
# among themselves (orv_unity_set_apart), so that no other file comes along with them.
# It runs the database tests that open queries on the server: the server's instances of the tests
# run on both engines and the server's own (orv_test_db_engine_cases, which test_db links too), and
# the file's instances of the tests of long runs.
set(checked_db_sources ${CMAKE_SOURCE_DIR}/platform/db/PgStatement.cpp ${CMAKE_SOURCE_DIR}/platform/db/JetSql.cpp
                       ${CMAKE_SOURCE_DIR}/platform/db/JetSqlArithmetic.cpp
                       ${CMAKE_SOURCE_DIR}/platform/db/JetSqlMoney.cpp ${CMAKE_SOURCE_DIR}/platform/db/JetSqlServerRuns.cpp
                       ${CMAKE_SOURCE_DIR}/platform/db/JetFunctionsArithmetic.cpp
                       ${CMAKE_SOURCE_DIR}/platform/db/JetTranslationCache.cpp ${CMAKE_SOURCE_DIR}/platform/db/JetSqlWords.cpp
                       ${CMAKE_SOURCE_DIR}/platform/db/ADODataSetSame.cpp)
orv_unity_set_apart(test_db_checking ${checked_db_sources})
# The library file is compiled as the library compiles it (its private include folders, the
# build type's optimisation), and with AddressSanitizer and UndefinedBehaviorSanitizer, as it
# reads the server's texts and bytes; the test program's own files as in every test executable.
include(${CMAKE_SOURCE_DIR}/cmake/Sanitizers.cmake)
add_library(test_db_checking_statements OBJECT ${checked_db_sources})
target_include_directories(test_db_checking_statements PRIVATE $<TARGET_PROPERTY:orv_db,INCLUDE_DIRECTORIES>)
target_link_libraries(test_db_checking_statements PRIVATE orv_db)
target_compile_definitions(test_db_checking_statements PRIVATE ORV_CHECKING)
target_compile_options(test_db_checking_statements PRIVATE ${ORV_SANITIZE_OPTIONS})
orv_unity(test_db_checking_statements)
add_executable(test_db_checking $<TARGET_OBJECTS:test_db_checking_statements> ${ORV_TEST_PROGRAM_SOURCES}
               ${ORV_SANITIZED_PROCESS_SOURCES})
target_include_directories(test_db_checking PRIVATE ${ORV_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/tests)
orv_test_definitions(test_db_checking)
target_link_libraries(test_db_checking PRIVATE orv_test_db_engine_cases orv_test_pg orv_db GTest::gtest)
target_link_options(test_db_checking PRIVATE ${ORV_SANITIZE_OPTIONS})
orv_test_options(test_db_checking)
orv_unity(test_db_checking TEST)
# The file's instances of the shared tests and the file's own tests linked with them do not reach
# the server's statements: only the server's run, the file's long runs, and the file's function
# cases and runs of + and - (the file's functions, JetFunctionsArithmetic.cpp, compiled with the
# sanitizers). The count of a statement's round trips is not the checking build's: it describes a
# query run ahead besides. In two shards: on a busy machine of two cores the whole ran for minutes, ending the run alone.
orv_add_test(test_db_checking test_db_checking SHARDS 2 ARGS --gtest_filter=*/Server:ServerEngine.*:*ALongRun*/File:*LongRunTest*/File:*JetFunctionCasesTest*/File:AddRunFunctionTest.*:-ServerEngine.ATextIsPreparedUnderANameOnlyWhenSentAgain
             ENVIRONMENT ${ORV_SANITIZER_ENVIRONMENT}
                         LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp)
