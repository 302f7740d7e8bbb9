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

include(${CMAKE_CURRENT_LIST_DIR}/changelog_releases.cmake)
set(releases "")
set(version_listed FALSE)
macro(add_release)
  if(changelog_version STREQUAL VERSION)
    set(version_listed TRUE)
  endif()
  if(changelog_paragraph STREQUAL "")
    string(APPEND releases
           "    <release version=\"${changelog_version}\" date=\"${changelog_date}\"/>\n")
  else()
    xml_text("${changelog_paragraph}" paragraph)
    string(APPEND releases "    <release version=\"${changelog_version}\" date=\"${changelog_date}\">\n"
                           "      <description>\n        <p>${paragraph}</p>\n      </description>\n"
                           "    </release>\n")
  endif()
endmacro()
read_changelog_releases(${CHANGELOG} add_release)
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
