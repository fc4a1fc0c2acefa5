#!/bin/sh
# The editor on the SDL backend under a virtual X server, used as a person would: type
# the tile group name, pick a tile, paint a cell, save under a name, leave.
# Arguments: the tarnek binary, the data folder, the folder for the screenshot.
# Exit status 77 (skipped) when Xvfb or xdotool is missing.
tarnek=$(realpath "$1") data=$(realpath "$2") output=$(realpath -m "$3")
for tool in Xvfb xdotool xwd convert; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
tarnek_pid=
cleanup() {
  [ -n "$tarnek_pid" ] && kill $tarnek_pid 2>/dev/null
  [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; [ -f "$work/stderr.txt" ] && cat "$work/stderr.txt"; exit 1; }

cp "$data"/STAND.PAL "$data"/HFONT.FNT "$data"/EFONT.FNT "$data"/SAMPLE.TIL "$work"/ || fail "no default data"

# 800x600: the window is scaled by 1, so window pixels are screen pixels.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.txt" &
xvfb_pid=$!
for i in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

# SDL and the X libraries keep some memory to the end; that is not ours to find.
(cd "$work" && ASAN_OPTIONS=detect_leaks=0 exec "$tarnek" >stdout.txt 2>stderr.txt) &
tarnek_pid=$!
window=$(timeout 20 xdotool search --sync --name TARNEK10 | head -1)
[ -n "$window" ] || fail "no window"
sleep 1

press() {  # press and release the left button at window pixel (x, y), slowly enough for 60 Hz
  xdotool mousemove --window $window $1 $2
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
}
type_line() {
  xdotool windowfocus --sync $window 2>/dev/null
  xdotool type --delay 60 "$1"
  xdotool key Return
  sleep 0.5
}

type_line sample.til
sleep 1.5         # a still picture with no input: the main loop's retrace comes less often
press 94 350      # tile 5 of the tile page for the left button
press 24 24       # paints cell (1,1)
xwd -root -silent > "$work/screen.xwd" || fail "xwd"
geometry=$(xdotool getwindowgeometry --shell $window 2>/dev/null)
x0=$(echo "$geometry" | sed -n 's/^X=//p'); y0=$(echo "$geometry" | sed -n 's/^Y=//p')
[ -n "$x0" ] || { x0=80; y0=60; }
press 300 345     # save
type_line out.map
press 320 330     # exit

status=
for i in $(seq 100); do
  if ! kill -0 $tarnek_pid 2>/dev/null; then wait $tarnek_pid; status=$?; break; fi
  sleep 0.1
done
tarnek_pid_was=$tarnek_pid
tarnek_pid=
[ -n "$status" ] || { kill $tarnek_pid_was; fail "the editor did not end"; }
[ "$status" -eq 0 ] || fail "exit status $status"

[ -f "$work/OUT.MAP" ] || fail "OUT.MAP was not written"
[ $(stat -c %s "$work/OUT.MAP") -eq 12056 ] || fail "OUT.MAP has $(stat -c %s "$work/OUT.MAP") bytes"
# Cell (1,1) of a 40x30 map is at 1256 + 9 * 31: layer 0 holds tile 5.
cell=$(od -An -tu1 -j 1535 -N 2 "$work/OUT.MAP" | tr -s ' ')
[ "$cell" = " 5 0" ] || fail "cell (1,1) holds$cell"

# The screenshot shows the frame: the window's top-left corner on the screen, then the
# outer border line of the menu panel in colour 255 and the dark inside of the panel.
mkdir -p "$output"
convert "$work/screen.xwd" "$output/editor-sdl-xvfb.png" || fail "convert"
pixel() { convert "$work/screen.xwd" -format "%[pixel:p{$(($x0 + $1)),$(($y0 + $2))}]" info:; }
border=$(pixel 300 320) inside=$(pixel 300 470) line=$(pixel 270 470)
[ "$border" = "$line" ] || fail "border $border and column line $line differ"
[ "$border" != "$inside" ] || fail "no frame line on the screen ($border)"
echo "PASSED: status 0, cell (1,1) = 5, frame border $border over $inside"
