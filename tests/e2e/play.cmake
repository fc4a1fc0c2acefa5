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

# The player in the page (?play=MAP) in headless Chromium against the native player; skipped
# without a page build (scripts/build web).
find_program(TARNEK_PLAY_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TARNEK_PLAY_PYTHON)
  set(TARNEK_PLAY_PYTHON python3)
endif()
add_test(NAME web_play
  COMMAND ${TARNEK_PLAY_PYTHON} ${E2E_DIR}/play/page_test.py ${CMAKE_SOURCE_DIR}/build/web
          $<TARGET_FILE:tarnek-play> ${TARNEK_DATA_DIR} ${E2E_OUTPUT} $<TARGET_FILE:tarnek>)
set_tests_properties(web_play PROPERTIES TIMEOUT 300 LABELS e2e SKIP_RETURN_CODE 77)
