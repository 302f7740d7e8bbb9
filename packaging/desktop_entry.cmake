# Run when installing: writes the menu entry for the programs as they are being installed,
# under CMAKE_INSTALL_PREFIX (the package's /usr, or cmake --install --prefix), and installs
# it. Each destination has an entry file of its own in the build tree, so a package being
# made and an installation elsewhere never share one.
set(program "${CMAKE_INSTALL_PREFIX}/${program_folder}/trelunax")
set(data_folder "${CMAKE_INSTALL_PREFIX}/${data_folder}")
# The entry quotes both paths; these characters would need escapes of their own there.
if("${program}${data_folder}" MATCHES "[\"`$\\%]")
  message(FATAL_ERROR "A menu entry cannot name a program in ${CMAKE_INSTALL_PREFIX}: "
                      "it holds one of \" ` $ \\ %")
endif()
string(SHA1 destination_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(desktop_entry "${entry_staging_folder}/${destination_key}/trelunax.desktop")
configure_file(${desktop_entry_template} ${desktop_entry} @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${applications_folder}" TYPE FILE
     FILES ${desktop_entry})
