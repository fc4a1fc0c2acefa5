#!/usr/bin/env bash
# The editor's additions in a real window under a virtual X server, used as a person
# would with xdotool: quick clicks, Ctrl+Z, keys typed while editing, the end of the
# program by signal or by the window's close button, autosave and backups.
# Arguments: the tarnek binary, the data folder, the window-closing helper.
# Exit status 77 (skipped) when Xvfb or xdotool is missing.
set -u
tarnek=$(realpath "$1") data=$(realpath "$2") close=$(realpath "$3")
for tool in Xvfb xdotool; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done

root=$(mktemp -d)
xvfb_pid=
tarnek_pid=
cleanup() {
  [ -n "$tarnek_pid" ] && kill -KILL $tarnek_pid 2>/dev/null
  [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAILED ($case): $*"; [ -f "$work/stderr.txt" ] && sed 's/^/  stderr: /' "$work/stderr.txt"; exit 1; }

# 800x600: the window is scaled by 1, so window pixels are screen pixels.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$root/display" 2>"$root/xvfb.txt" &
xvfb_pid=$!
for i in $(seq 50); do [ -s "$root/display" ] && break; sleep 0.1; done
[ -s "$root/display" ] || { echo "FAILED: Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$root/display")
unset TARNEK_VIDEO TARNEK_SCRIPT TARNEK_NOMOUSE TARNEK_NOVESA TARNEK_LATCH TARNEK_BACKUP
export TARNEK_CLASSIC=0 TARNEK_AUTOSAVE=${TARNEK_AUTOSAVE_TEST:-600}

# A fresh folder with the default data; the editor started there (extra arguments are
# its command line), its window found, the tile group named at the prompt.
start() {
  case=$1; shift
  work=$root/$case
  mkdir -p "$work"
  cp "$data"/STAND.PAL "$data"/HFONT.FNT "$data"/EFONT.FNT "$data"/SAMPLE.TIL "$work"/
  # SDL and the X libraries keep some memory to the end; that is not ours to find. A
  # background job starts with SIGINT ignored: perl gives it back its usual meaning.
  (cd "$work" && ASAN_OPTIONS=detect_leaks=0 exec perl -e '$SIG{INT} = "DEFAULT"; exec @ARGV' \
    "$tarnek" "$@" >stdout.txt 2>stderr.txt) &
  tarnek_pid=$!
  window=$(timeout 20 xdotool search --sync --pid $tarnek_pid --name TARNEK10 | head -1)
  [ -n "$window" ] || fail "no window"
  sleep 0.5
  [ $# -gt 0 ] || type_line sample.til
}
at() { xdotool mousemove --window $window $1 $2; sleep 0.1; }
press() {  # a press held long enough for any program that polls once a frame
  at $1 $2; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 0.2
}
keys() { xdotool windowfocus --sync $window 2>/dev/null; xdotool key --delay 40 "$@"; sleep 0.3; }
type_line() {
  xdotool windowfocus --sync $window 2>/dev/null
  xdotool type --delay 40 "$1"
  xdotool key Return
  sleep 0.4
}
save_as() { press 300 345; type_line "$1"; }
# Waits for the editor to end; its exit status in $status.
ended() {
  status=
  for i in $(seq 100); do
    if ! kill -0 $tarnek_pid 2>/dev/null; then wait $tarnek_pid; status=$?; break; fi
    sleep 0.1
  done
  [ -n "$status" ] || fail "the editor did not end"
  tarnek_pid=
}
quit() { press 320 330; ended; [ "$status" -eq 0 ] || fail "exit status $status"; }
# Cell (x, y) of a 40x30 map, layer 0, as "T 0" (the tile's two bytes).
cell() { od -An -tu1 -j $((1256 + 9 * ($2 * 30 + $3))) -N 2 "$work/$1" | tr -s ' ' | sed 's/^ //'; }
size_of() { stat -c %s "$work/$1" 2>/dev/null || echo missing; }

# Ten quick clicks on X++ (each press and release at once) count ten, a double click on
# it two; a double click on a cell paints it.
start clicks
press 38 382                                  # left: tile 22
at 195 440
for i in $(seq 10); do xdotool click 1; done
sleep 1.2
xdotool click --repeat 2 --delay 90 1; sleep 0.6
at 24 24; xdotool click --repeat 2 --delay 90 1; sleep 0.6   # (1,1): tile 22
title=$(xdotool getwindowname $window)
[ "$title" = "*new map - TARNEK10" ] || fail "title '$title' while unsaved"
save_as a.map
title=$(xdotool getwindowname $window)
[ "$title" = "A.MAP - TARNEK10" ] || fail "title '$title' after the save"
[ "$(size_of A.MAP)" = $((1256 + 9 * 52 * 30)) ] || fail "twelve clicks on X++: A.MAP has $(size_of A.MAP) bytes, not a 52-wide map"
[ "$(od -An -tu1 -j $((1256 + 9 * 31)) -N 1 "$work/A.MAP" | tr -d ' ')" = 22 ] || fail "the double click did not paint"
quit
echo "ok: ten quick clicks and a double click on X++ made the map 52 wide; a double click painted; the title"

# A stroke, Ctrl+Z takes it back whole, Ctrl+Shift+Z and Ctrl+Y bring it back; Ctrl+Z
# pressed three times and letters typed while editing do not reach the next file name.
start keys
press 94 350                                  # left: tile 5
at 24 40; xdotool mousedown 1; sleep 0.1
for x in 40 56 72 88; do xdotool mousemove --window $window $x 40; sleep 0.06; done
xdotool mouseup 1; sleep 0.3                  # (1,2)..(5,2)
save_as s1.map
keys ctrl+z; save_as s2.map
keys ctrl+shift+z; save_as s3.map
keys ctrl+z; keys ctrl+y; keys ctrl+z ctrl+z ctrl+z
xdotool type --delay 40 "qx"; sleep 0.3
save_as b.map
press 300 345; keys ctrl+z; type_line c.map    # taken by the host inside the dialog too
[ "$(cell S1.MAP 1 2)" = "5 0" ] && [ "$(cell S1.MAP 5 2)" = "5 0" ] || fail "the stroke is not in S1.MAP"
[ "$(cell S2.MAP 1 2)" = "0 0" ] && [ "$(cell S2.MAP 5 2)" = "0 0" ] || fail "Ctrl+Z did not undo the stroke"
[ "$(cell S3.MAP 3 2)" = "5 0" ] || fail "Ctrl+Shift+Z did not redo the stroke"
[ -f "$work/B.MAP" ] || fail "B.MAP missing: $(ls "$work" | tr '\n' ' ')"
[ "$(cell B.MAP 1 2)" = "0 0" ] || fail "the last Ctrl+Z did not undo"
[ -f "$work/C.MAP" ] || fail "Ctrl+Z reached the name typed in the dialog: $(ls "$work" | tr '\n' ' ')"
ls "$work" | grep -qv '^\(STAND.PAL\|HFONT.FNT\|EFONT.FNT\|SAMPLE.TIL\|[BC].MAP\|S[123].MAP\|stdout.txt\|stderr.txt\)$' &&
  fail "a stray file: $(ls "$work" | tr '\n' ' ')"
quit
echo "ok: Ctrl+Z undid a stroke, Ctrl+Shift+Z redid it; keys typed while editing never reached a name"

# Ended with unsaved changes: by SIGTERM, SIGHUP, SIGINT and the close button, AUTOSAVE.MAP holds
# the work, and it loads.
for how in TERM HUP INT close; do
  start end-$how
  press 94 350; press 8 8                     # (0,0): tile 5
  if [ $how = close ]; then "$close" $window || fail "cannot ask the window to close"; else kill -$how $tarnek_pid; fi
  ended
  want=0; [ $how = close ] || want=$((128 + $(kill -l $how)))
  [ "$status" -eq $want ] || fail "exit status $status, not $want"
  [ "$(cell AUTOSAVE.MAP 0 0)" = "5 0" ] || fail "AUTOSAVE.MAP does not hold the work ($(size_of AUTOSAVE.MAP) bytes)"
  grep -q "AUTOSAVE.MAP" "$work/stderr.txt" || fail "no line on stderr saying where"
  printf 'wait 3\nclick left 300 345\ntype again.map\\r\nwait 2\nclick left 320 330\n' >"$work/load.txt"
  (cd "$work" && TARNEK_VIDEO=headless TARNEK_SCRIPT=load.txt ASAN_OPTIONS=detect_leaks=0 "$tarnek" AUTOSAVE.MAP 2>load.err) ||
    fail "AUTOSAVE.MAP does not load: $(cat "$work/load.err")"
  cmp -s "$work/AUTOSAVE.MAP" "$work/AGAIN.MAP" || fail "AUTOSAVE.MAP loaded and saved differs"
  echo "ok: ended by $how with unsaved changes: AUTOSAVE.MAP holds them and loads"
done

# The timer writes AUTOSAVE.MAP a while after a change; a save and a clean exit remove it.
# A save over an existing file keeps the old bytes as NAME.BAK.
TARNEK_AUTOSAVE=1 start timer
press 94 350; press 8 8
sleep 2.5
[ "$(cell AUTOSAVE.MAP 0 0)" = "5 0" ] || fail "no AUTOSAVE.MAP a second after the change"
printf 'old bytes' >"$work/OLD.MAP"
save_as old.map
[ "$(cat "$work/OLD.BAK")" = "old bytes" ] || fail "OLD.BAK does not hold the old file"
[ "$(cell OLD.MAP 0 0)" = "5 0" ] || fail "OLD.MAP is not the new map"
quit
[ ! -e "$work/AUTOSAVE.MAP" ] || fail "a clean exit left AUTOSAVE.MAP"
[ ! -s "$work/stderr.txt" ] || fail "a clean exit wrote to stderr"
echo "ok: autosave after a second; save over a file kept OLD.BAK; a clean exit left no AUTOSAVE.MAP"

start clean
quit
[ ! -e "$work/AUTOSAVE.MAP" ] || fail "a session without changes left AUTOSAVE.MAP"
echo "PASSED"
