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
set(desktop_entry "${entry_staging_folder}/${destination_key}/${app_id}.desktop")
configure_file(${desktop_entry_template} ${desktop_entry} @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${applications_folder}" TYPE FILE
     FILES ${desktop_entry})

# The entry and icons of earlier versions went by the program's name; an installation over
# one leaves no second menu entry behind. (The package's own files dpkg removes itself.)
set(old_names "${applications_folder}/trelunax.desktop")
foreach(size_px IN LISTS icon_sizes_px)
  list(APPEND old_names "${icons_folder}/${size_px}x${size_px}/apps/trelunax.png")
endforeach()
foreach(old_name IN LISTS old_names)
  set(old_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${old_name}")
  if(EXISTS "${old_file}" OR IS_SYMLINK "${old_file}")
    message(STATUS "Removing: ${old_file}")
    file(REMOVE "${old_file}")
  endif()
endforeach()
