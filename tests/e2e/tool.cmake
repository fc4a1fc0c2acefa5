# tarnek-tool end to end: the real tool, Tiled 1.8 with our extension, tmxrasterizer,
# and the headless editor loading what they wrote.
file(GLOB TOOL_E2E_SOURCES CONFIGURE_DEPENDS ${E2E_DIR}/tool/*.cpp)
add_executable(tool_e2e ${TOOL_E2E_SOURCES} ${E2E_DIR}/editor/session.cpp)
target_link_libraries(tool_e2e PRIVATE tarnek_toolcore GTest::gtest GTest::gtest_main)
target_compile_definitions(tool_e2e PRIVATE
  TARNEK_BINARY="$<TARGET_FILE:tarnek>" TARNEK_TOOL="$<TARGET_FILE:tarnek-tool>"
  TARNEK_DATA_DIR="${TARNEK_DATA_DIR}" TARNEK_TEST_OUTPUT="${E2E_OUTPUT}"
  TARNEK_EXTENSION="${CMAKE_SOURCE_DIR}/tiled/tarnek.js")
add_dependencies(tool_e2e tarnek tarnek-tool default_data)
gtest_discover_tests(tool_e2e DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS e2e)
