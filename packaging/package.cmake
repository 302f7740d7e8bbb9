# The Debian package (make deb): everything installed above, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trelunax)
set(CPACK_PACKAGE_VENDOR "TRELUNAX developers")
set(CPACK_PACKAGE_CONTACT ${package_maintainer})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "growing pattern of characters on an emulated VGA screen")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_SOURCE_DIR}/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The folders the package makes are 755 whatever the umask of whoever builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(TRELUNAX_REPOSITORY_ADDRESS)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TRELUNAX_REPOSITORY_ADDRESS})
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A cross build packages for arm64, its dependencies those of the arm64 libraries it linked:
# dpkg-shlibdeps reads them from the library packages unpacked with their control files
# (scripts/arm64_root.sh), as the machine has none of them installed.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  file(GLOB CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS LIST_DIRECTORIES true
       ${TRELUNAX_ARM64_LIBRARIES}/packages/*/usr/lib/aarch64-linux-gnu
       ${TRELUNAX_ARM64_LIBRARIES}/packages/*/lib/aarch64-linux-gnu)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/arm64_package.cmake)
endif()

include(CPack)
