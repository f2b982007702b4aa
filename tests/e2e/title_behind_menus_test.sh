#!/usr/bin/env bash
# What stays on the screen behind the menu key's menu and the popups: the
# title's pictures show, veiled, around the menu; the player list opened
# from it stands over the title itself, and closing the list (or the help
# opened from the menu) gives back the title without the menu; in a game the
# menu veils the board without hiding it.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

LIST_AT="200 400 #252A63"
HELP_AT="$POPUP_AT"
# Points of the title's still pictures (the buttons at the bottom, a tile of
# the strip) that lie outside the menu's panel and the player list's popup:
# the sky behind them scrolls, these do not.
POINTS="100 735 930 735 880 285 127 285 140 360"

# The colour at a point of a screenshot as #RRGGBB.
shot_pixel() {
  convert "$SHOTS/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}' | head -1
}
channels() { printf '%d %d %d' "0x${1:1:2}" "0x${1:3:2}" "0x${1:5:2}"; }
# True when each channel of $2 is $3 percent of $1's, give or take 6.
scaled_from() {
  local a b
  read -r -a a <<<"$(channels "$1")"
  read -r -a b <<<"$(channels "$2")"
  for i in 0 1 2; do
    local want=$((a[i] * $3 / 100)) d
    d=$((b[i] - want))
    [ "${d#-}" -le 6 ] || return 1
  done
}
# Every point of the title's pictures in shot $1 as in the title, scaled to
# $2 percent (100: the title itself, 50: under the menu's veil).
title_pictures_in() {
  set -- "$1" "$2" $POINTS
  local name=$1 share=$2
  shift 2
  while [ $# -gt 0 ]; do
    local was now
    was=$(shot_pixel title "$1" "$2")
    now=$(shot_pixel "$name" "$1" "$2")
    [ "$was" != "#000000" ] || fail "the title shows black at ($1, $2)"
    scaled_from "$was" "$now" "$share" ||
      fail "$name: the title's picture at ($1, $2) is $now, the title showed $was there (wanted $share%)"
    shift 2
  done
}

start_display
first_start

start_game
wait_screen "the title" "$TITLE_AT" 300
sleep 3
shot title

# The menu veils the title instead of blacking it out.
press Menu
sleep 1.5
shot title_menu
title_pictures_in title_menu 50

# The player list, chosen in the menu, stands over the title: the menu has
# closed behind it, and stays closed when the list does.
tap 502 134
wait_screen "the user list" "$LIST_AT" 60
sleep 0.5
shot players_over_title
title_pictures_in players_over_title 100
press Escape
wait_for 30 off_screen $LIST_AT || fail "the back key left the user list open"
sleep 0.5
shot title_after_players
title_pictures_in title_after_players 100

# The same with the help page.
press Menu
sleep 1.5
tap 502 168
wait_screen "the help page" "$HELP_AT" 60
shot help_over_title
tap 512 460
wait_for 30 off_screen $HELP_AT || fail "its Close button left the help page open"
sleep 0.5
shot title_after_help
title_pictures_in title_after_help 100

# In a game the menu veils the board. (The first game teaches first: its
# page is closed before.)
tap_classic
wait_screen "the tutorial's page" "$POPUP_AT" 100
tap 512 476
wait_for 30 off_screen $POPUP_AT || fail "the tutorial's page stayed"
# The board fades in as the page goes: the tile is taken once its shade
# holds still.
tile=""
for _ in $(seq 30); do
  sleep 0.3
  shot game
  now=$(shot_pixel game 60 630)
  [ "$now" = "$tile" ] && break
  tile=$now
done
press Menu
sleep 1.5
shot game_menu
scaled_from "$tile" "$(shot_pixel game_menu 60 630)" 50 ||
  fail "the board under the menu shows $(shot_pixel game_menu 60 630), the tile was $tile"
stop_game
echo "title_behind_menus_test: ok"
