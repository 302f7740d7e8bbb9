# cmake -D TEMPLATE=... -D CHANGELOG=... -D OUTPUT=... -D APP_ID=... -D VERSION=...
#       [-D REPOSITORY_ADDRESS=https://...] -P metainfo.cmake
# Writes the AppStream metainfo: the releases are the CHANGELOG's, newest first, each with its
# first paragraph; the homepage and the screenshot (the README's picture at the release's
# tag) are there only when the repository's address is known.

function(xml_text text result)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  # Markdown's code marks mean nothing in a software centre.
  string(REPLACE "`" "" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

file(STRINGS ${CHANGELOG} lines ENCODING UTF-8)
set(releases "")
set(paragraph "")
set(in_release FALSE)
set(version_listed FALSE)
macro(close_release)
  if(in_release)
    if(paragraph STREQUAL "")
      string(APPEND releases "    <release version=\"${release_version}\" date=\"${release_date}\"/>\n")
    else()
      xml_text("${paragraph}" paragraph)
      string(APPEND releases "    <release version=\"${release_version}\" date=\"${release_date}\">\n"
                             "      <description>\n        <p>${paragraph}</p>\n      </description>\n"
                             "    </release>\n")
    endif()
  endif()
  set(in_release FALSE)
  set(paragraph "")
  set(paragraph_done FALSE)
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^## \\[([0-9]+\\.[0-9]+\\.[0-9]+)\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    close_release()
    set(in_release TRUE)
    set(release_version ${CMAKE_MATCH_1})
    set(release_date ${CMAKE_MATCH_2})
    if(release_version STREQUAL VERSION)
      set(version_listed TRUE)
    endif()
  elseif(line MATCHES "^## ")
    close_release()
  elseif(in_release AND NOT paragraph_done)
    if(line MATCHES "^#" OR (line STREQUAL "" AND NOT paragraph STREQUAL ""))
      set(paragraph_done TRUE)
    elseif(NOT line STREQUAL "")
      string(STRIP "${paragraph} ${line}" paragraph)
    endif()
  endif()
endforeach()
close_release()
if(NOT version_listed)
  message(FATAL_ERROR "${CHANGELOG} has no section for version ${VERSION}")
endif()

set(addresses "")
if(REPOSITORY_ADDRESS)
  # The forges serve a file of a tag at REPOSITORY/raw/TAG/PATH; the tag is the release's.
  string(APPEND addresses
         "  <url type=\"homepage\">${REPOSITORY_ADDRESS}</url>\n"
         "  <screenshots>\n"
         "    <screenshot type=\"default\">\n"
         "      <caption>The pattern growing over the opening disc</caption>\n"
         "      <image>${REPOSITORY_ADDRESS}/raw/v${VERSION}/docs/trelunax.png</image>\n"
         "    </screenshot>\n"
         "  </screenshots>\n")
endif()
set(app_id ${APP_ID})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
