#!/usr/bin/env bash
# New games as a player starts them: a classic game given up on its first
# level and the one started straight after begin on different boards, and
# a game parked and taken back comes back on its own board.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

start_display
first_start
set_record_value m_runTutorial 0

# Starts a classic game from the title and takes a shot of its board.
begin_classic() {
  tap_classic
  wait_for 100 off_screen $TITLE_AT || fail "the title stayed after the classic game button"
  sleep 2
  shot "$1"
}

start_game
wait_screen "the title" "$TITLE_AT" 300
begin_classic board_a
press Escape
wait_screen "the pause popup" "$POPUP_AT"
shot pause
tap_give_up
wait_screen "the title after giving up" "$TITLE_AT" 200

begin_classic board_b
a=$(board_signature board_a)
b=$(board_signature board_b)
echo "first board:  $a"
echo "second board: $b"
[ "$a" != "$b" ] || fail "the second game began on the first one's board"

# Parked and taken back, the second game is on its own board again.
press Escape
wait_screen "the pause popup" "$POPUP_AT"
tap_save_and_quit
wait_screen "the title after parking" "$TITLE_AT" 200
tap_classic
wait_screen "the pause popup over the parked game" "$POPUP_AT" 100
tap_resume
sleep 1
shot board_b_resumed
[ "$(board_signature board_b_resumed)" = "$b" ] || fail "the parked game came back on another board"
stop_game
echo "PASS"
