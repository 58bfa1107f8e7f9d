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

# Menu icons Images/Icones/Icone_<n>.png (n = 0 to 30), chosen by meaning from the distribution's
# icon theme (16 x 16 pixels). The order is the order of the menu entries that carry them.
set(OMBRIX_ICON_THEME_DIR "/usr/share/icons/Adwaita/16x16" CACHE PATH "16x16 folder of the icon theme for the menu icons")
set(OMBRIX_MENU_ICONS
  actions/document-new            # 0  Nouveau visagerie
  actions/document-open           # 1  Ouvrir un visagerie
  actions/star-new                # 2  Assistant de création
  mimetypes/x-office-spreadsheet  # 3  Importer un fichier Excel
  mimetypes/text-x-generic        # 4  Importer un fichier texte
  places/user-trash               # 5  Supprimer un visagerie
  actions/document-save-as        # 6  Enregistrer sous
  actions/document-send           # 7  Exporter la grille
  mimetypes/x-office-document     # 8  Créer un fichier PDF
  actions/document-print-preview  # 9  Visualiser un fichier PDF
  actions/document-page-setup     # 10 Définir alignement imprimante
  devices/printer                 # 11 Impression du visagerie
  actions/view-grid               # 12 Impression de la grille
  actions/document-properties     # 13 Configuration de l'impression
  legacy/web-browser              # 14 Créer des pages Web
  actions/edit-copy               # 15 Copier les données
  actions/edit-select-all         # 16 Sélectionner toutes les lignes
  mimetypes/image-x-generic       # 17 Copier une image de la grille
  actions/contact-new             # 18 Ajouter une personne
  actions/edit-delete             # 19 Supprimer une personne
  devices/camera-web              # 20 Capturer avec une webcam
  devices/camera-photo            # 21 Charger depuis un APN
  actions/mail-send               # 22 Diffusion par email
  actions/view-sort-ascending     # 23 Trier les données
  legacy/preferences-color        # 24 Préférences : Couleurs
  actions/view-list               # 25 Préférences : Colonnes
  places/folder-pictures          # 26 Préférences : Photos
  categories/preferences-system   # 27 Préférences : Options
  legacy/preferences-system-network # 28 Préférences : Connexion
  apps/help-contents              # 29 Sommaire de l'aide
  legacy/accessories-dictionary   # 30 Index de l'aide
)
file(MAKE_DIRECTORY ${OMBRIX_BIN_DIR}/Images/Icones)
set(_ombrix_icon_index 0)
foreach(icon IN LISTS OMBRIX_MENU_ICONS)
  set(_ombrix_icon_src "")
  foreach(candidate ${OMBRIX_ICON_THEME_DIR}/${icon}-symbolic.symbolic.png ${OMBRIX_ICON_THEME_DIR}/${icon}.png)
    if(EXISTS ${candidate})
      set(_ombrix_icon_src ${candidate})
      break()
    endif()
  endforeach()
  if(_ombrix_icon_src)
    configure_file(${_ombrix_icon_src} ${OMBRIX_BIN_DIR}/Images/Icones/Icone_${_ombrix_icon_index}.png COPYONLY)
  else()
    message(WARNING "Menu icon ${_ombrix_icon_index} (${icon}) not found under ${OMBRIX_ICON_THEME_DIR}")
  endif()
  math(EXPR _ombrix_icon_index "${_ombrix_icon_index} + 1")
endforeach()

# The three default photos are drawn at build time by tools/make_silhouettes; the program depends on them.
add_subdirectory(${CMAKE_SOURCE_DIR}/tools ${CMAKE_BINARY_DIR}/tools)
function(_ombrix_program_needs_photos)
  if(TARGET ombrix)
    add_dependencies(ombrix ombrix_default_photos)
  endif()
endfunction()
cmake_language(DEFER CALL _ombrix_program_needs_photos)

# The help pages of data/help/, copied at configure time.
include(${CMAKE_SOURCE_DIR}/cmake/HelpPages.cmake)
