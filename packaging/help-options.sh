#!/bin/sh
# Runs the batch runner for help2man with its option names written "-l, --laeufe", the form in
# which help2man recognises (and sets in bold) both names of an option.
program=$1
shift
"$program" "$@" | sed 's/^\(  -[[:alnum:]]\),--/\1, --/'
