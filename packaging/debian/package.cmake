# The Debian package, marlowen_<version>_amd64.deb, made by CPack from the
# install rules (scripts/build-deb.sh). Its version is the project's, the one
# the Windows installer and zip carry.

set(MARLOWEN_DEB_MAINTAINER "Marlowen maintainers <maintainers@marlowen.invalid>"
    CACHE STRING "Maintainer of the Debian package: name <address>")

# Debian keeps a package's copyright and changelog in its documentation
# folder. The changelog is dated by SOURCE_DATE_EPOCH where it is set (the
# script sets the last commit's time), by the clock otherwise.
set(deb_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/marlowen)
string(TIMESTAMP marlowen_deb_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
    COMMAND ${GZIP_EXECUTABLE} -9 -n -f -k changelog
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/debian
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
    VERBATIM)
add_custom_target(marlowen_deb_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${deb_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marlowen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${MARLOWEN_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MARLOWEN_DEB_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
# The libraries come from the binaries themselves (dpkg-shlibdeps). The PDF's
# font is compiled into the programs; the print preview draws its sheets in
# an installed Liberation Mono of any version where there is one.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation | fonts-liberation2")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "random number lists for forest inventory sampling")
# Debian wants the long description in lines of less than 80 characters;
# CPack keeps the lines as they are written here.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Marlowen prepares the random number lists of forest inventory sampling:"
    "simple random sample lists (SRS, each unit taken with a frequency of 1 in F)"
    "and 3P lists (each unit gets a random number from 1 to KZ that the crew"
    "compares with its predicted value). A forester defines the lists of a job"
    "in a window, keeps them as a project file (CSV or tab-separated) and prints"
    "them as one RTF or PDF document, page by page, for the field crew. Every"
    "number comes from the RANMAR generator, started from the seed printed on"
    "every page, so a document can be produced again number for number."
    ""
    "marlowen-cli writes the same documents without a window, plans what each"
    "list will yield before the field work, and verifies that a document holds"
    "the genuine lists of its seed.")
include(CPack)
