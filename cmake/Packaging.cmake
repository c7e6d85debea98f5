# What an installation holds beyond the programs, desktop entry and icons (installed by cli/ and
# app/): German manual pages, bash completion, AppStream metainfo, copyright and changelog; and
# the Debian package of it all (cpack -G DEB in the build folder, or ./run --paket).

set(packaging_source ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_build ${PROJECT_BINARY_DIR}/packaging)
set(sortierstatistik_desktop_id de.sortierstatistik.Sortierstatistik)

find_program(GZIP_EXECUTABLE gzip REQUIRED)
find_program(HELP2MAN_EXECUTABLE help2man REQUIRED)
find_program(LOCALEDEF_EXECUTABLE localedef REQUIRED)

# Writes source gzip-compressed to target; -n leaves out name and time, so that the same
# sources give the same package.
function(sortierstatistik_gzip source target)
    add_custom_command(
        OUTPUT ${target}
        COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${source} > ${target}
        DEPENDS ${source}
        COMMENT "Compressing ${target}")
endfunction()

# The window's manual page, written by hand.
configure_file(${packaging_source}/sortierstatistik.1.in ${packaging_build}/sortierstatistik.1
    @ONLY)
sortierstatistik_gzip(${packaging_build}/sortierstatistik.1 ${packaging_build}/sortierstatistik.1.gz)

# The batch runner's manual page, made from its --help. help2man writes its headings in the
# language of the locale it is given, and de_DE.UTF-8 may not be installed: it is built into
# the build folder from the locale sources instead.
set(german_locale ${packaging_build}/locale/de_DE.UTF-8)
add_custom_command(
    OUTPUT ${german_locale}/LC_CTYPE
    COMMAND ${LOCALEDEF_EXECUTABLE} --inputfile=de_DE --charmap=UTF-8 ${german_locale}
    COMMENT "Building the German locale for help2man")
add_custom_command(
    OUTPUT ${packaging_build}/sortierstatistik-batch.1
    COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${packaging_build}/locale
            ${HELP2MAN_EXECUTABLE} --no-info --locale=de_DE.UTF-8 --section=1
            --manual=Benutzerbefehle --include=${packaging_source}/sortierstatistik-batch.h2m
            --output=${packaging_build}/sortierstatistik-batch.1
            "sh ${packaging_source}/help-options.sh $<TARGET_FILE:sortierstatistik_batch>"
    DEPENDS sortierstatistik_batch ${german_locale}/LC_CTYPE
            ${packaging_source}/sortierstatistik-batch.h2m ${packaging_source}/help-options.sh
    COMMENT "Writing the batch runner's manual page with help2man"
    VERBATIM)
sortierstatistik_gzip(${packaging_build}/sortierstatistik-batch.1
    ${packaging_build}/sortierstatistik-batch.1.gz)

sortierstatistik_gzip(${packaging_source}/changelog ${packaging_build}/changelog.Debian.gz)

add_custom_target(sortierstatistik_documents ALL DEPENDS
    ${packaging_build}/sortierstatistik.1.gz
    ${packaging_build}/sortierstatistik-batch.1.gz
    ${packaging_build}/changelog.Debian.gz)

install(FILES
    ${packaging_build}/sortierstatistik.1.gz
    ${packaging_build}/sortierstatistik-batch.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_source}/sortierstatistik-batch.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME sortierstatistik-batch)
install(FILES ${packaging_source}/${sortierstatistik_desktop_id}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_source}/copyright ${packaging_build}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Everything the package holds, and nothing of the tests and benchmarks: ./run --paket builds
# this target and then cpack, whose installation (with the setting below) builds nothing more.
add_custom_target(sortierstatistik_package_contents DEPENDS
    sortierstatistik sortierstatistik_batch sortierstatistik_icon sortierstatistik_documents)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sortierstatistik)
set(CPACK_PACKAGE_CONTACT "Statistik Sortieralgorithmen <entwickler@sortierstatistik.de>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare sorting algorithms on many integer arrays")
# Lines stay within 80 columns, as Debian asks.
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop program with a German user interface: it fills up to 1000 arrays
of 10 to 10000 integers (random, ascending, descending or all equal), sorts
them one run per array with one of nine algorithms while three progress bars
move, and records when each run started and ended. A chart shows the runs'
durations, and every array can be browsed before and after sorting.

The batch runner sortierstatistik-batch makes the same measurements without
the window and writes them as CSV, JSON or a table, for scripts and
spreadsheets.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://sortierstatistik.de/)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts stand in for the ones its layout was drawn with; Qt's German translations
# give the standard dialogs and buttons their German texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
