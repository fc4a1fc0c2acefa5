# The page in headless Chromium (selenium and chromedriver) and in headless Firefox ESR
# (our own Marionette client), against the native editor on the headless backend. The
# page's build is scripts/build web (build/web of the source tree); without it, or
# without the browser, these tests are skipped.
set(TARNEK_WEB_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "The page's build (scripts/build web)")
# Debian's python3, which has Debian's selenium.
find_program(TARNEK_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TARNEK_SYSTEM_PYTHON)
  set(TARNEK_SYSTEM_PYTHON python3)
endif()
foreach(browser chromium firefox)
  foreach(area same_pixels files input ending tabs screen offline libc)
    set(name web_${area})
    if(browser STREQUAL firefox)
      set(name web_${area}_firefox)
    endif()
    add_test(NAME ${name}
      COMMAND ${TARNEK_SYSTEM_PYTHON} ${E2E_DIR}/web/${area}_test.py
              ${TARNEK_WEB_DIR} $<TARGET_FILE:tarnek> ${TARNEK_DATA_DIR} ${E2E_OUTPUT} ${browser})
    set_tests_properties(${name} PROPERTIES
      TIMEOUT 300 LABELS e2e SKIP_RETURN_CODE 77)
  endforeach()
endforeach()
