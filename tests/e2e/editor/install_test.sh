#!/usr/bin/env bash
# cmake --install into a fresh prefix: the programs, the data, the Tiled extension and
# the desktop entry land in the usual places, and the installed editor runs in a folder
# holding nothing but a tile group (its data from PREFIX/share/tarnek).
# Arguments: the build folder.
set -u
build=$(realpath "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cmake --install "$build" --prefix "$root/prefix" >"$root/install.txt" 2>&1 || { cat "$root/install.txt"; fail "cmake --install"; }
for f in bin/tarnek bin/tovview share/tarnek/STAND.PAL share/tarnek/HFONT.FNT share/tarnek/EFONT.FNT \
         share/tarnek/SAMPLE.TIL share/tarnek/SAMPLE.MAP share/applications/tarnek.desktop; do
  [ -f "$root/prefix/$f" ] || fail "$f not installed"
done
if [ -f "$(dirname "$0")/../../../tiled/tarnek.js" ]; then
  [ -f "$root/prefix/share/tarnek/tiled/tarnek.js" ] || fail "the Tiled extension not installed"
fi
grep -q '^Exec=tarnek' "$root/prefix/share/applications/tarnek.desktop" || fail "the desktop entry does not start tarnek"

mkdir "$root/maps"
cp "$root/prefix/share/tarnek/SAMPLE.TIL" "$root/maps/"
printf 'type sample.til\\r\nwait 3\nclick left 300 345\ntype a.map\\r\nwait 2\nclick left 320 330\n' >"$root/maps/s.txt"
(cd "$root/maps" && env -u DISPLAY TARNEK_CLASSIC=0 TARNEK_VIDEO=headless TARNEK_SCRIPT=s.txt \
  ASAN_OPTIONS=detect_leaks=0 "$root/prefix/bin/tarnek" 2>err.txt) || fail "the installed editor: $(cat "$root/maps/err.txt")"
[ "$(stat -c %s "$root/maps/A.MAP")" = 12056 ] || fail "no map saved"
for f in STAND.PAL HFONT.FNT EFONT.FNT; do [ ! -e "$root/maps/$f" ] || fail "$f was copied"; done
env -u DISPLAY "$root/prefix/bin/tarnek" --help | grep -q '^usage: tarnek' || fail "--help"
echo "PASSED: installed, and the installed editor runs on the installed data"
