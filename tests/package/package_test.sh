#!/usr/bin/env bash
# The Debian package as a user gets it: "build" makes it with cpack from the build folder and
# unpacks it with dpkg -x into a fresh root; the other checks look at that root.
# Usage: package_test.sh CHECK BUILD_DIR WORK_DIR PACKAGE_VERSION APP_ID ADDRESS...
#   CHECK is one of build, files, versions, programs, manuals, completion, icons, desktop,
#   addresses, judges; APP_ID is the application id the package was configured with, and the
#   ADDRESSes are the e-mail addresses and URLs its publisher gave.
set -euo pipefail
check=$1 build=$2 work=$(realpath -m "$3") version=$4 desktop_id=$5
shift 5
publisher_addresses=("$@")
root=$work/root
deb=$work/sortierstatistik_${version}_amd64.deb
batch=$root/usr/bin/sortierstatistik-batch
man=$root/usr/share/man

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
usr/share/icons/hicolor/16x16/apps/$desktop_id.png
usr/share/icons/hicolor/256x256/apps/$desktop_id.png
usr/share/icons/hicolor/32x32/apps/$desktop_id.png
usr/share/icons/hicolor/48x48/apps/$desktop_id.png
usr/share/icons/hicolor/64x64/apps/$desktop_id.png
usr/share/icons/hicolor/scalable/apps/$desktop_id.svg
usr/share/man/de/man1/sortierstatistik-batch.1.gz
usr/share/man/de/man1/sortierstatistik.1.gz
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
    for package in fonts-liberation qt6-translations-l10n libc6 libqt6widgets6 libqt6multimedia6 libstdc++6; do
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

# The manual pages of both programs, in English (man1) and German (de/man1): each one
# formats without warnings, in its language's section headings, and the batch runner's pages
# name every option of its --help. man picks the page of the user's language.
check_manuals() {
    local language page file text warnings option
    # language | headings in order ("PAGE - " stands for the page's name line)
    local -a languages=(
        "en|NAME|PAGE - |DESCRIPTION|SEE ALSO"
        "de|BEZEICHNUNG|PAGE - |BESCHREIBUNG|SIEHE AUCH"
    )
    local entry headings heading rest
    local -a wanted
    for entry in "${languages[@]}"; do
        language=${entry%%|*} headings=${entry#*|}
        for page in sortierstatistik sortierstatistik-batch; do
            file=$man/man1/$page.1.gz
            [ "$language" = en ] || file=$man/$language/man1/$page.1.gz
            gzip --test "$file" || { fail "${file#"$root"} is no gzip file"; continue; }
            warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
            [ -z "$warnings" ] || fail "man warns about ${file#"$root"}: $warnings"
            text=$(MANWIDTH=200 man -E UTF-8 -l "$file" 2>/dev/null)
            rest=$text
            IFS='|' read -ra wanted <<<"${headings//PAGE/$page}"
            for heading in "${wanted[@]}"; do
                [[ $rest == *"$heading"* ]] ||
                    { fail "${file#"$root"} lacks \"$heading\" or has it out of order"; break; }
                rest=${rest#*"$heading"}
            done
            # help2man makes the German page from --help, the English one is written by hand.
            if [ "$page" = sortierstatistik-batch ]; then
                for option in $(long_options); do
                    [[ $text == *"$option"* ]] || fail "${file#"$root"} lacks $option"
                done
            fi
        done
    done

    # man looks in LANGUAGE/man1 first for a user of that language, and in man1 for any other.
    # The locales are built here: the system need not have them.
    local locales=$work/locales locale want got
    mkdir -p "$locales"
    for locale in de_DE en_US; do
        [ -d "$locales/$locale.UTF-8" ] ||
            localedef --inputfile=$locale --charmap=UTF-8 "$locales/$locale.UTF-8" 2>/dev/null ||
            { fail "could not build the locale $locale.UTF-8"; return; }
    done
    # LANG | the page man shows
    local -a cases=(
        "de_DE.UTF-8|$man/de/man1/sortierstatistik.1.gz"
        "en_US.UTF-8|$man/man1/sortierstatistik.1.gz"
        "C.UTF-8|$man/man1/sortierstatistik.1.gz"
    )
    for entry in "${cases[@]}"; do
        locale=${entry%%|*} want=${entry#*|}
        for page in sortierstatistik sortierstatistik-batch; do
            # MANPATH, not -M: man looks for translations only along the former.
            got=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LOCPATH="$locales" LANG="$locale" \
                MANPATH="$man" man -w "$page" 2>&1)
            [ "$got" = "${want/sortierstatistik.1/$page.1}" ] ||
                fail "with LANG=$locale man finds ${got#"$root"} for $page"
        done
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
        "--eingabe $files/bericht.|$files/bericht.html"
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
    # Kommas getrennt, nicht „x“.", and where the window's captions count too "... oder c (in
    # beliebiger Schreibung, ...)").
    local message values value
    for option in --vorsortierung --algorithmus --format; do
        message=$("$batch" "$option" falsch 2>&1 || true)
        values=$(sed -n 's/.* erwartet \(.*\), nicht „falsch“.*/\1/p' <<<"$message" |
            sed 's/, eine oder mehrere durch Kommas getrennt$//; s/ (in beliebiger Schreibung[^)]*)//;
                 s/ oder /, /g; s/, /\n/g')
        [ -n "$values" ] || { fail "$option: no list of values in its error message"; continue; }
        offers=$(complete_line "$option ")
        for value in $values; do
            grep -qx -- "$value" <<<"$offers" || fail "completing $option does not offer $value"
        done
    done
}

# Every icon has its size. From 64 px up each is drawn for its size: shrunk to 32 px and blown
# up again it loses detail, which an icon that is itself a blown-up 32 px picture would not.
check_icons() {
    local size png error
    local scalable=$root/usr/share/icons/hicolor/scalable/apps/$desktop_id.svg
    rsvg-convert --width=256 --height=256 --output="$work/scalable-256.png" "$scalable" ||
        fail "the scalable icon does not render"
    local -a icons=("256 $work/scalable-256.png")
    for size in 16 32 48 64 128 256; do
        icons+=("$size $root/usr/share/icons/hicolor/${size}x$size/apps/$desktop_id.png")
    done
    local icon
    for icon in "${icons[@]}"; do
        size=${icon%% *} png=${icon#* }
        [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] ||
            { fail "${png#"$root"} is not ${size}x$size"; continue; }
        ((size >= 64)) || continue
        # compare ends with exit code 1 when the pictures differ at all.
        error=$(convert "$png" -filter box -resize 32x32 -filter point -resize "${size}x$size" \
            - | compare -metric RMSE "$png" - null: 2>&1 || true)
        # "5806.28 (0.0885981)": the part in brackets, from 0 to 1.
        error=${error##*(} error=${error%)}
        awk -v e="$error" 'BEGIN { exit !(e > 0.05) }' ||
            fail "${png#"$root"} is a 32 px picture blown up (RMSE $error against one)"
    done
}

# The desktop entry starts the installed program, names the installed icons, and names the
# window class that the program's window gets (its file name: see the e2e test DesktopEntry);
# the metainfo describes that entry.
check_desktop() {
    local entry=$root/usr/share/applications/$desktop_id.desktop field program
    field() { sed -n "s/^$1=//p" "$entry"; }
    program=$(field Exec)
    program=${program%% *}
    [ -x "$root/usr/bin/$program" ] || fail "Exec names $program, which is not in /usr/bin"
    [ "$(field StartupWMClass)" = "$program" ] ||
        fail "StartupWMClass is \"$(field StartupWMClass)\", not the program's name $program"
    [ "$(field Icon)" = "$desktop_id" ] || fail "Icon is \"$(field Icon)\", not $desktop_id"
    local metainfo=$root/usr/share/metainfo/$desktop_id.metainfo.xml
    grep -qx "  <id>$desktop_id</id>" "$metainfo" || fail "the metainfo's id is not $desktop_id"
    grep -qx "  <launchable type=\"desktop-id\">$desktop_id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $desktop_id.desktop"
}

# The package names no e-mail address or web address but those its publisher gave, and the
# standards' own.
check_addresses() {
    local -a allowed=("${publisher_addresses[@]}"
        https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
        # The names of XML namespaces (the icon's, the batch runner's report's), no addresses.
        http://www.w3.org/2000/svg http://www.w3.org/1999/xhtml)
    local file found address
    while IFS= read -r -d '' file; do
        found=$( (if [[ $file == *.gz ]]; then zcat "$file"; else cat "$file"; fi) |
            grep -aoE 'https?://[^][ "<>()]+|[[:alnum:]._%+-]+@[[:alnum:].-]+\.[[:alpha:]]+' || true)
        for address in $found; do
            [[ " ${allowed[*]} " == *" $address "* ]] ||
                fail "${file#"$root"} names $address, which the publisher did not give"
        done
    done < <(find "$root" "$work/control/control" -type f ! -name '*.png' -print0)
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
    build | files | versions | programs | manuals | completion | icons | desktop | addresses | judges)
        "check_$check"
        ;;
    *) echo "unknown check $check" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || exit 1
echo ok
