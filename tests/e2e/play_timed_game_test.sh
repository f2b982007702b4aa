#!/usr/bin/env bash
# A timed game, parked and resumed: the bottom row crumbles on its own while
# the player stands still, "save and quit" parks the game and leads to the
# title, and after the program is restarted the title's timed game button
# brings back the same level with the same board, under the pause popup.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

# The board's rows in view, above the trophy alert's place; with "top", only
# the upper rows, far from the crumbling ones.
board_shot() {
  local x=0 w=1024
  [ "${2:-}" = top ] && x=600 && w=424
  xwd -root -silent | convert xwd:- -crop "${w}x560+$((WIN_X + x))+$((WIN_Y + 70))" "$SHOTS/$1.png"
}
# Differing pixels of two board shots (twinkles, the shooting star and the
# character's blink may differ: up to about a seventh of the upper rows).
board_difference() {
  local out
  out=$(compare -metric AE -fuzz 8% "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1 || true)
  out=$(grep -o '^[0-9]*' <<<"$out" || true)
  echo "${out:-999999}"
}

start_display
first_start
set_record_value m_runTutorial 0
set_record_value m_seed 000002fa

start_game
wait_screen "the title" "$TITLE_AT" 300
# The timed game button appears a moment after the classic one.
sleep 3
tap_timed
wait_for 100 off_screen $TITLE_AT || fail "the title stayed after the timed game button"
sleep 2
# A few hops up the board start the clock of the crumbling rows.
for _ in 1 2 3 4 5 6; do press r; sleep 0.5; done
board_shot early
sleep 4
board_shot later
moved=$(board_difference early later)
[ "$moved" -gt 2000 ] || fail "nothing crumbled in 4 seconds of a timed game ($moved pixels changed)"
shot timed

press Escape
wait_screen "the pause popup" "$POPUP_AT"
shot pause
tap_resume
sleep 0.3
board_shot parked top
press Escape
wait_screen "the pause popup" "$POPUP_AT"
tap_save_and_quit
wait_screen "the title after save and quit" "$TITLE_AT" 200
stop_game
grep -q "mode-1" "$SETTINGS" || fail "no timed game was parked in the settings file"
grep -q "frmgame" "$SETTINGS" || fail "the parked game holds no game screen"

# A new process: the parked game comes back from the title.
start_game
wait_screen "the title on the restart" "$TITLE_AT" 300
sleep 3
tap_timed
wait_screen "the pause popup over the resumed game" "$POPUP_AT" 300
shot resumed_paused
tap_resume
sleep 0.3
board_shot resumed top
difference=$(board_difference parked resumed)
[ "$difference" -lt 35000 ] || fail "the resumed board differs from the parked one ($difference pixels)"
shot resumed
press Escape
wait_screen "the pause popup" "$POPUP_AT"
tap_save_and_quit
wait_screen "the title" "$TITLE_AT" 200
stop_game
# The resumed game is parked again, once.
[ "$(grep -c "<mode-1" "$SETTINGS")" -eq 1 ] || fail "the timed game is not parked exactly once"
echo "PASS"
