# The page's build: the emulated machine (without libpng: raw shots only), the script,
# and the browser backend, which yields to the browser through Asyncify.
file(GLOB MACHINE_SOURCES CONFIGURE_DEPENDS machine/*.cpp)
add_library(tarnek_machine STATIC ${MACHINE_SOURCES})
target_compile_definitions(tarnek_machine PRIVATE TARNEK_NO_PNG)

file(GLOB SCRIPT_SOURCES CONFIGURE_DEPENDS script/*.cpp)
add_library(tarnek_script STATIC ${SCRIPT_SOURCES})
target_link_libraries(tarnek_script PUBLIC tarnek_machine)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS web/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX "/libc_check\\.cpp$")
add_library(tarnek_web STATIC ${WEB_SOURCES})
target_link_libraries(tarnek_web PUBLIC tarnek_script)
target_link_options(tarnek_web INTERFACE
  -sENVIRONMENT=web -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  # The C library's formatted output calls its stream's writer through a pointer, so
  # Asyncify would make every snprintf ready to unwind; it never sleeps (its writes are
  # the runtime's synchronous ones). 5-10 % of an editor pass in the browser.
  "-sASYNCIFY_REMOVE=['printf_core','__vfprintf_internal','snprintf','fiprintf','out','pad','fmt_fp','pop_arg','__fwritex','fwrite','fflush','__stdio_write','sn_write','__towrite']"
  -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  "-sEXPORTED_FUNCTIONS=['_main','_tarnek_video_memory','_tarnek_dac','_tarnek_keep_work','_tarnek_host_play']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','ccall']")

# PlatformStart for the programs of the page: always the page's backend.
add_library(tarnek_start STATIC start_web.cpp settings.cpp)
target_link_libraries(tarnek_start PUBLIC tarnek_web)

# The page's own memcmp and snprintf checked against the runtime's in the browser (a page
# test runs web_libc_check.js).
add_executable(web_libc_check web/libc_check.cpp web/memcmp.cpp web/snprintf.cpp)
target_link_options(web_libc_check PRIVATE -sENVIRONMENT=web)
