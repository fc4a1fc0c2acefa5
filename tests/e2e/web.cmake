# The page in headless Chromium, driven through selenium, against the native editor on
# the headless backend. The page's build is scripts/build web (build/web of the source
# tree); without it these tests are skipped.
set(TARNEK_WEB_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "The page's build (scripts/build web)")
# Debian's python3, which has Debian's selenium.
find_program(TARNEK_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TARNEK_SYSTEM_PYTHON)
  set(TARNEK_SYSTEM_PYTHON python3)
endif()
foreach(area same_pixels files input ending)
  add_test(NAME web_${area}
    COMMAND ${TARNEK_SYSTEM_PYTHON} ${E2E_DIR}/web/${area}_test.py
            ${TARNEK_WEB_DIR} $<TARGET_FILE:tarnek> ${TARNEK_DATA_DIR} ${E2E_OUTPUT})
  set_tests_properties(web_${area} PROPERTIES
    TIMEOUT 300 LABELS e2e SKIP_RETURN_CODE 77)
endforeach()

