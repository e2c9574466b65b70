# The Debian package that `make package` builds with CPack from the files
# that the install rules name. dpkg-shlibdeps works out the libraries the
# binaries link; the list below adds what the program loads at run time
# without a link: the GStreamer plugins behind Qt's media player (without
# them the player cannot even be made; libav decodes the videos), the SVG
# plugin that draws the icon, and the fonts that the program's text is
# measured against.
set(VARNELLE_PACKAGE_MAINTAINER "Varnelle maintainers <maintainers@varnelle.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnelle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varnelle")
set(CPACK_PACKAGE_CONTACT ${VARNELLE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multimedia guide to personal financial planning")
set(CPACK_PACKAGE_DESCRIPTION [=[
Varnelle walks its reader through personal financial planning: setting
goals, managing cash, insurance, investments, income tax, retirement and
the estate. It starts with a narrated demonstration of pictures and short
videos; the interactive guide adds topics, calculators and search.

The package holds the program, a complete sample title, and the tools that
write a title's settings and build titles and workbooks.]=])
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VARNELLE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, libqt6svg6, fonts-dejavu-core, fonts-liberation")
# Sound reaches a desktop's sound server through its GStreamer sink; a job
# for a printer reaches the print system through its lp command.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gstreamer1.0-pulseaudio, cups-client, qt6-translations-l10n")

# Debian keeps a package's copyright and changelog in its doc folder.
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian)
configure_file(changelog.Debian.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND ${VARNELLE_GZIP} -9nkf ${changelog}
  DEPENDS ${changelog}
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog}.gz)
install(FILES copyright ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
