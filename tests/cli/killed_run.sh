#!/usr/bin/env bash
# Usage: killed_run.sh PATH/TO/sortierstatistik-batch
# Kills the batch runner in the middle of a long run and checks that the output path still
# holds the earlier file and that nothing else is left in the folder; then checks that a
# complete run replaces the file with a whole one.
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
target=$dir/ergebnisse.csv
earlier="frühere Ergebnisse"
echo "$earlier" >"$target"

fail() {
    echo "$*" >&2
    exit 1
}

expect_only_target() {
    local others
    others=$(ls -A "$dir" | grep -vx 'ergebnisse.csv' || true)
    [ -z "$others" ] || fail "after $1 the folder still holds: $others"
}

# SIGINT is left out: a shell without job control starts background programs with SIGINT
# ignored, so it would not reach the program here.
for signal in KILL TERM; do
    # A run of a minute or more even in a release build.
    "$program" --laeufe 1000 --elemente 10000 --algorithmus bubble --seed 1 \
        --ausgabe "$target" 2>/dev/null &
    pid=$!
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "the run ended before SIG$signal"
    kill -"$signal" "$pid"
    status=0
    wait "$pid" 2>/dev/null || status=$?
    [ "$status" -ne 0 ] || fail "exit code 0 after SIG$signal"
    [ "$(cat "$target")" = "$earlier" ] || fail "the earlier file changed after SIG$signal"
    expect_only_target "SIG$signal"
done

"$program" --laeufe 20 --elemente 100 --algorithmus alle --seed 1 --ausgabe "$target" \
    2>/dev/null || fail "the complete run ended with exit code $?"
[ "$(head -n 1 "$target")" = \
    "lauf,algorithmus,implementierung,vorsortierung,elemente,start,ende,dauer_ns,sortiert,gleiche_werte" ] ||
    fail "unexpected header: $(head -n 1 "$target")"
lines=$(wc -l <"$target")
[ "$lines" -eq $((1 + 20 * 9)) ] || fail "$lines lines instead of $((1 + 20 * 9))"
[ "$(tail -c 1 "$target" | od -An -c | tr -d ' ')" = '\n' ] || fail "the last line is incomplete"
expect_only_target "the complete run"
echo "ok"
