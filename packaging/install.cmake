# cmake --install of TOVLIB for other people's programs: the headers as <tovlib/NAME.h>
# (lib/'s, the machine's program-facing ones as <tovlib/machine/NAME.h>, and
# <tovlib/start.h>), the static libraries, a CMake package (TOVLIB::tovlib, TOVLIB::start)
# and tovlib.pc.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The installed headers are lib/'s with their includes spelt for the installed tree.
set(TOVLIB_HEADER_DIR ${CMAKE_BINARY_DIR}/include/tovlib)
function(tovlib_header source destination)
  file(READ ${CMAKE_SOURCE_DIR}/${source} text)
  string(REGEX REPLACE "#include \"lib/([a-z_]+\\.h)\"" "#include <tovlib/\\1>" text "${text}")
  string(REGEX REPLACE "#include \"platform/machine/([a-z_]+\\.h)\"" "#include <tovlib/machine/\\1>"
         text "${text}")
  file(CONFIGURE OUTPUT ${TOVLIB_HEADER_DIR}/${destination} CONTENT "${text}" @ONLY)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_SOURCE_DIR}/${source})
endfunction()
file(GLOB TOVLIB_HEADERS RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/lib/*.h)
foreach(header ${TOVLIB_HEADERS})
  get_filename_component(name ${header} NAME)
  tovlib_header(${header} ${name})
endforeach()
foreach(name bios ports interrupts console hostfile exit regs)
  tovlib_header(platform/machine/${name}.h machine/${name}.h)
endforeach()
tovlib_header(platform/start.h start.h)
install(DIRECTORY ${TOVLIB_HEADER_DIR} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT tovlib-dev)

# The library, the machine and the backends PlatformStart picks from.
set(TOVLIB_LIBRARIES tovlib tarnek_machine tarnek_hostfs tarnek_script tarnek_headless tarnek_present
                     tarnek_sdl tarnek_start)
set_target_properties(tarnek_start PROPERTIES EXPORT_NAME start)
target_include_directories(tovlib INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS ${TOVLIB_LIBRARIES} EXPORT TOVLIBTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tovlib-dev)
set(TOVLIB_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TOVLIB)
install(EXPORT TOVLIBTargets NAMESPACE TOVLIB:: DESTINATION ${TOVLIB_CMAKE_DIR}
        COMPONENT tovlib-dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TOVLIBConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/TOVLIBConfig.cmake INSTALL_DESTINATION ${TOVLIB_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/TOVLIBConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/TOVLIBConfig.cmake ${CMAKE_BINARY_DIR}/TOVLIBConfigVersion.cmake
        DESTINATION ${TOVLIB_CMAKE_DIR} COMPONENT tovlib-dev)
# tovlib.pc finds the prefix from where it lies, so an installed tree may be moved.
file(RELATIVE_PATH TOVLIB_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tovlib.pc.in ${CMAKE_BINARY_DIR}/tovlib.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tovlib.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT tovlib-dev)
