#!/usr/bin/env bash
# Renews the README's pictures of "Sortierablauf" from the dialog's own frames, drawn offscreen:
# docs/screenshot-watch.png, docs/screenshot-race.png and the animation docs/sortierablauf.gif.
# Usage: scripts/watch-pictures.sh   (from the repository, after cmake --preset release)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset release --target watch_pictures >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/release/tests/e2e/watch_pictures "$work"
cp "$work/sortierablauf.png" docs/screenshot-watch.png
cp "$work/wettrennen.png" docs/screenshot-race.png
# Three quarters of the size, 12 frames a second, the last one held; frames that differ only
# in the bars are stored as those rectangles.
convert -delay 8 "$work"/frames/*.png -delay 200 "$work/sortierablauf.png" -loop 0 \
    -resize 75% -layers Optimize docs/sortierablauf.gif
ls -l docs/screenshot-watch.png docs/screenshot-race.png docs/sortierablauf.gif
