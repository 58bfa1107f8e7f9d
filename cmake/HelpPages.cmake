# Copies the French help pages of data/help/ (UTF-8 HTML: one page "<topic>.htm" per window's topic
# number, the contents "index.htm" and the index "motscles.htm") into the program folder's Aide/.
# Only the pages listed there are kept: a page removed from data/help/ leaves Aide/ too.
file(GLOB _help_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/help/*.htm)
set(_help_dir ${OMBRIX_BIN_DIR}/Aide)
file(MAKE_DIRECTORY ${_help_dir})
file(GLOB _help_laid ${_help_dir}/*.htm)
set(_help_names "")
foreach(page IN LISTS _help_pages)
  get_filename_component(name ${page} NAME)
  list(APPEND _help_names ${name})
  configure_file(${page} ${_help_dir}/${name} COPYONLY)
endforeach()
foreach(old IN LISTS _help_laid)
  get_filename_component(name ${old} NAME)
  if(NOT name IN_LIST _help_names)
    file(REMOVE ${old})
  endif()
endforeach()
