# Installing Ombrix as a desktop program, and its Debian package (cpack -G DEB).
#
#   <prefix>/lib/ombrix/            the program folder: the executable beside Fonts/, Images/Icones/,
#                                   Aide/ and the default photos (what ProgramFolder looks for)
#   <prefix>/bin/ombrix             the launcher: a link to the executable, which finds its folder
#                                   from its own path wherever it is started
#   <prefix>/share/applications/    the menu entry ombrix.desktop
#   <prefix>/share/icons/hicolor/   the program's icon and the icon of visagerie files
#   <prefix>/share/mime/packages/   the MIME type application/x-ombrix-visagerie (*.obz)
#   <prefix>/share/metainfo/        the AppStream description
#   <prefix>/share/doc/ombrix/      copyright and changelog
#   <prefix>/share/man/man1/        the manual page of the command

set(OMBRIX_INSTALL_DIR lib/ombrix)
set(_desktop_src ${CMAKE_SOURCE_DIR}/data/desktop)
set(_desktop_out ${CMAKE_BINARY_DIR}/desktop)

# The icons, the compressed changelog and manual page are made by the target ombrix_desktop_files,
# which a build of the program alone (scripts/run.sh) leaves out: the install makes them first
# (nothing is rebuilt when they are up to date).
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_BINARY_DIR}\" --target ombrix_desktop_files
                  RESULT_VARIABLE _ombrix_desktop_result)
  if(NOT _ombrix_desktop_result EQUAL 0)
    message(FATAL_ERROR \"The menu entry's icons and the manual page could not be made (\${_ombrix_desktop_result}).\")
  endif()")

install(TARGETS ombrix RUNTIME DESTINATION ${OMBRIX_INSTALL_DIR})
install(DIRECTORY ${OMBRIX_BIN_DIR}/Fonts ${OMBRIX_BIN_DIR}/Images ${OMBRIX_BIN_DIR}/Aide
        DESTINATION ${OMBRIX_INSTALL_DIR})
install(FILES ${OMBRIX_BIN_DIR}/silhouette_homme.jpg ${OMBRIX_BIN_DIR}/silhouette_femme.jpg
              ${OMBRIX_BIN_DIR}/absent.jpg
        DESTINATION ${OMBRIX_INSTALL_DIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/data/program)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/program/ DESTINATION ${OMBRIX_INSTALL_DIR})
endif()

# The launcher: a relative link, so that a staged tree (DESTDIR) and the package work alike.
file(MAKE_DIRECTORY ${_desktop_out}/bin)
file(CREATE_LINK ../${OMBRIX_INSTALL_DIR}/ombrix ${_desktop_out}/bin/ombrix SYMBOLIC)
install(FILES ${_desktop_out}/bin/ombrix DESTINATION bin)

# The icons, drawn from their SVG sources at the theme's sizes.
find_package(Qt6 REQUIRED COMPONENTS Svg)
add_executable(make_icons ${CMAKE_SOURCE_DIR}/tools/make_icons/main.cpp)
target_link_libraries(make_icons PRIVATE Qt6::Gui Qt6::Svg)
set_target_properties(make_icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(OMBRIX_ICON_SIZES 48 128 256)
set(_icon_outputs "")
foreach(icon IN ITEMS "apps;ombrix" "mimetypes;application-x-ombrix-visagerie")
  list(GET icon 0 context)
  list(GET icon 1 name)
  set(_outs "")
  foreach(size IN LISTS OMBRIX_ICON_SIZES)
    list(APPEND _outs ${_desktop_out}/icons/${size}x${size}/${context}/${name}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${_outs}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:make_icons>
            ${_desktop_out}/icons ${context} ${name} ${_desktop_src}/${name}.svg ${OMBRIX_ICON_SIZES}
    DEPENDS make_icons ${_desktop_src}/${name}.svg
    COMMENT "Drawing the icon ${name}")
  list(APPEND _icon_outputs ${_outs})
  install(FILES ${_desktop_src}/${name}.svg DESTINATION share/icons/hicolor/scalable/${context})
endforeach()

# The changelog and the manual page, compressed as Debian wants them.
configure_file(${_desktop_src}/changelog.in ${_desktop_out}/changelog @ONLY)
configure_file(${_desktop_src}/ombrix.1.in ${_desktop_out}/ombrix.1 @ONLY)
set(_gzipped "")
foreach(doc changelog ombrix.1)
  add_custom_command(
    OUTPUT ${_desktop_out}/${doc}.gz
    COMMAND sh -c "gzip -9n -c ${doc} > ${doc}.gz" VERBATIM
    WORKING_DIRECTORY ${_desktop_out}
    DEPENDS ${_desktop_out}/${doc}
    COMMENT "Compressing ${doc}")
  list(APPEND _gzipped ${_desktop_out}/${doc}.gz)
endforeach()
add_custom_target(ombrix_desktop_files ALL DEPENDS ${_icon_outputs} ${_gzipped})

install(DIRECTORY ${_desktop_out}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${_desktop_src}/ombrix.desktop DESTINATION share/applications)
install(FILES ${_desktop_src}/ombrix-mime.xml DESTINATION share/mime/packages RENAME ombrix.xml)
install(FILES ${_desktop_src}/fr.kavel.ombrix.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_desktop_src}/copyright ${_desktop_out}/changelog.gz DESTINATION share/doc/ombrix)
install(FILES ${_desktop_out}/ombrix.1.gz DESTINATION share/man/man1)

# The Debian package: ombrix_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ombrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Kavel)
set(CPACK_PACKAGE_CONTACT "Kavel <ombrix@kavel.fr>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "visageries : les photos des membres d'un groupe")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ombrix construit des visageries : des pages qui montrent les photos des
membres d'un groupe (une classe, un personnel, un club) avec leurs noms et
quelques champs choisis. Le visagerie s'imprime, s'enregistre en PDF ou en
pages web, se consulte à l'écran ou s'envoie par courrier électronique.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps names the linked libraries (Qt, CUPS, SANE, ...). Named here only what is loaded
# or called at run time and never linked, so that no package is named twice: the window system
# plugin, Qt's French texts and the desktop's opener of files and addresses.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, sane-utils, gstreamer1.0-plugins-good")
include(CPack)
