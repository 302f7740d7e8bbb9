# The program's layers, each a library of its own folder's files that links only the layers
# below it: platform < state < glyphs < editor, help < main loop (automaton/). A library
# links lazily, pulling in only what is called, so each layer's whole library is also linked
# once into a program of its own beside only the layers below: a call up a layer, from any
# file, fails the build there.
set(TRELUNAX_LAYER_CHECK_DIR ${CMAKE_BINARY_DIR}/layer_checks)

# The layer's library of these sources; the layer's CMakeLists links the ones below it.
function(trelunax_layer name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${TRELUNAX_GENERATED_DIR})
  # The browser build's page links the layers through its host, which the native builds check.
  if(NOT EMSCRIPTEN)
    add_executable(${name}_alone ${CMAKE_SOURCE_DIR}/cmake/layer_alone.cpp)
    target_link_libraries(${name}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
    set_target_properties(${name}_alone PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${TRELUNAX_LAYER_CHECK_DIR})
  endif()
endfunction()
