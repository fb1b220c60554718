#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks what a desktop needs there:
# the player in bin/ and its browser module in lib/zelvik-player/, its desktop
# entry, its icon at every size of the hicolor theme, its AppStream metainfo,
# and that the three name one another.
# Usage: install_tree_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1
id=$2
version=$3

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/zelvik-player" ] || fail "bin/zelvik-player is missing or not executable"
# The map's module, where the installed player looks for it.
[ -f "$prefix/lib/zelvik-player/zelvik-map.so" ] || fail "lib/zelvik-player/zelvik-map.so is missing"

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "the desktop entry share/applications/$id.desktop is missing"
[ -f "$metainfo" ] || fail "the metainfo share/metainfo/$id.metainfo.xml is missing"
[ "$failures" -eq 0 ] || exit 1

# The desktop entry starts the installed program and names the installed icon.
entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_line=$(entry Exec)
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec=$exec_line does not start a program of bin/"
[ "$(entry Icon)" = "$id" ] || fail "Icon=$(entry Icon), the icons are named $id"
# The windows' class is the application id, so the desktop matches them to it.
[ "$(entry StartupWMClass)" = "$id" ] || fail "StartupWMClass=$(entry StartupWMClass), the windows' class is $id"
# "Open card…" starts the installed program with the folder chooser.
grep -qx 'Exec=zelvik-player --choose-folder' "$desktop" || fail "the desktop entry has no action opening the folder chooser"

# The manual page and the licence.
[ -f "$prefix/share/man/man1/zelvik-player.1.gz" ] || fail "the manual page share/man/man1/zelvik-player.1.gz is missing"
zcat "$prefix/share/man/man1/zelvik-player.1.gz" | grep -q '^\.SS evidence' || fail "the manual page does not tell of the evidence command"
copyright=$prefix/share/doc/zelvik-player/copyright
grep -qx 'License: MIT' "$copyright" 2>/dev/null || fail "share/doc/zelvik-player/copyright does not give the MIT licence"

# The icon at each size: that many pixels square, see-through at its corner,
# covered at its centre.
icons=$prefix/share/icons/hicolor
for size in 16 22 24 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/$id.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  read -r width height corner centre < <(identify -format "%w %h %[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]\n" "$png")
  [ "$width x $height" = "$size x $size" ] || fail "the ${size}x${size} icon is $width x $height"
  [ "$corner" = 0 ] || fail "the ${size}x${size} icon's corner is not transparent (alpha $corner)"
  [ "$centre" = 1 ] || fail "the ${size}x${size} icon's centre is not opaque (alpha $centre)"
done
svg=$icons/scalable/apps/$id.svg
rendered=$prefix/svg.png
if ! gdk-pixbuf-thumbnailer -s 128 "$svg" "$rendered" 2>/dev/null; then
  fail "the scalable icon does not render"
else
  [ "$(identify -format '%[fx:p{w/2,h/2}.a]' "$rendered")" = 1 ] || fail "the scalable icon draws nothing at its centre"
fi

# The metainfo names the application, launches the desktop entry, and its newest
# release is this version.
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "the metainfo's licence is not MIT"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is '$newest', the project's version $version"

[ "$failures" -eq 0 ] && echo "the install tree under a fresh prefix is whole"
exit $((failures > 0))
