# The Debian package: what the install rules put below /usr, its dependencies those the loader
# finds in the programs plus the packages the program runs or reads at run time, which no
# library dependency names. `scripts/package` makes it from the build's own installation.
set(KESTRIN_RUNTIME_PACKAGES
    # the pictures of commands and panes where the desktop has no icon theme (the fallback theme
    # is breeze's), and the state images and note icons drawn from the colour emoji font
    breeze-icon-theme fonts-noto-color-emoji
    # the spelling dictionary of the default language
    "hunspell-en-us | hunspell-dictionary"
    # the attachment converters (app/services/converters)
    antiword catdoc poppler-utils unzip xlsx2csv
    # the browser engine's locale files, which its helper's folder links to, and Qt's SVG
    # plug-ins for pictures and icons
    libqt6webengine6-data libqt6svg6)

set(kestrin_package_maintainer "Kestrin developers <support@kestrin.example>")
set(kestrin_package_files "${CMAKE_BINARY_DIR}/package")

# A package carries its copyright and change log with its documents.
configure_file("${CMAKE_CURRENT_LIST_DIR}/package/copyright" "${kestrin_package_files}/copyright"
               COPYONLY)
string(TIMESTAMP kestrin_package_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${CMAKE_CURRENT_LIST_DIR}/package/changelog.in" "${kestrin_package_files}/changelog"
               @ONLY)
add_custom_command(OUTPUT "${kestrin_package_files}/changelog.gz"
                   COMMAND gzip -9nf "${kestrin_package_files}/changelog" -c >
                           "${kestrin_package_files}/changelog.gz"
                   DEPENDS "${kestrin_package_files}/changelog")
add_custom_target(KestrinPackageChangelog ALL DEPENDS "${kestrin_package_files}/changelog.gz")
install(FILES "${kestrin_package_files}/copyright" "${kestrin_package_files}/changelog.gz"
        DESTINATION ${kestrin_install_documents})
# The browser's manifest in /etc is the administrator's to change.
file(WRITE "${kestrin_package_files}/conffiles"
     "/etc/chromium/native-messaging-hosts/com.ostrane.kestrin.json\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${kestrin_package_maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal information manager with notebooks of notes")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrin keeps notes in notebooks, one file each, encrypted when a password\n"
    "protects them, arranged in sections and trees, with tags, typed attributes,\n"
    "views and full-text search. It imports from other outliners and note keepers\n"
    "and exports to documents and web sites, and a web clipper sends it pages\n"
    "from the browsers.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The install rules see the real prefix, as the manifests name the programs by it.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.kestrin.example")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${KESTRIN_RUNTIME_PACKAGES})
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${kestrin_package_files}/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
