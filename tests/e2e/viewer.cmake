# The picture viewer end to end: the real tovview on generated BMP and PCX pictures,
# driven by headless scripts.
file(GLOB VIEWER_E2E_SOURCES CONFIGURE_DEPENDS ${E2E_DIR}/viewer/*.cpp)
add_executable(viewer_e2e ${VIEWER_E2E_SOURCES})
target_link_libraries(viewer_e2e PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(viewer_e2e PRIVATE TOVVIEW_BINARY="$<TARGET_FILE:tovview>")
add_dependencies(viewer_e2e tovview)
gtest_discover_tests(viewer_e2e DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS e2e)
