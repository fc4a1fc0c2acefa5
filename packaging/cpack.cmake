# cpack -G DEB: tarnek_VERSION_ARCH.deb with the programs, the data, the Tiled extension,
# the desktop entry, the MIME types of .MAP and .TIL, the icon and the man pages; and
# libtovlib-dev_VERSION_ARCH.deb with the library's headers, static libraries and packages.
include(GNUInstallDirs)

# Man pages compressed, as Debian keeps them.
set(TARNEK_MAN_PAGES tarnek tarnek-tool tarnek-play tovview)
set(man_outputs "")
foreach(page ${TARNEK_MAN_PAGES})
  set(out ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/man/${page}.1 > ${out}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/man/${page}.1 VERBATIM)
  list(APPEND man_outputs ${out})
endforeach()
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${changelog}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog VERBATIM)
add_custom_target(man_pages ALL DEPENDS ${man_outputs} ${changelog})
install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tarnek-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME tarnek.xml)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tarnek.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libtovlib-dev
        COMPONENT tovlib-dev)

set(CPACK_PACKAGE_NAME tarnek)
set(CPACK_PACKAGE_VENDOR "TARNEK10 developers")
# The maintainer's address is the packager's to give (-DTARNEK_MAINTAINER=...).
set(TARNEK_MAINTAINER "TARNEK10 developers <tarnek@localhost>" CACHE STRING "Debian maintainer")
set(CPACK_PACKAGE_CONTACT "${TARNEK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile map editor with a map walker, map tool and Tiled extension")
set(CPACK_COMPONENT_UNSPECIFIED_DESCRIPTION "TARNEK10 edits tile maps of up to 150x150 cells with two
layers on a 640x480 screen in 256 colours. tarnek-play walks a map as a game
shows it, tarnek-tool turns maps and tile groups into PNG and Tiled files and
back, and an extension lets Tiled open and save them; tovview shows PCX and BMP
pictures.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified tovlib-dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME tarnek)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_SUGGESTS "tiled")
set(CPACK_DEBIAN_TOVLIB-DEV_PACKAGE_NAME libtovlib-dev)
set(CPACK_DEBIAN_TOVLIB-DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOVLIB-DEV_PACKAGE_DEPENDS "libsdl2-dev, libpng-dev")
set(CPACK_COMPONENT_TOVLIB-DEV_DESCRIPTION "TOVLIB, the graphics and input library under TARNEK10:
640x480 256-colour drawing, Latin and Hangul text, PCX and BMP pictures, fades,
colour tables, mouse, keyboard handler and timer on an emulated PC, in a window
or headless with an input script. Headers, static libraries, a CMake package
and a pkg-config file.")
set(CPACK_COMPONENT_TOVLIB-DEV_DISPLAY_NAME "TOVLIB development files")
include(CPack)
