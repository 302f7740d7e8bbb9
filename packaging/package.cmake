# The Debian package (make deb): everything installed above, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trelunax)
set(CPACK_PACKAGE_VENDOR "TRELUNAX developers")
set(CPACK_PACKAGE_CONTACT "TRELUNAX developers <trelunax@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "growing pattern of characters on an emulated VGA screen")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_SOURCE_DIR}/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
