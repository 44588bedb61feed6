# Installing and packaging: `cmake --install BUILD [--prefix DIR]` lays out
#   bin/tintora
#   share/tintora/                 the assets (without their SVG sources)
#   share/applications/com.veltra.tintora.desktop
#   share/icons/hicolor/SIZE/apps/com.veltra.tintora.png, scalable/...svg
#   share/metainfo/com.veltra.tintora.metainfo.xml
# and `cpack -G DEB` (in BUILD) makes a Debian package of the same files
# under /usr. The binary finds share/tintora relative to itself, so any
# prefix works (see src/platform/core/asset_folder.h).

set(TINTORA_APP_ID com.veltra.tintora)
# The date of the release the version above stands for, for the metainfo.
set(TINTORA_RELEASE_DATE 2025-01-15)

install(TARGETS tintora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TINTORA_ASSET_INSTALL_DIR}
        PATTERN src EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${TINTORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
file(GLOB icon_sizes LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/packaging/icons
     ${CMAKE_SOURCE_DIR}/packaging/icons/*x*)
foreach(size IN LISTS icon_sizes)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${size}/${TINTORA_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/src/app_icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TINTORA_APP_ID}.svg)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${TINTORA_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${TINTORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TINTORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# [SECTION] the Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintora)
set(CPACK_PACKAGE_VENDOR Veltra)
set(CPACK_PACKAGE_CONTACT "Veltra <apps@veltra.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colouring book for children")
set(CPACK_PACKAGE_DESCRIPTION
    "A catalogue of line-art pictures to colour with glitter, plain paint, patterns and stickers: a tap fills\n\
the outlined shape under the finger, brush strokes stay inside the shape they start in. Undo, clear,\n\
zoom and pan; finished pictures are kept and can be saved as PNG files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://veltra.example/apps)
# The shared libraries the binary links come from dpkg-shlibdeps; what it
# opens at run time is listed by hand: Mesa's GL drivers (software rendering
# where there is no GPU), a UI font, and the address opener.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, libegl1, libegl-mesa0, libgl1, fonts-comic-neue | fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
