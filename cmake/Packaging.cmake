# What an installation holds beyond the programs, desktop entry and icons (installed by cli/ and
# app/): manual pages in English and German, bash completion, AppStream metainfo, copyright and
# changelog; and the Debian package of it all (cpack -G DEB in the build folder, or
# ./run --paket).

include(${PROJECT_SOURCE_DIR}/cmake/Publisher.cmake)
set(packaging_source ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_build ${PROJECT_BINARY_DIR}/packaging)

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

# The manual pages: packaging/man/LANGUAGE/PAGE.1.in, written by hand, or PAGE.h2m, the parts
# that help2man adds to what it reads from the program's --help. English pages go to man1, the
# others to LANGUAGE/man1, where man looks first for a user of that language.
set(manual_languages en de)
set(manual_pages sortierstatistik sortierstatistik-batch)

# help2man writes its headings in the language of the locale it is given, which need not be
# installed: it is built into the build folder from the locale sources instead.
set(help2man_locales ${packaging_build}/locale)
set(help2man_locale_de de_DE)
set(help2man_manual_de Benutzerbefehle)
# Writes output with help2man from the --help of the program target, in language.
function(sortierstatistik_help2man_page language target include output)
    set(locale ${help2man_locale_${language}}.UTF-8)
    set(locale_files ${help2man_locales}/${locale})
    if(NOT TARGET sortierstatistik_locale_${language})
        add_custom_command(
            OUTPUT ${locale_files}/LC_CTYPE
            COMMAND ${LOCALEDEF_EXECUTABLE} --inputfile=${help2man_locale_${language}}
                    --charmap=UTF-8 ${locale_files}
            COMMENT "Building the locale ${locale} for help2man")
        add_custom_target(sortierstatistik_locale_${language} DEPENDS ${locale_files}/LC_CTYPE)
    endif()
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${help2man_locales}
                ${HELP2MAN_EXECUTABLE} --no-info --locale=${locale} --section=1
                --manual=${help2man_manual_${language}} --include=${include} --output=${output}
                "sh ${packaging_source}/help-options.sh $<TARGET_FILE:${target}>"
        DEPENDS ${target} ${locale_files}/LC_CTYPE ${include} ${packaging_source}/help-options.sh
        COMMENT "Writing the manual page ${output} with help2man"
        VERBATIM)
endfunction()

set(manual_files)
foreach(language IN LISTS manual_languages)
    if(language STREQUAL "en")
        set(destination ${CMAKE_INSTALL_MANDIR}/man1)
    else()
        set(destination ${CMAKE_INSTALL_MANDIR}/${language}/man1)
    endif()
    foreach(page IN LISTS manual_pages)
        set(source ${packaging_source}/man/${language}/${page})
        set(output ${packaging_build}/man/${language}/${page}.1)
        if(EXISTS ${source}.1.in)
            configure_file(${source}.1.in ${output} @ONLY)
        elseif(EXISTS ${source}.h2m)
            string(REPLACE "-" "_" program_target ${page})
            sortierstatistik_help2man_page(${language} ${program_target} ${source}.h2m ${output})
        else()
            message(FATAL_ERROR "No manual page ${language}/${page}: packaging/man/${language}/"
                "needs ${page}.1.in or ${page}.h2m")
        endif()
        sortierstatistik_gzip(${output} ${output}.gz)
        install(FILES ${output}.gz DESTINATION ${destination})
        list(APPEND manual_files ${output}.gz)
    endforeach()
endforeach()

# The files that name the publisher. A homepage or screenshot the publisher has not given is
# left out: its line, or the whole <screenshots> element.
set(SORTIERSTATISTIK_MAINTAINER "${SORTIERSTATISTIK_PUBLISHER} <${SORTIERSTATISTIK_CONTACT}>")
function(sortierstatistik_publisher_file template output)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})
    file(READ ${template} text)
    if(SORTIERSTATISTIK_SCREENSHOT_URL STREQUAL "")
        string(REGEX REPLACE "[ ]*<screenshots>.*</screenshots>\n\n?" "" text "${text}")
    endif()
    if(SORTIERSTATISTIK_HOMEPAGE STREQUAL "")
        string(REGEX REPLACE "[^\n]*@SORTIERSTATISTIK_HOMEPAGE@[^\n]*\n" "" text "${text}")
    endif()
    file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
endfunction()
set(metainfo ${packaging_build}/${SORTIERSTATISTIK_APP_ID}.metainfo.xml)
sortierstatistik_publisher_file(${packaging_source}/metainfo.xml.in ${metainfo})
sortierstatistik_publisher_file(${packaging_source}/copyright.in ${packaging_build}/copyright)
sortierstatistik_publisher_file(${packaging_source}/changelog.in ${packaging_build}/changelog)
sortierstatistik_gzip(${packaging_build}/changelog ${packaging_build}/changelog.Debian.gz)

add_custom_target(sortierstatistik_documents ALL DEPENDS
    ${manual_files} ${packaging_build}/changelog.Debian.gz)

install(FILES ${packaging_source}/sortierstatistik-batch.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME sortierstatistik-batch)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_build}/copyright ${packaging_build}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Everything the package holds, and nothing of the tests and benchmarks: ./run --paket builds
# this target and then cpack, whose installation (with the setting below) builds nothing more.
add_custom_target(sortierstatistik_package_contents DEPENDS
    sortierstatistik sortierstatistik_batch sortierstatistik_icon sortierstatistik_documents)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sortierstatistik)
set(CPACK_PACKAGE_CONTACT "${SORTIERSTATISTIK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare sorting algorithms on many integer arrays")
# Lines stay within 80 columns, as Debian asks.
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop program with a German user interface: it fills up to 1000 arrays
of 10 to 10000 integers (random, ascending, descending or all equal), sorts
them one run per array with one of nine algorithms while three progress bars
move, and records when each run started and ended. A chart shows the runs'
durations, and every array can be browsed before and after sorting. Its menu
compares all nine algorithms on copies of the same arrays and saves the runs
as CSV and the chart as PNG.

The batch runner sortierstatistik-batch makes the same measurements without
the window and writes them as CSV, JSON or a table, for scripts and
spreadsheets.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${SORTIERSTATISTIK_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts stand in for the ones its layout was drawn with; Qt's German translations
# give the standard dialogs and buttons their German texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
