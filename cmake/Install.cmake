# Where an installed Dostava lives. The program reads no command line and needs its register
# folder as the working directory, so it is kept out of PATH; the launcher dostava on PATH starts
# it, and the tools sit beside the launcher.
include(GNUInstallDirs)

set(DOSTAVA_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/dostava)
set(DOSTAVA_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/dostava)
set(DOSTAVA_MAINTAINER "Dostava developers <dostava@posta.invalid>" CACHE STRING
    "Name and mail address of the package's maintainer")

install(TARGETS Dostava RUNTIME DESTINATION ${DOSTAVA_PROGRAM_DIR})
install(TARGETS dolvek-init dolvek-import dolvek-backup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The launcher finds the program relative to itself, so the tree can be installed anywhere.
file(RELATIVE_PATH DOSTAVA_BIN_TO_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/dostava/Dostava)
set(DOSTAVA_FULL_BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(configured ${CMAKE_BINARY_DIR}/packaging)
configure_file(${packaging}/dostava.in ${configured}/dostava @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
install(PROGRAMS ${configured}/dostava DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop's menu entry, icon and software-centre description.
install(FILES ${packaging}/rs.dostava.Dostava.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
configure_file(${packaging}/rs.dostava.Dostava.metainfo.xml
               ${configured}/rs.dostava.Dostava.metainfo.xml @ONLY)
install(FILES ${configured}/rs.dostava.Dostava.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${packaging}/dostava.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${packaging}/icons/dostava-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
          RENAME dostava.png)
endforeach()

# The daily backup, a systemd user timer each operator turns on.
configure_file(${packaging}/systemd/dolvek-backup.service ${configured}/dolvek-backup.service @ONLY)
install(FILES ${configured}/dolvek-backup.service ${packaging}/systemd/dolvek-backup.timer
        DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/user)

# Manual pages and the package's changelog, compressed reproducibly (no name, no time stamp).
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(page dostava dolvek-init dolvek-import dolvek-backup)
  configure_file(${packaging}/man/${page}.1 ${configured}/man/${page}.1 @ONLY)
  list(APPEND compressed ${configured}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${configured}/man/${page}.1.gz
                     COMMAND ${GZIP} -9nf -k ${configured}/man/${page}.1
                     DEPENDS ${configured}/man/${page}.1)
  install(FILES ${configured}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(${packaging}/changelog ${configured}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${configured}/changelog.Debian.gz
                   COMMAND ${GZIP} -9nf -k ${configured}/changelog.Debian
                   DEPENDS ${configured}/changelog.Debian)
list(APPEND compressed ${configured}/changelog.Debian.gz)
add_custom_target(dostava_compressed ALL DEPENDS ${compressed})

# The package's copyright and changelog, the operator's guide with its pictures, and how to move
# an old register over.
install(FILES ${packaging}/copyright ${configured}/changelog.Debian.gz
        ${CMAKE_SOURCE_DIR}/docs/guide.md ${CMAKE_SOURCE_DIR}/docs/import.md
        DESTINATION ${DOSTAVA_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/guide DESTINATION ${DOSTAVA_DOC_DIR})
