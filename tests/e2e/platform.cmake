# The platform layer end to end: a small program on the real start-up path (backend from
# the environment), driven by headless scripts.
add_executable(platform_probe ${E2E_DIR}/platform/probe.cpp)
target_link_libraries(platform_probe PRIVATE tarnek_start)
add_executable(platform_e2e ${E2E_DIR}/platform/probe_test.cpp)
target_link_libraries(platform_e2e PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(platform_e2e PRIVATE
  PROBE_BINARY="$<TARGET_FILE:platform_probe>" TARNEK_TEST_OUTPUT="${E2E_OUTPUT}")
add_dependencies(platform_e2e platform_probe)
gtest_discover_tests(platform_e2e DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS e2e)
