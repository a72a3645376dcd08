# The Debian package (cpack -G DEB, or scripts/package). Its dependencies are
# read from the libraries the program links (dpkg-shlibdeps); the SQLite
# driver and the SVG icon engine are plugins Qt loads at run time, so no link
# names them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tempolog)
set(CPACK_PACKAGE_VENDOR "Tempolog")
set(CPACK_PACKAGE_CONTACT "Tempolog developers <tempolog@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "time work for clients in a small office")
set(CPACK_PACKAGE_DESCRIPTION
    "The employees of a small office pick their name and a client, type a project\n"
    "and a task, and start and stop a stopwatch. Every stopped task is saved, with\n"
    "its hours, in the office's database file.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6svg6")
include(CPack)
