#!/usr/bin/env bash
# Writes the manual page zelvik-player(1), gzipped as Debian keeps manual
# pages, from the program's own words: help2man reads its --help and
# --version, and a section of its own holds the --help of each command.
# Usage: man_page.sh PROGRAM OUTPUT
set -euo pipefail
# The help as a UTF-8 terminal shows it ("[OPTION…]"), whatever the build's locale.
export LC_ALL=C.UTF-8
program=$1
output=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Plain text as troff: a backslash written as one, a line that begins with a
# dot or an apostrophe kept from being read as a request.
roff() { sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"; }

{
  echo '[COMMANDS]'
  for command in export evidence verify; do
    echo ".SS $command"
    echo '.nf'
    "$program" "$command" --help | roff
    echo '.fi'
  done
  cat <<'FILES'
[FILES]
.TP
.I config.sys
The camera's settings: beside the program, else at the root of the card
(the folder above DCIM).
.TP
.I ~/.config/zelvik-player/map.conf
The map's offline tiles, tile server, attribution and cache size.
.TP
.I ~/.cache/zelvik-player/map-tiles.mbtiles
The tile cache.
FILES
} >"$work/include.h2m"

name=$(basename "$program")
help2man --no-info --locale=C.UTF-8 --section=1 --name="player for the SD cards of a car dash camera" \
  --include="$work/include.h2m" --output="$work/$name.1" "$program"
gzip -9 -n -c "$work/$name.1" >"$output"
