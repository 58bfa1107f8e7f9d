# Lays out the program folder beside the executable: Fonts/ (AFM metrics), Images/Icones/,
# default photos and help pages.

# AFM metrics come from a distribution package (scripts/deps.sh extracts it into deps/).
set(OMBRIX_AFM_DIR "" CACHE PATH "Folder holding the 14 standard AFM files")
if(NOT OMBRIX_AFM_DIR)
  foreach(candidate ${CMAKE_SOURCE_DIR}/deps/ruby-prawn/usr/share/ruby-prawn/fonts /usr/share/ruby-prawn/fonts)
    if(EXISTS ${candidate}/Helvetica.afm)
      set(OMBRIX_AFM_DIR ${candidate})
      break()
    endif()
  endforeach()
endif()
if(NOT OMBRIX_AFM_DIR OR NOT EXISTS ${OMBRIX_AFM_DIR}/Helvetica.afm)
  message(FATAL_ERROR "AFM font metrics not found: run scripts/deps.sh first")
endif()
file(GLOB OMBRIX_AFM_FILES ${OMBRIX_AFM_DIR}/*.afm)
file(MAKE_DIRECTORY ${OMBRIX_BIN_DIR}/Fonts)
file(COPY ${OMBRIX_AFM_FILES} DESTINATION ${OMBRIX_BIN_DIR}/Fonts)
foreach(lic ${OMBRIX_AFM_DIR}/../../doc/ruby-prawn/copyright)
  if(EXISTS ${lic})
    configure_file(${lic} ${OMBRIX_BIN_DIR}/Fonts/COPYRIGHT.ruby-prawn COPYONLY)
  endif()
endforeach()

# Data that the project ships itself (icons chosen from the icon theme, help pages, photos).
if(EXISTS ${CMAKE_SOURCE_DIR}/data/program)
  file(COPY ${CMAKE_SOURCE_DIR}/data/program/ DESTINATION ${OMBRIX_BIN_DIR})
endif()
