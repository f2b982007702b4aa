#!/usr/bin/env bash
# The mini game as a player meets it: a standard game whose third level has
# a cake straight up the board from the start; the hop onto it opens the
# mini game over the game, a tap makes its one move, and when it is over the
# game goes on underneath with the mini game's trophy and cake counted.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

start_display
first_start
set_record_value m_runTutorial 0
# A seed whose first two levels are a straight run up the middle column
# and whose third has a cake on it.
set_record_value m_seed 00000ff7

start_game
wait_screen "the title" "$TITLE_AT" 300
tap_classic
wait_for 100 off_screen $TITLE_AT || fail "the title stayed after the classic game button"
sleep 1.5
for level in 1 2; do
  for _ in $(seq 40); do
    on_screen $CONTINUE_AT && break
    press r
    sleep 0.5
  done
  wait_screen "the level-up screen after level $level" "$CONTINUE_AT" 100
  tap_continue
  sleep 1.5
done
shot level_3
before=$(pixel 900 720)
for _ in $(seq 6); do
  press r
  sleep 1
  [ "$(pixel 900 720)" != "$before" ] && break
done
sleep 1.5
shot mini_game
# The mini game's own sky (image 1) shows where the game's was.
mini=$(pixel 900 720)
[ "$mini" != "$before" ] || fail "no mini game opened on the cake"

# One hop up its board; the pushes carry the character to a cake or a gap,
# the result shows, and the mini game closes by itself.
sleep 1
press r
sleep 0.5
shot mini_game_moved
press r
back_in_game() { [ "$(pixel 900 720)" != "$mini" ]; }
wait_for 150 back_in_game || fail "the mini game did not end"
sleep 1
shot back_in_game
press Escape
wait_screen "the pause popup" "$POPUP_AT"
tap_save_and_quit
wait_screen "the title" "$TITLE_AT" 200
stop_game
cakes=$(record_value m_stats_1.cakes)
[ $((16#${cakes:-0})) -ge 1 ] || fail "the cake was not counted ($cakes)"
grep -q "mode-0" "$SETTINGS" || fail "the game with its mini game played was not parked"
echo "PASS"
