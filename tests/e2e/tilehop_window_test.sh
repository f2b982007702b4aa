#!/usr/bin/env bash
# Drives the real program on a virtual X display: it opens its 1024x768
# window cleared, input reaches the framework with the right values, it
# idles without using the processor, it ends with status 0 when asked to
# quit, and a start-up that cannot open its screen ends with that status.
set -euo pipefail

BIN_DIR=${VX_BIN_DIR:?VX_BIN_DIR names the folder with tilehop}
GAME="$BIN_DIR/tilehop"
WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""

cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK/trace" ] && { echo "input trace:" >&2; cat "$WORK/trace" >&2; }
  exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tries=$1; shift
  for _ in $(seq "$tries"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# --- a start-up that cannot open its screen -------------------------------
# With the X11 video driver and no display, no video mode can be set: the
# set-up ends with vxErrDisplay (-11), which the process reports as 245.
status=0
env -u DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy VX_APP_DIR="$WORK" "$GAME" \
  >"$WORK/nodisplay.out" 2>&1 || status=$?
[ "$status" -eq 245 ] || fail "start-up without a display ended with status $status, expected 245 (-11)"

# --- the virtual display --------------------------------------------------
exec {DISPLAY_FD}<> <(:)
Xvfb -displayfd "$DISPLAY_FD" -noreset -screen 0 1280x1024x24 >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
read -r -t 20 -u "$DISPLAY_FD" DISPLAY_NUMBER || fail "Xvfb did not start"
export DISPLAY=":$DISPLAY_NUMBER"

# --- start the game -------------------------------------------------------
# The game needs its databases: a copy of the built application folder.
# Without the screens' database no screen opens and every frame only clears
# the window, which keeps this test about the window itself (the title
# redraws its moving sky every frame and never idles).
cp "$BIN_DIR"/app/* "$WORK"/
rm -f "$WORK"/QzmtScreens.pdb
env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy VX_APP_DIR="$WORK" VX_TRACE_INPUT="$WORK/trace" \
  "$GAME" >"$WORK/game.out" 2>&1 &
GAME_PID=$!
wait_for 200 xdotool search --name '^Tilehop$' || fail "no Tilehop window appeared"
WINDOW=$(xdotool search --name '^Tilehop$' | head -1)

geometry=$(xwininfo -id "$WINDOW")
width=$(awk '/Width:/ { print $2 }' <<<"$geometry")
height=$(awk '/Height:/ { print $2 }' <<<"$geometry")
[ "$width" = 1024 ] && [ "$height" = 768 ] || fail "window is ${width}x${height}, expected 1024x768"

# Once the load screen is done, a frame clears the screen to opaque red.
pixel_is_red() {
  xwd -root -silent | convert xwd:- -crop 1x1+512+384 -depth 8 txt:- | grep -q '#FF0000'
}
wait_for 100 pixel_is_red || fail "the window was not cleared to red"

# --- input ----------------------------------------------------------------
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
xdotool mousemove $((X + 100)) $((Y + 200))
sleep 0.2
xdotool click 1
xdotool key a
xdotool key Left
expected=$'pen 1 100 200 0\npen 0 100 200 0\nkey 97 0 0\nkey 65348 0 0'
got_input() { [ "$(grep -v '^pen 2 ' "$WORK/trace" 2>/dev/null)" = "$expected" ]; }
wait_for 50 got_input || fail "input trace differs; expected:
$expected"

# --- repaint -------------------------------------------------------------
# A window that covered the game goes away, and the game is hidden and shown
# again: each time the frame is drawn again.
xlogo -geometry 300x300+400+250 &
COVER_PID=$!
pixel_is_not_red() { ! pixel_is_red; }
wait_for 50 pixel_is_not_red || fail "the covering window did not appear"
kill "$COVER_PID"
wait "$COVER_PID" 2>/dev/null || true
wait_for 50 pixel_is_red || fail "the uncovered window was not repainted"
xdotool windowunmap "$WINDOW"
wait_for 50 pixel_is_not_red || fail "the window did not hide"
xdotool windowmap "$WINDOW"
wait_for 50 pixel_is_red || fail "the window shown again was not repainted"

# --- idle -----------------------------------------------------------------
# After the fast frames that follow input the game ticks ten times a second
# and sleeps in between; a busy loop would use a whole second per second.
sleep 1.5
before=$(cpu_ticks "$GAME_PID")
sleep 3
after=$(cpu_ticks "$GAME_PID")
used=$((after - before))
ticks_per_second=$(getconf CLK_TCK)
echo "idle load: $used clock ticks in 3 seconds"
[ "$used" -le $((ticks_per_second * 3 / 10)) ] || fail "idle game used $used clock ticks in 3 seconds"

# --- quit -----------------------------------------------------------------
# SDL turns the termination signal into its quit event.
kill -TERM "$GAME_PID"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "game ended with status $status after a quit request"

echo "PASS"
