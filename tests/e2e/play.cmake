# tarnek-play end to end: the real player headless on maps made for the test, its screen
# compared with tarnek-tool render.
file(GLOB PLAY_E2E_SOURCES CONFIGURE_DEPENDS ${E2E_DIR}/play/*.cpp)
add_executable(play_e2e ${PLAY_E2E_SOURCES} ${E2E_DIR}/editor/session.cpp)
target_link_libraries(play_e2e PRIVATE tarnek_play tarnek_toolcore GTest::gtest GTest::gtest_main)
target_compile_definitions(play_e2e PRIVATE
  TARNEK_PLAY="$<TARGET_FILE:tarnek-play>" TARNEK_TOOL="$<TARGET_FILE:tarnek-tool>"
  TARNEK_DATA_DIR="${TARNEK_DATA_DIR}" TARNEK_BINARY="$<TARGET_FILE:tarnek>"
  TARNEK_TEST_OUTPUT="${E2E_OUTPUT}")
add_dependencies(play_e2e tarnek tarnek-play tarnek-tool default_data)
gtest_discover_tests(play_e2e DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS e2e)
