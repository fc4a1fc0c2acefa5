# The SDL backend's real window under Xvfb: picture, input, script replay and closing.
find_package(X11 REQUIRED)

add_executable(sdl_pattern ${E2E_DIR}/sdl/sdl_pattern.cpp)
target_link_libraries(sdl_pattern PRIVATE tarnek_start)
add_executable(sdl_timing ${E2E_DIR}/sdl/sdl_timing.cpp)
target_link_libraries(sdl_timing PRIVATE tarnek_start)
add_executable(sdl_shot_check ${E2E_DIR}/sdl/sdl_shot_check.cpp)
add_executable(sdl_close_window ${E2E_DIR}/sdl/sdl_close_window.cpp)
target_link_libraries(sdl_close_window PRIVATE X11::X11)

# The X, D-Bus and GL libraries that SDL loads leave allocations behind at exit, some in
# modules already unloaded (which no suppression can name): no leak check for these.
set(SDL_E2E_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0")
add_test(NAME sdl_window_xvfb
  COMMAND ${E2E_DIR}/sdl/run-window-test window $<TARGET_FILE:sdl_pattern>
          $<TARGET_FILE:sdl_shot_check> $<TARGET_FILE:sdl_close_window> ${E2E_OUTPUT})
add_test(NAME sdl_script_xvfb
  COMMAND ${E2E_DIR}/sdl/run-window-test script $<TARGET_FILE:sdl_pattern> ${E2E_OUTPUT})
add_test(NAME sdl_no_display
  COMMAND ${E2E_DIR}/sdl/run-window-test nodisplay $<TARGET_FILE:sdl_pattern> ${E2E_OUTPUT})
add_test(NAME sdl_lean_xvfb
  COMMAND ${E2E_DIR}/sdl/run-window-test lean $<TARGET_FILE:sdl_pattern> ${E2E_OUTPUT})
add_test(NAME sdl_timing_xvfb
  COMMAND ${E2E_DIR}/sdl/run-window-test timing $<TARGET_FILE:sdl_timing> ${E2E_OUTPUT})
# Timed on the host's clock: alone, so the other tests' load does not hold its threads back.
set_tests_properties(sdl_timing_xvfb PROPERTIES RUN_SERIAL TRUE)
set_tests_properties(sdl_window_xvfb sdl_script_xvfb sdl_no_display sdl_lean_xvfb sdl_timing_xvfb
  PROPERTIES
  TIMEOUT 120 LABELS e2e SKIP_RETURN_CODE 77 ENVIRONMENT "${SDL_E2E_ENVIRONMENT}")
# The same window through a renderer and its texture, the way a machine with a graphics
# card draws it (without one, the window's framebuffer is drawn straight).
add_test(NAME sdl_window_renderer_xvfb
  COMMAND ${E2E_DIR}/sdl/run-window-test window $<TARGET_FILE:sdl_pattern>
          $<TARGET_FILE:sdl_shot_check> $<TARGET_FILE:sdl_close_window> ${E2E_OUTPUT}/renderer)
set_tests_properties(sdl_window_renderer_xvfb PROPERTIES
  TIMEOUT 120 LABELS e2e SKIP_RETURN_CODE 77
  ENVIRONMENT "${SDL_E2E_ENVIRONMENT};SDL_RENDER_DRIVER=software")

# The editor's additions in the window: quick clicks, host keys, autosave, backups.
add_test(NAME editor_sdl_additions
  COMMAND ${E2E_DIR}/editor/sdl_additions.sh $<TARGET_FILE:tarnek> ${TARNEK_DATA_DIR}
          $<TARGET_FILE:sdl_close_window>)
set_tests_properties(editor_sdl_additions PROPERTIES
  TIMEOUT 300 LABELS e2e SKIP_RETURN_CODE 77 ENVIRONMENT "${SDL_E2E_ENVIRONMENT}")
