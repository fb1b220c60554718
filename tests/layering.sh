#!/usr/bin/env bash
# The layering of the sources:
# - the program's own folders may include platform interfaces, never a toolkit or
#   media library: only platform/ touches GTK, GStreamer, WebKit, GLib, Cairo, Pango;
# - GTK, GStreamer and WebKit stay inside platform/gtk/;
# - the program's own folders include only folders of a lower level than their own.
set -u
root=${1:-.}
cd "$root" || exit 2
status=0

# Levels of the program's folders, from the bottom (see each folder's README.md).
declare -A level=(
  [controls]=0 [recordings]=0
  [device]=1 [playback]=1 [trips]=1
  [clip_list]=2 [map]=2 [capture]=2 [about]=2 [evidence]=2
  [app]=3
)
folders=("${!level[@]}")

pattern='#[[:space:]]*include[[:space:]]*[<"](gtk/|gdk/|gst/|glib|gio/|webkit|cairo|pango|libsoup|sqlite|JavaScriptCore|jsc/|X11/)'
hits=$(grep -rnE "$pattern" "${folders[@]}" 2>/dev/null)
if [ -n "$hits" ]; then
  echo "toolkit headers included outside platform/:"
  echo "$hits"
  status=1
fi
gtk_in_headless=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](gtk/|gdk/|gst/|webkit)' platform/headless platform/raster platform/*.h platform/*.cpp 2>/dev/null)
if [ -n "$gtk_in_headless" ]; then
  echo "GTK, GStreamer or WebKit included outside platform/gtk/:"
  echo "$gtk_in_headless"
  status=1
fi

# Every folder of the program has a level.
for dir in */; do
  dir=${dir%/}
  case "$dir" in platform|res|tools|tests|scripts|fuzz|build*|card) continue ;; esac
  if compgen -G "$dir/*.cpp" >/dev/null || compgen -G "$dir/*.h" >/dev/null; then
    [ -n "${level[$dir]+x}" ] || { echo "the folder $dir/ has no level in tests/layering.sh"; status=1; }
  fi
done

# Includes go downward only.
for from in "${folders[@]}"; do
  [ -d "$from" ] || continue
  while IFS=: read -r file line target; do
    [ -n "$file" ] || continue
    to=${target%%/*}
    [ "$to" = "$from" ] && continue
    [ -n "${level[$to]+x}" ] || continue
    if [ "${level[$to]}" -ge "${level[$from]}" ]; then
      echo "$file:$line: $from/ (level ${level[$from]}) includes $to/ (level ${level[$to]}): includes go downward only"
      status=1
    fi
  done < <(grep -rnoE '#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$from" | sed -E 's/#[[:space:]]*include[[:space:]]*"//')
done

[ $status -eq 0 ] && echo "layering ok"
exit $status
