# Shared by the play_*_test.sh scripts: a virtual display, the real program
# with a copy of the built databases, the player's taps and keys, the pixels
# a player sees and the settings file the game leaves. Sourced, not run.
set -euo pipefail

BIN_DIR=${VX_BIN_DIR:?VX_BIN_DIR names the folder with tilehop}
GAME=${VX_GAME:-$BIN_DIR/tilehop}
WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
SHOTS=${VX_SHOT_DIR:-$WORK/shots}
mkdir -p "$SHOTS"
SETTINGS="$WORK/app/Qzmt-Settings.save"

cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  shot failure || true
  [ -n "${VX_SHOT_DIR:-}" ] || echo "(set VX_SHOT_DIR to keep the screenshots)" >&2
  [ -f "$WORK/game.out" ] && tail -20 "$WORK/game.out" >&2
  exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

start_display() {
  exec {DISPLAY_FD}<> <(:)
  Xvfb -displayfd "$DISPLAY_FD" -noreset -screen 0 1280x1024x24 >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  read -r -t 20 -u "$DISPLAY_FD" DISPLAY_NUMBER || fail "Xvfb did not start"
  export DISPLAY=":$DISPLAY_NUMBER"
  mkdir -p "$WORK/app"
  cp "$BIN_DIR"/app/* "$WORK/app/"
}

# Starts the program on the application folder; the window is at 0,0.
start_game() {
  env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy VX_APP_DIR="$WORK/app" "$GAME" >>"$WORK/game.out" 2>&1 &
  GAME_PID=$!
  wait_for 300 xdotool search --name '^Tilehop$' || fail "no Tilehop window appeared"
  WINDOW=$(xdotool search --name '^Tilehop$' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  WIN_X=$X
  WIN_Y=$Y
}

# Ends the program as the system does (its quit event) and checks its status.
stop_game() {
  kill -TERM "$GAME_PID"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
}

tap() {
  xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2))
  sleep 0.05
  xdotool click 1
}
press() { xdotool key "$@"; }

# The colour at a point of the window as #RRGGBB.
pixel() {
  xwd -root -silent | convert xwd:- -crop "1x1+$((WIN_X + $1))+$((WIN_Y + $2))" -depth 8 txt:- |
    tail -1 | grep -o '#[0-9A-F]\{6\}' | head -1
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
shot() { xwd -root -silent | convert xwd:- -crop "1024x768+$WIN_X+$WIN_Y" "$SHOTS/$1.png"; }

# What a player recognises each screen by: the title's blue "About" button
# (the last of its menu to appear, so every button is there to tap), the
# orange button of the level-up and game-over screens, the dark
# panel of a popup (the pause, the online question, the tutorial page) and
# the tutorial's olive message box.
TITLE_AT="700 722 #7982D4"
CONTINUE_AT="400 725 #F3AB57"
POPUP_AT="300 450 #252A63"
MESSAGE_AT="512 740 #898643"
# A safe tile of the board's first rows, as a level starts.
SAFE_TILE_AT="20 120 #FFE067"
on_screen() { pixel_is $*; }
off_screen() { ! pixel_is $*; }
wait_screen() {
  local what=$1 at=$2 tenths=${3:-150}
  wait_for "$tenths" on_screen "$at" || fail "$what did not appear"
}

# Taps on the title and the popups, by where their buttons are.
tap_classic() { tap 820 362; }
tap_timed() { tap 820 443; }
tap_tutorial() { tap 205 520; }
tap_continue() { tap 512 735; }
tap_give_up() { tap 512 463; }
tap_save_and_quit() { tap 512 523; }
tap_resume() { tap 512 343; }

# What the board of screenshot $1 shows past the start rows: for each tile
# of rows 3 to 11 a class of the colour near its corner (clear of the fruit
# a tile may carry), 0 where the dark sky shows through a gap. The sky
# itself is left out, so two shots of one board agree under any sky.
board_signature() {
  local format="" x y
  for x in 273 359 445 531 617 703 789 875 961; do
    for y in 72 158 244 330 416 502 588; do
      format+="%[fx:p{$x,$y}.intensity<0.3?0:1+int(p{$x,$y}.r*2.99)*9+int(p{$x,$y}.g*2.99)*3+int(p{$x,$y}.b*2.99)]."
    done
  done
  convert "$SHOTS/$1.png" -format "$format" info:
}

# A value of the current user's record in the settings file (hex as stored).
record_value() {
  { grep -o "<$1 value=\"[0-9a-fA-F]*\"" "$SETTINGS" || true; } | head -1 | sed 's/.*value="\([0-9a-fA-F]*\)"/\1/'
}
set_record_value() {
  if grep -q "<$1 value=" "$SETTINGS"; then
    sed -i "s|<$1 value=\"[0-9a-fA-F]*\"|<$1 value=\"$2\"|" "$SETTINGS"
  else
    # A field at its default is not written; the record takes it anywhere.
    sed -i "0,/<frmuser0>/s|<frmuser0>|<frmuser0><$1 value=\"$2\" ver=\"0\" />|" "$SETTINGS"
  fi
  [ "$(record_value "$1")" = "$2" ] || fail "could not set $1 in the settings file"
}
# A first start that leaves a settings file with the default player.
first_start() {
  start_game
  wait_screen "the title" "$TITLE_AT" 300
  stop_game
  [ -f "$SETTINGS" ] || fail "no settings file after the first start"
}

# From the title: a classic game hopped straight up through its first
# level-up, then left to crumble to game over, whose Continue is tapped.
play_classic_to_game_over() {
  tap_classic
  wait_for 100 off_screen $TITLE_AT || fail "the title stayed after the classic game button"
  sleep 1.5
  for _ in $(seq 40); do
    on_screen $CONTINUE_AT && break
    press r
    sleep 0.5
  done
  wait_screen "the level-up screen" "$CONTINUE_AT" 100
  tap_continue
  sleep 1
  for round in $(seq 12); do
    on_screen $CONTINUE_AT && break
    key=d
    [ $((round % 2)) -eq 0 ] && key=g
    for _ in $(seq 7); do press $key; sleep 0.4; done
    sleep 5
  done
  wait_screen "the game-over screen" "$CONTINUE_AT" 100
  tap_continue
}
