# shellcheck shell=bash disable=SC2034 # the package groups are read by name in ensure_deps
# Sourced by ./run and ./test: installs the Debian packages that are missing from the groups
# named, and nothing when they are all there. Works without a terminal (CI).
#   ensure_deps run                 building and running the programs (./run)
#   ensure_deps run package         and their Debian package (./run --paket)
#   ensure_deps run package test    and the tests and benchmarks (./test)
#   ensure_deps run test fuzz       and clang's libFuzzer for the fuzz targets (./test --fuzz)

# The build needs the icons' and manual pages' tools as well: they are part of it. Xvfb stands
# in for a display where there is none.
SORTIERSTATISTIK_PACKAGES_run=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libcli11-dev
    # The window manager's close request, read on X11.
    libxcb1-dev
    # Charts saved as SVG.
    qt6-svg-dev
    # The tones of "Sortierablauf".
    qt6-multimedia-dev
    # Spreadsheets (xlsx) from both programs.
    libxlsxwriter-dev
    fonts-liberation qt6-translations-l10n
    librsvg2-bin help2man locales
    xvfb x11-utils
)
# cpack reads the programs' library dependencies with dpkg-shlibdeps, and finds the programs
# among the files with file.
SORTIERSTATISTIK_PACKAGES_package=(dpkg-dev file)
SORTIERSTATISTIK_PACKAGES_test=(
    libgtest-dev libgmock-dev libbenchmark-dev libboost-dev nlohmann-json3-dev
    # The window and its real input events on a virtual display.
    libx11-dev xauth xdotool imagemagick fonts-dejavu-core
    # The clipboard's text for the paste keys.
    xclip
    # A small window manager: the window's place on small screens, frame included.
    openbox
    # A reader of workbooks that is not ours.
    python3-openpyxl
    # The package's judges, and the manual pages and completion as a user gets them.
    lintian appstream desktop-file-utils man-db bash-completion
    # The batch runner's HTML report, rendered by a real browser.
    chromium
)
# libFuzzer comes with clang; the fuzz targets are built only on request.
SORTIERSTATISTIK_PACKAGES_fuzz=(clang-14 libclang-rt-14-dev)

ensure_deps() {
    local missing=() group list pkg
    for group in "$@"; do
        list="SORTIERSTATISTIK_PACKAGES_${group}[@]"
        for pkg in "${!list}"; do
            if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
                missing+=("$pkg")
            fi
        done
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    # Everything goes to standard error: ./run --batch may be writing results to standard output.
    echo "Installiere fehlende Pakete: ${missing[*]}" >&2
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" \
        </dev/null >&2
}
