# Run when installing: writes the menu entry for the programs as they are being installed,
# under CMAKE_INSTALL_PREFIX (the package's /usr, or cmake --install --prefix).
set(program "${CMAKE_INSTALL_PREFIX}/${program_folder}/trelunax")
set(data_folder "${CMAKE_INSTALL_PREFIX}/${data_folder}")
# The entry quotes both paths; these characters would need escapes of their own there.
if("${program}${data_folder}" MATCHES "[\"`$\\%]")
  message(FATAL_ERROR "A menu entry cannot name a program in ${CMAKE_INSTALL_PREFIX}: "
                      "it holds one of \" ` $ \\ %")
endif()
configure_file(${desktop_entry_template} ${desktop_entry} @ONLY)
