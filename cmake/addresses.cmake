# The project's addresses on its forge come from one setting, which the workflows fill from
# the forge itself: TRELUNAX_ADDRESSES="repository=https://... pages=https://...", either
# part optional. A build without it knows no address, and what would carry one (the
# package's Homepage, the page's preview card, the manifests' download addresses) leaves it
# out rather than guess. Gives TRELUNAX_REPOSITORY_ADDRESS and TRELUNAX_PAGES_ADDRESS, empty
# when unknown, each without a closing slash, and writes them to generated/addresses.json
# for the scripts.
set(TRELUNAX_ADDRESSES "" CACHE STRING "The project's addresses: repository=URL pages=URL")

set(TRELUNAX_REPOSITORY_ADDRESS "")
set(TRELUNAX_PAGES_ADDRESS "")
separate_arguments(address_parts UNIX_COMMAND "${TRELUNAX_ADDRESSES}")
foreach(address_part IN LISTS address_parts)
  if(NOT address_part MATCHES "^(repository|pages)=(https://[A-Za-z0-9.-]+(/[A-Za-z0-9._~%+@/-]*)?)$")
    message(FATAL_ERROR "TRELUNAX_ADDRESSES: '${address_part}' is not repository=https://... "
                        "or pages=https://...")
  endif()
  string(TOUPPER ${CMAKE_MATCH_1} address_name)
  string(REGEX REPLACE "/+$" "" address "${CMAKE_MATCH_2}")
  set(TRELUNAX_${address_name}_ADDRESS ${address})
endforeach()

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/addresses.json
     CONTENT "{\"repository\": \"${TRELUNAX_REPOSITORY_ADDRESS}\", \"pages\": \"${TRELUNAX_PAGES_ADDRESS}\"}\n"
     @ONLY)
