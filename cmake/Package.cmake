# The Debian package, made by scripts/package: cpack -G DEB in a Release build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dostava)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Dostava developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "registered letters of a post office's delivery unit")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DOSTAVA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis line comes from the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Dostava keeps the register of registered letters charged to the carrier of
a delivery district on a day, records how each was accounted for, prints
the delivery book of a district and day and its overprint after the
discharge, prints the day's summary book, and finds letters by number.
.
The package brings the program with its launcher and menu entry, the tools
dolvek-init, dolvek-import (from the old program's Paradox register) and
dolvek-backup (a checked copy while the program runs), a daily backup timer
and the operator's guide in Serbian.")
# The libraries from the binaries; the faces the reports are set in, the message windows of the
# launcher and libpq (loaded when a server register is used) are needed at run time without being
# linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libpq5")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "x11-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zenity, cups")

include(CPack)
