# `cpack -G DEB` in the build folder makes veltaro_<version>_amd64.deb from
# what `cmake --install` puts into /usr. Its Depends come from the shared
# libraries the programs link (dpkg-shlibdeps, from dpkg-dev); the desktop,
# icon and MIME databases are refreshed by their own packages' dpkg triggers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Veltaro")
set(CPACK_PACKAGE_CONTACT "Veltaro developers <veltaro@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer for CSV files, Excel workbooks and JETI telemetry logs")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Opens CSV files, Excel workbooks (xlsx, xlsm, xls) and JETI telemetry logs,\n"
    "shows them as zoomable charts and sampled tables, keeps a local history of\n"
    "every opened file and exports what is shown. veltaro-cli reads the same\n"
    "files from a terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no linked library names them: the SVG icon engine
# that draws the toolbar's icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# Qt's own texts (dialog buttons, file dialogs) in German and Spanish; without
# them those texts stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
