# Included by the scripts that write a file from CHANGELOG.md (metainfo.cmake,
# debian_changelog.cmake). read_changelog_releases(CHANGELOG CALLBACK) calls the macro
# CALLBACK() for each release section ("## [1.2.3] - 2027-01-04"), newest first, with
# changelog_version, changelog_date and changelog_paragraph set, the last being the section's
# first paragraph on one line (empty when it has none). The text is passed in variables, never
# as arguments, which CMake would read again.
macro(read_changelog_releases changelog callback)
  file(STRINGS ${changelog} changelog_lines ENCODING UTF-8)
  set(changelog_version "")
  set(changelog_paragraph "")
  set(changelog_paragraph_done FALSE)
  # An empty line ends the list, so that the last section is passed on too.
  foreach(changelog_line IN LISTS changelog_lines ITEMS "## ")
    if(changelog_line MATCHES "^## ")
      if(NOT changelog_version STREQUAL "")
        cmake_language(CALL ${callback})
      endif()
      set(changelog_version "")
      set(changelog_paragraph "")
      set(changelog_paragraph_done FALSE)
      if(changelog_line MATCHES "^## \\[([0-9]+\\.[0-9]+\\.[0-9]+)\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
        set(changelog_version ${CMAKE_MATCH_1})
        set(changelog_date ${CMAKE_MATCH_2})
      endif()
    elseif(NOT changelog_version STREQUAL "" AND NOT changelog_paragraph_done)
      if(changelog_line MATCHES "^#" OR (changelog_line STREQUAL "" AND NOT changelog_paragraph STREQUAL ""))
        set(changelog_paragraph_done TRUE)
      elseif(NOT changelog_line STREQUAL "")
        string(STRIP "${changelog_paragraph} ${changelog_line}" changelog_paragraph)
      endif()
    endif()
  endforeach()
endmacro()
