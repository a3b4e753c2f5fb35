# The Debian package (cpack -G DEB in the build folder): the game, its
# content, the systemd user unit of the kiosk account and the README.
# The unit names the program by its installed path, so it is written when
# installing, under the prefix of that install (/usr in the package).
set(coralind_unit_template "${CMAKE_CURRENT_LIST_DIR}/coralind.service.in")
install(CODE "
  set(BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(DOCDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\")
  set(unit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/coralind.service\")
  message(STATUS \"Installing: \${unit}\")
  configure_file(\"${coralind_unit_template}\" \"\${unit}\" @ONLY)
")
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "coralind")
set(CPACK_PACKAGE_VENDOR "Coralind exhibit team")
set(CPACK_PACKAGE_CONTACT "Coralind exhibit team <exhibit@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reef survival card game for a public touch-screen exhibit")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
# Library dependencies are read off the binary; the fonts are found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xserver-xorg | xvfb")
include(CPack)
