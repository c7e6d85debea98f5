# Who publishes the package: the names and addresses that the desktop entry, the AppStream
# metainfo, the Debian control file, the copyright file and the changelog carry. The defaults
# claim no name, address or site that anybody owns (see "Installing" in README.md); whoever
# publishes the package sets their own, e.g. cmake --preset release -DSORTIERSTATISTIK_APP_ID=...
include_guard(GLOBAL)

set(SORTIERSTATISTIK_APP_ID org.example.sortierstatistik CACHE STRING
    "Reverse-DNS id of the application: names the desktop entry, the icons and the metainfo")
set(SORTIERSTATISTIK_PUBLISHER "Die Entwickler von Statistik Sortieralgorithmen" CACHE STRING
    "Who publishes the package: the Debian maintainer and the AppStream developer")
set(SORTIERSTATISTIK_CONTACT paket@sortierstatistik.invalid CACHE STRING
    "The publisher's e-mail address")
set(SORTIERSTATISTIK_HOMEPAGE "" CACHE STRING
    "The program's web page (https://...); empty: the package names none")
set(SORTIERSTATISTIK_SCREENSHOT_URL "" CACHE STRING
    "Where docs/screenshot-sorted.png is published (https://...); empty: the metainfo shows none")

# A desktop entry's name follows the rules of D-Bus names: two or more dot-separated elements of
# letters, digits and underscores, none starting with a digit.
if(NOT SORTIERSTATISTIK_APP_ID MATCHES "^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$")
    message(FATAL_ERROR "SORTIERSTATISTIK_APP_ID \"${SORTIERSTATISTIK_APP_ID}\" is no reverse-DNS "
        "id such as org.example.sortierstatistik")
endif()
if(NOT SORTIERSTATISTIK_CONTACT MATCHES "^[^@<> ]+@[^@<> ]+\\.[^@<> ]+$")
    message(FATAL_ERROR "SORTIERSTATISTIK_CONTACT \"${SORTIERSTATISTIK_CONTACT}\" is no e-mail "
        "address")
endif()
foreach(url_variable SORTIERSTATISTIK_HOMEPAGE SORTIERSTATISTIK_SCREENSHOT_URL)
    if(NOT ${url_variable} STREQUAL "" AND NOT ${url_variable} MATCHES "^https://[^ <>\"]+$")
        message(FATAL_ERROR "${url_variable} \"${${url_variable}}\" is neither empty nor an "
            "https:// address")
    endif()
endforeach()
