#!/usr/bin/env bash
# Installs the player's Debian package on this machine with dpkg, which refuses
# it unless every package it depends on is there; runs the installed player from
# the PATH on a clip of a small card under the display, until its main window
# shows with the window class its desktop entry names and its map draws the
# marker (Leaflet read from the system's copy); when the player knows
# --version, that it names the package's version; then removes the package.
# Needs root: it skips without (status 77).
# Usage: deb_install_test.sh DEB MAKE_CARD
set -euo pipefail
deb=$1
make_card=$2

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
# One run at a time on this machine: the package is installed system-wide.
exec 9>/tmp/zelvik-player-package-test.lock
flock 9

# What this run must undo, kept where a run that was killed before its end
# leaves it for the next: the package it installed, and a config.sys that a
# player, run as root, might write beside itself into /usr/bin (it must not).
state=/var/tmp/zelvik-player-package-test
undo() {
  if [ -f "$state/config-made" ]; then rm -f /usr/bin/config.sys; fi
  if [ -f "$state/installed" ]; then dpkg -r zelvik-player >/dev/null || echo "FAIL: dpkg -r zelvik-player"; fi
  rm -rf "$state"
}
undo

work=$(mktemp -d)
player=""
cleanup() {
  if [ -n "$player" ]; then kill "$player" 2>/dev/null || true; wait "$player" 2>/dev/null || true; fi
  undo
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() {
  echo "FAIL: $*"
  if [ -f "$work/player.log" ]; then echo "the player said:"; cat "$work/player.log"; fi
  exit 1
}

mkdir -p "$state"
[ -e /usr/bin/config.sys ] || touch "$state/config-made"
touch "$state/installed"
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i $deb"; }
[ "$(command -v zelvik-player)" = /usr/bin/zelvik-player ] || fail "zelvik-player on the PATH is '$(command -v zelvik-player)'"

# A player that knows --version must name the package's version.
version=$(dpkg-deb -f "$deb" Version)
if timeout 20 zelvik-player --version >"$work/version.txt" 2>&1; then
  grep -qF "$version" "$work/version.txt" || fail "zelvik-player --version says '$(cat "$work/version.txt")', not $version"
fi

ASAN_OPTIONS=detect_leaks=0 "$make_card" "$work/card" --clips 2 --seconds 5 --fps 5 --jobs 2 >/dev/null
clips=("$work"/card/DCIM/00000/*.avi)
clip=${clips[0]}

# The player's settings and pages stay in the test's folders; its map draws from
# the card's offline tiles and never goes online.
mkdir -p "$work/config/zelvik-player" "$work/run" "$work/cache" "$work/data"
printf '[map]\ntile-url=\ncache-size-mb=0\n' >"$work/config/zelvik-player/map.conf"
(cd "$work" && exec env XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" XDG_CACHE_HOME="$work/cache" \
  XDG_DATA_HOME="$work/data" GSETTINGS_BACKEND=memory \
  ZELVIK_ANSWER_MESSAGE_BOXES=1 zelvik-player --offline-tiles="$work/card/map-tiles.mbtiles" "$clip" \
  2>"$work/player.log") &
player=$!

window=""
for _ in $(seq 1 150); do
  window=$(xdotool search --onlyvisible --name '^Zelvik Player$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$player" 2>/dev/null || fail "the installed player ended before its main window showed"
  sleep 0.2
done
[ -n "$window" ] || fail "the installed player's main window did not show"

wm_class=$(dpkg -L zelvik-player | grep '/usr/share/applications/.*\.desktop$' | xargs sed -n 's/^StartupWMClass=//p')
xprop -id "$window" WM_CLASS | grep -q "\"$wm_class\"" ||
  fail "the window's class ($(xprop -id "$window" WM_CLASS)) is not the desktop entry's StartupWMClass $wm_class"

# The map canvas lies at (630, 62), 355 x 357, in the main window; the marker's
# red body sits 12 pixels above its centre once Leaflet has drawn the map.
pin=0
for _ in $(seq 1 100); do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  read -r red green blue < <(import -window root -crop "1x1+$((X + 630 + 177))+$((Y + 62 + 178 - 12))" \
    -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]\n' info:)
  if [ "$red" -gt 200 ] && [ "$green" -lt 90 ] && [ "$blue" -lt 90 ]; then
    pin=1
    break
  fi
  kill -0 "$player" 2>/dev/null || fail "the installed player ended while its map loaded"
  sleep 0.2
done
[ "$pin" = 1 ] || fail "the installed player's map shows no marker"
! grep -q "^zelvik-player: " "$work/player.log" || fail "the installed player reported a problem"
if [ -f "$state/config-made" ] && [ -e /usr/bin/config.sys ]; then
  fail "the installed player, run as root, made /usr/bin/config.sys"
fi
# The player's files are under its own name; its browser keeps nothing on disk.
for folder in "$work"/cache/* "$work"/data/*; do
  case ${folder##*/} in
    ZelvikPlayer | org.zelvik.Player | webkitgtk) fail "the installed player made ${folder#"$work"/}" ;;
  esac
done
echo "the installed player shows its window and its map"
