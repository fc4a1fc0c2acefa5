# The editor end to end: the real tarnek in a temporary folder with the default data,
# driven by headless scripts; and one run on the SDL backend under Xvfb.
file(GLOB EDITOR_E2E_SOURCES CONFIGURE_DEPENDS ${E2E_DIR}/editor/*.cpp)
add_executable(editor_e2e ${EDITOR_E2E_SOURCES})
target_link_libraries(editor_e2e PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(editor_e2e PRIVATE
  TARNEK_BINARY="$<TARGET_FILE:tarnek>" TARNEK_DATA_DIR="${TARNEK_DATA_DIR}"
  TARNEK_TEST_OUTPUT="${E2E_OUTPUT}")
add_dependencies(editor_e2e tarnek default_data)
gtest_discover_tests(editor_e2e DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS e2e)

add_test(NAME editor_sdl_xvfb
  COMMAND ${E2E_DIR}/editor/sdl_xvfb.sh $<TARGET_FILE:tarnek> ${TARNEK_DATA_DIR} ${E2E_OUTPUT})
set_tests_properties(editor_sdl_xvfb PROPERTIES TIMEOUT 120 LABELS e2e SKIP_RETURN_CODE 77)

# The same runs with every addition off: the original's behaviour, unchanged.
gtest_discover_tests(editor_e2e TEST_PREFIX "classic." DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 300 LABELS classic ENVIRONMENT "TARNEK_CLASSIC=1")
add_test(NAME classic.editor_sdl_xvfb
  COMMAND ${E2E_DIR}/editor/sdl_xvfb.sh $<TARGET_FILE:tarnek> ${TARNEK_DATA_DIR} ${E2E_OUTPUT}/classic)
set_tests_properties(classic.editor_sdl_xvfb PROPERTIES TIMEOUT 120 LABELS classic
  SKIP_RETURN_CODE 77 ENVIRONMENT "TARNEK_CLASSIC=1")

# cmake --install into a temporary prefix, and the installed editor started there.
add_test(NAME editor_install COMMAND ${E2E_DIR}/editor/install_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(editor_install PROPERTIES TIMEOUT 120 LABELS e2e)
