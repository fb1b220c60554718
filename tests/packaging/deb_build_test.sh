#!/usr/bin/env bash
# Builds the player's Debian package as scripts/package does, in a release
# build of its own (kept in WORK_DIR, so a second run only rebuilds what
# changed), and checks it: lintian finds no error and no warning; its name,
# version and homepage; the files it installs; and that whatever the player
# loads by name at run time (GStreamer elements, Leaflet, TLS for the tile
# server, fonts, and WebKit through the player's own map module) comes from a
# package it depends on.
# Arguments after VERSION go to scripts/package's configure step (the test
# build's compiler launcher, so that the release build reuses its cache).
# Usage: deb_build_test.sh SOURCE_DIR WORK_DIR APP_ID VERSION [CMAKE ARGS...]
set -euo pipefail
src=$1
work=$2
id=$3
version=$4
shift 4

build=$work/release
deb=$("$src/scripts/package" "$build" "$@" | tail -n 1)
[ -f "$deb" ] || { echo "FAIL: scripts/package made no zelvik-player package"; exit 1; }
ln -sf "$deb" "$work/zelvik-player.deb"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

[ "$(dpkg-deb -f "$deb" Package)" = zelvik-player ] || fail "the package is named $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$src/packaging/$id.metainfo.xml")
[ -n "$homepage" ] && [ "$(dpkg-deb -f "$deb" Homepage)" = "$homepage" ] ||
  fail "the package's Homepage '$(dpkg-deb -f "$deb" Homepage)' is not the metainfo's '$homepage'"

# Lintian as Debian checks a package: nothing above its notes.
if ! lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$work/lintian.txt" 2>&1; then
  cat "$work/lintian.txt"
  fail "lintian reports errors or warnings"
fi

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
# The map's module lies in a private folder of the multiarch library folder.
module=usr/lib/$(gcc -print-multiarch)/zelvik-player/zelvik-map.so
for file in usr/bin/zelvik-player "$module" "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
  "usr/share/icons/hicolor/48x48/apps/$id.png" "usr/share/icons/hicolor/scalable/apps/$id.svg" \
  usr/share/man/man1/zelvik-player.1.gz usr/share/doc/zelvik-player/copyright usr/share/doc/zelvik-player/changelog.gz; do
  grep -qx "./$file" <<<"$contents" || fail "the package does not install /$file"
done
# The changelog's newest entry is this version.
changelog_version=$(dpkg-parsechangelog -l "$src/packaging/changelog" -S Version)
[ "$changelog_version" = "$version" ] || fail "the changelog's newest entry is $changelog_version, not $version"

# The packages depended on, one name a line (versions and alternatives aside).
depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^$')
echo "Depends: $(tr '\n' ' ' <<<"$depends")"
# Fails unless the file is installed by a package of the Depends line.
from_depends() {
  local what=$1 file=$2 owner
  owner=$(dpkg -S "$file" 2>/dev/null | head -n 1 | cut -d: -f1) || true
  if [ -z "$owner" ]; then
    fail "$what: no package on this machine installs $file"
  elif ! grep -qx "$owner" <<<"$depends"; then
    fail "$what comes from $owner ($file), which the package does not depend on"
  fi
}

# The elements the player builds its graphs from, those that play the
# cameras' MJPEG and H.264 or H.265 clips in AVI, MOV or MP4, and the writers of
# the evidence excerpts (AVI, Matroska for H.265).
for element in playbin typefind appsink videoconvert videoscale audioconvert audioresample volume fakesink \
  autoaudiosink avidemux qtdemux jpegdec h264parse h265parse avdec_h264 avdec_h265 avimux matroskamux; do
  plugin=$(gst-inspect-1.0 "$element" 2>/dev/null | sed -n 's/^ *Filename *//p')
  if [ -z "$plugin" ]; then
    fail "GStreamer has no element $element on this machine"
  else
    from_depends "the element $element" "$(readlink -f "$plugin")"
  fi
done
from_depends "Leaflet" /usr/share/javascript/leaflet/leaflet.js
# The map's module, loaded when the first map is shown: the player itself
# links neither WebKit nor the map service's libraries, and the libraries the
# module links come from Depends.
unpacked=$work/unpacked
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
player_links=$(ldd "$unpacked/usr/bin/zelvik-player")
for library in webkit2gtk libsoup sqlite3; do
  if grep -q "$library" <<<"$player_links"; then fail "the player links $library itself"; fi
done
webkit=$(ldd "$unpacked/$module" | sed -n 's/^\s*libwebkit2gtk[^ ]* => \([^ ]*\) .*/\1/p')
if [ -z "$webkit" ]; then
  fail "the module /$module links no WebKit"
else
  from_depends "WebKit, linked by the map's module" "$(readlink -f "$webkit")"
fi
rm -rf "$unpacked"
from_depends "TLS for the tile server" "/usr/lib/$(gcc -print-multiarch)/gio/modules/libgiognutls.so"
for family in "Times New Roman" "DejaVu Sans"; do
  from_depends "the font $family" "$(readlink -f "$(fc-match -f '%{file}' "$family")")"
done

[ "$failures" -eq 0 ] && echo "$deb is whole"
exit $((failures > 0))
