# The Debian package (`make deb`): CPack's DEB generator over the install rules. Depends are
# computed by dpkg-shlibdeps from the programs; the course's SDL library is left out of that
# computation, since it is loaded only for the window and for sound: ALSA's library (which the
# speaker loads itself), SDL2 and the window's font are Recommends.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zeft)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "zeft developers <zeft@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first course on the PC and DOS, in Russian")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "An interactive course for a newcomer to the IBM PC under DOS: the keyboard,
the line-editing keys of the DOS command line, the special keys, the first
DOS commands, and files, directories and drives, practised at a simulated
DOS 3.30 prompt over a practice diskette. It runs in an 80x25 terminal or in
a window of its own with the VGA font, in colour or monochrome, with the PC's
beeps and tunes. Each user keeps a learner folder of their own.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2, libsdl2-2.0-0, console-cyrillic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)

# The launcher is linked statically on purpose (README.md: every hand-over starts it). The
# override goes into the package only: `make install` leaves it out.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides RENAME zeft
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT deb_lintian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
                                 "${CMAKE_BINARY_DIR};${PROJECT_NAME};deb_lintian;/")

# Depends are computed when cpack runs, from the programs as built.
set(deb_depends_programs)
foreach(target ${ZEFT_PART1_PROGRAM} ${ZEFT_PART2_PROGRAM} zeft zeft-course zeft-keys-installed)
  if(TARGET ${target})
    list(APPEND deb_depends_programs "$<TARGET_FILE:${target}>")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/deb_depends.cmake.in ${CMAKE_BINARY_DIR}/packaging/deb_depends.cmake.gen
               @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/packaging/deb_depends.cmake
     INPUT ${CMAKE_BINARY_DIR}/packaging/deb_depends.cmake.gen)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/deb_depends.cmake)

# What the package and `make install` need built: the course and the commands with their pages.
add_custom_target(installed_files DEPENDS course zeft zeft-course zeft-keys-installed zeft_docs)

include(CPack)
