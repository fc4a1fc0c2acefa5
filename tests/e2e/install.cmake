# TOVLIB installed into a prefix of the test's own and examples/hello built against it.
add_executable(install_e2e ${E2E_DIR}/install/hello_test.cpp ${E2E_DIR}/install/package_test.cpp)
target_link_libraries(install_e2e PRIVATE GTest::gtest GTest::gtest_main)
set(EXAMPLE_FLAGS "")
if(TARNEK_SANITIZE)
  set(EXAMPLE_FLAGS "-fsanitize=address,undefined")
endif()
# The installed libraries of a coverage build call the coverage runtime.
if(TARNEK_COVERAGE)
  set(EXAMPLE_FLAGS "${EXAMPLE_FLAGS} --coverage")
endif()
target_compile_definitions(install_e2e PRIVATE
  TARNEK_BUILD_DIR="${CMAKE_BINARY_DIR}" TARNEK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  CXX_COMPILER="${CMAKE_CXX_COMPILER}" EXAMPLE_FLAGS="${EXAMPLE_FLAGS}"
  INSTALL_LIBDIR="${CMAKE_INSTALL_LIBDIR}" TARNEK_VERSION="${PROJECT_VERSION}")
# Everything installed must be built first.
add_dependencies(install_e2e tarnek tovview tarnek-play tarnek-tool tarnek_start default_data man_pages)
gtest_discover_tests(install_e2e DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 LABELS e2e)
