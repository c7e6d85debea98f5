#!/usr/bin/env bash
# The Debian package as a user gets it: "build" makes it with cpack from the build folder and
# unpacks it with dpkg -x into a fresh root; the other checks look at that root.
# Usage: package_test.sh CHECK BUILD_DIR WORK_DIR PACKAGE_VERSION SOURCE_DIR
#   CHECK is one of build, files, versions, programs, manuals, completion, icons, judges.
set -euo pipefail
check=$1 build=$2 work=$(realpath -m "$3") version=$4 source=$5
root=$work/root
deb=$work/sortierstatistik_${version}_amd64.deb
batch=$root/usr/bin/sortierstatistik-batch
desktop_id=de.sortierstatistik.Sortierstatistik

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Every file the package holds, and nothing else.
expected_files() {
    cat <<EOF
usr/bin/sortierstatistik
usr/bin/sortierstatistik-batch
usr/share/applications/$desktop_id.desktop
usr/share/bash-completion/completions/sortierstatistik-batch
usr/share/doc/sortierstatistik/changelog.Debian.gz
usr/share/doc/sortierstatistik/copyright
usr/share/icons/hicolor/128x128/apps/$desktop_id.png
usr/share/icons/hicolor/256x256/apps/$desktop_id.png
usr/share/icons/hicolor/32x32/apps/$desktop_id.png
usr/share/icons/hicolor/48x48/apps/$desktop_id.png
usr/share/icons/hicolor/64x64/apps/$desktop_id.png
usr/share/icons/hicolor/scalable/apps/$desktop_id.svg
usr/share/man/man1/sortierstatistik-batch.1.gz
usr/share/man/man1/sortierstatistik.1.gz
usr/share/metainfo/$desktop_id.metainfo.xml
EOF
}

# The long options that the batch runner's --help lists ("  -l,--laeufe N   ...").
long_options() {
    "$batch" --help | sed -n 's/^ *\(-[[:alnum:]], *\)\{0,1\}\(--[a-z][a-z-]*\).*/\2/p'
}

check_build() {
    rm -rf "$work"
    mkdir -p "$work"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack failed"; return; }
    [ -f "$deb" ] || { fail "cpack wrote $(cd "$work" && ls -- *.deb), not ${deb##*/}"; return; }
    dpkg-deb -x "$deb" "$root"
    dpkg-deb -e "$deb" "$work/control"
}

check_files() {
    local found
    found=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
    diff -u <(expected_files | LC_ALL=C sort) <(echo "$found") >&2 ||
        fail "the package holds other files than expected (diff above: - expected, + found)"
    # Every file where the package's own list puts it, with the content it recorded.
    (cd "$root" && md5sum --check --quiet "$work/control/md5sums") >&2 ||
        fail "files differ from the package's md5sums"

    local field=$work/control/control depends
    depends=$(sed -n 's/^Depends: //p' "$field")
    # Given by hand, and computed from the programs' libraries.
    for package in fonts-liberation qt6-translations-l10n libc6 libqt6widgets6 libstdc++6; do
        [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
    done
    grep -qx 'Architecture: amd64' "$field" || fail "the package is not for amd64"
}

# The version in project() reaches the file name, the control file, the batch runner, the
# changelog and the metainfo.
check_versions() {
    local upstream=${version%-*} text
    [ "$(sed -n 's/^Version: //p' "$work/control/control")" = "$version" ] ||
        fail "control Version is not $version"
    text=$("$batch" --version) || fail "--version ended with exit code $?"
    [ "$text" = "sortierstatistik-batch $upstream" ] || fail "--version printed \"$text\""
    text=$(zcat "$root/usr/share/doc/sortierstatistik/changelog.Debian.gz" |
        dpkg-parsechangelog --file - --show-field Version)
    [ "$text" = "$version" ] || fail "the changelog's latest entry is $text, not $version"
    text=$(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/$desktop_id.metainfo.xml" |
        head -n 1)
    [ "$text" = "<release version=\"$upstream\"" ] || fail "the metainfo's newest release: $text"
}

check_programs() {
    local out status=0 missing
    out=$("$batch" --laeufe 2 --elemente 10 --seed 1 2>/dev/null) || status=$?
    [ "$status" -eq 0 ] || fail "a small measurement ended with exit code $status"
    [ "$(echo "$out" | wc -l)" -eq $((1 + 2 * 9)) ] ||
        fail "a small measurement wrote $(echo "$out" | wc -l) lines, not a header and 18 rows"
    # The window cannot be run here without a display of its own (the e2e tests do that with the
    # build's program); that the system has every library it was linked with is checked here.
    missing=$(ldd "$root/usr/bin/sortierstatistik" | grep 'not found' || true)
    [ -z "$missing" ] || fail "the window program lacks libraries: $missing"
}

check_manuals() {
    local page text warnings option
    for page in sortierstatistik sortierstatistik-batch; do
        local file=$root/usr/share/man/man1/$page.1.gz
        gzip --test "$file" || { fail "$page.1.gz is no gzip file"; continue; }
        warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "man warns about $page.1: $warnings"
        text=$(MANWIDTH=80 man -E UTF-8 -l "$file" 2>/dev/null)
        [[ $text == *"BEZEICHNUNG"*"$page - "*"BESCHREIBUNG"*"SIEHE AUCH"* ]] ||
            fail "$page.1 lacks its German sections or its name line"
    done
    # help2man reads the options from --help: none of them may get lost on the way.
    text=$(MANWIDTH=200 man -E UTF-8 -l "$root/usr/share/man/man1/sortierstatistik-batch.1.gz")
    for option in $(long_options); do
        [[ $text == *"$option"* ]] || fail "the batch runner's manual page lacks $option"
    done
}

# Completes the command line "sortierstatistik-batch $1" at its end as bash does (a word with
# "=" is three words to bash) and prints the offers sorted, one per line.
complete_line() {
    bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        COMP_LINE=$2
        COMP_POINT=${#COMP_LINE}
        COMP_WORDS=()
        read -ra typed <<<"$COMP_LINE"
        [[ $COMP_LINE == *" " ]] && typed+=("")
        for word in "${typed[@]}"; do
            if [[ $word == *=* ]]; then
                COMP_WORDS+=("${word%%=*}" "=" "${word#*=}")
            else
                COMP_WORDS+=("$word")
            fi
        done
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _sortierstatistik_batch sortierstatistik-batch "${COMP_WORDS[COMP_CWORD]}" \
            "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort
    ' complete_line "$root/usr/share/bash-completion/completions/sortierstatistik-batch" \
        "sortierstatistik-batch $1"
}

check_completion() {
    export PATH=$root/usr/bin:$PATH
    local files=$work/completion-files
    mkdir -p "$files"
    touch "$files/ergebnisse.csv" "$files/ergebnisse.json" "$files/bericht.html"

    # line | offers, sorted and separated by spaces ("" for none)
    local -a cases=(
        "--vor|--vorsortierung"
        "--ver|--version"
        "--format j|json"
        "--format=t|tabelle"
        "-a b|bubble bucket"
        "--vorsortierung a|absteigend alle aufsteigend"
        "--vorsortierung zufall,g|zufall,gleich"
        "-e 10,100,5|10,100,500"
        "--laeufe |"
        "--seed 1|"
        "--ausgabe $files/ergebnisse.|$files/ergebnisse.csv $files/ergebnisse.json"
        "--laeufe 5 --zae|--zaehlen"
    )
    local entry line want got
    for entry in "${cases[@]}"; do
        line=${entry%|*} want=${entry##*|}
        got=$(complete_line "$line" | paste -sd ' ')
        [ "$got" = "$want" ] || fail "completing \"$line\" offers \"$got\", not \"$want\""
    done

    # Every option of --help is offered.
    local option offers
    offers=$(complete_line "--")
    for option in $(long_options); do
        grep -qx -- "$option" <<<"$offers" || fail "completing \"--\" does not offer $option"
    done
    # Every value the program accepts is offered: a wrong value makes it name them all
    # ("... erwartet a, b oder c, nicht „x“.", for lists "... oder c, eine oder mehrere durch
    # Kommas getrennt, nicht „x“.").
    local message values value
    for option in --vorsortierung --algorithmus --format; do
        message=$("$batch" "$option" falsch 2>&1 || true)
        values=$(sed -n 's/.* erwartet \(.*\), nicht „falsch“.*/\1/p' <<<"$message" |
            sed 's/, eine oder mehrere durch Kommas getrennt$//; s/ oder /, /g; s/, /\n/g')
        [ -n "$values" ] || { fail "$option: no list of values in its error message"; continue; }
        offers=$(complete_line "$option ")
        for value in $values; do
            grep -qx -- "$value" <<<"$offers" || fail "completing $option does not offer $value"
        done
    done
}

# Each icon, the scalable one rendered at 32 px included, shows the window's icon: brought to
# the window icon's grid it matches pixel for pixel at the multiples of 32 px, and closely at
# 48 px, where the picture's edges fall between pixels.
check_icons() {
    local xpm=$source/app/resources/icon.xpm size png reference error
    local scalable=$root/usr/share/icons/hicolor/scalable/apps/$desktop_id.svg
    rsvg-convert --width=32 --height=32 --output="$work/scalable-32.png" "$scalable"
    local -a icons=("32 $work/scalable-32.png")
    for size in 32 48 64 128 256; do
        icons+=("$size $root/usr/share/icons/hicolor/${size}x$size/apps/$desktop_id.png")
    done
    local icon
    for icon in "${icons[@]}"; do
        size=${icon%% *} png=${icon#* }
        [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] ||
            { fail "${png#"$root"} is not ${size}x$size"; continue; }
        reference=$work/reference-$size.png
        convert "$xpm" -filter point -resize "${size}x$size" "$reference"
        # compare ends with exit code 1 when the pictures differ at all.
        error=$(compare -metric RMSE "$png" "$reference" null: 2>&1 || true)
        # "5806.28 (0.0885981)": the part in brackets, from 0 to 1.
        error=${error##*(} error=${error%)}
        if ((size % 32 == 0)); then
            awk -v e="$error" 'BEGIN { exit !(e == 0) }' ||
                fail "${png#"$root"} differs from the window icon (RMSE $error)"
        else
            awk -v e="$error" 'BEGIN { exit !(e < 0.12) }' ||
                fail "${png#"$root"} does not look like the window icon (RMSE $error)"
        fi
    done
}

check_judges() {
    lintian --fail-on error "$deb" >&2 || fail "lintian reports errors"
    appstreamcli validate --no-net "$root/usr/share/metainfo/$desktop_id.metainfo.xml" >&2 ||
        fail "appstreamcli rejects the metainfo"
    appstreamcli validate-tree --no-net "$root" >&2 || fail "appstreamcli rejects the tree"
    desktop-file-validate "$root/usr/share/applications/$desktop_id.desktop" >&2 ||
        fail "desktop-file-validate rejects the desktop entry"
}

case $check in
    build | files | versions | programs | manuals | completion | icons | judges) "check_$check" ;;
    *) echo "unknown check $check" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || exit 1
echo ok
