# The threaded test programs of the ThreadSanitizer tree (./test --tsan).
# They are the same test folders as in build/test, but built here on their
# own: without the windows (and without the program, which the normal test
# support waits for), so the sanitized tree stays small. A folder that needs
# neither windows nor the built program can join TICKERLY_TSAN_TEST_DIRS.
set(TICKERLY_TSAN_TEST_DIRS
    core/cycle core/net core/tasks core/charts core/boards core/overview core/detail
    core/screener core/quote core/settings core/search core/alerts marketsim)

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

set(tsan_tests ${CMAKE_SOURCE_DIR}/tests)
file(GLOB tsan_support_sources ${tsan_tests}/support/*.cpp ${tsan_tests}/support/*.h)
add_library(tickerly_tsan_support STATIC ${tsan_support_sources})
target_include_directories(tickerly_tsan_support PUBLIC ${tsan_tests})
target_compile_definitions(tickerly_tsan_support PUBLIC
    TICKERLY_FIXTURES_DIR="${tsan_tests}/fixtures"
    TICKERLY_BINARY="${CMAKE_BINARY_DIR}/no-program-in-the-tsan-tree")
target_link_libraries(tickerly_tsan_support PUBLIC tickerly_core tickerly_marketsim
                      GTest::gtest PkgConfig::HTTPLIB)

add_custom_target(tsan_tests)
foreach(rel ${TICKERLY_TSAN_TEST_DIRS})
    string(REPLACE "/" "_" name "test_${rel}")
    file(GLOB srcs ${tsan_tests}/${rel}/*.cpp ${tsan_tests}/${rel}/*.h)
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE tickerly_tsan_support GTest::gtest_main)
    add_dependencies(tsan_tests ${name})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
endforeach()
