#!/usr/bin/env bash
# A standard game as a player plays it: from the title through a finished
# level, the level-up screen and the next level to the game over, the online
# question and back to the title; then the settings file holds the game's
# figures and loads again.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

start_display
first_start
# A known player: past the tutorial, with the seed of a first level that a
# run of hops straight up the board finishes.
set_record_value m_runTutorial 0
set_record_value m_seed 000002fa

start_game
wait_screen "the title" "$TITLE_AT" 300
shot title
tap_classic
wait_for 100 off_screen $TITLE_AT || fail "the title stayed after the classic game button"
sleep 1.5
shot game
# The board's first rows are the yellow safe tiles the character starts on.
on_screen $SAFE_TILE_AT || fail "the game screen shows no board"

# Hops straight up the board until the level is done.
for _ in $(seq 40); do
  on_screen $CONTINUE_AT && break
  press r
  sleep 0.5
done
wait_screen "the level-up screen" "$CONTINUE_AT" 100
shot level_up
tap_continue
sleep 1
on_screen $CONTINUE_AT && fail "the level-up screen stayed after its button"
shot level_2

# Off the top and the bottom edge in turn (a wall may stand in one way),
# waiting out the blinking after each fall, until every life is gone.
for round in $(seq 12); do
  on_screen $CONTINUE_AT && break
  key=d
  [ $((round % 2)) -eq 0 ] && key=g
  for _ in $(seq 7); do press $key; sleep 0.4; done
  sleep 5
done
wait_screen "the game-over screen" "$CONTINUE_AT" 100
shot game_over
tap_continue
wait_screen "the online question" "$POPUP_AT"
shot online_question
tap 624 413
# Not posting online, the game ends in the trophy room's tables; its done
# button leads to the title.
wait_screen "the trophy room after the game" "450 725 #F3AB57" 100
shot trophy_room
tap_continue
wait_screen "the title after the game" "$TITLE_AT" 200
shot back_at_title
stop_game

# The game went into every game's figures, the question is not asked again,
# and no game is left parked.
points=$(record_value m_stats_2.points)
[ -n "$points" ] && [ $((16#$points)) -gt 0 ] || fail "every game's points are '$points'"
game_points=$(record_value m_stats_1.points)
[ $((16#${game_points:-0})) -eq 0 ] || fail "the game's figures were not moved on ($game_points)"
[ "$(record_value m_showOnlineRequest)" = "0" ] || fail "the online question would be asked again"
grep -q "mode-0" "$SETTINGS" && fail "a finished game was left parked"

# The file the game left loads: the next start comes up on the title.
start_game
wait_screen "the title on the next start" "$TITLE_AT" 300
stop_game
echo "PASS"
