# Sourced by ./run and ./test: installs the Debian packages the build, the tests and the
# program need, and nothing when they are all there. Works without a terminal (CI).

SORTIERSTATISTIK_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
    libboost-dev
    fonts-liberation fonts-dejavu-core
    qt6-translations-l10n
    libx11-dev xvfb xauth xdotool x11-utils imagemagick
    # A small window manager: the window's place on small screens, frame included.
    openbox
    # The Debian package, its manual pages, completion, icons and the judges of all three.
    help2man locales librsvg2-bin dpkg-dev man-db bash-completion
    lintian appstream desktop-file-utils
    # The batch runner's HTML report, rendered by a real browser in the tests.
    chromium
)

ensure_deps() {
    local missing=()
    local pkg
    for pkg in "${SORTIERSTATISTIK_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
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
