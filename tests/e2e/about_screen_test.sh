#!/usr/bin/env bash
# The about screen as a player uses it: from the title's About button it
# fades in with its two buttons, the title button on the left leaves at once
# and the title's menu comes back; Close fades out to the menu as well.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

# The small side button at the bottom left and the wide Close in the middle.
TITLE_BUTTON_AT="60 725"
CLOSE_AT="512 725"
side_button_shows() { [ "$(pixel $TITLE_BUTTON_AT)" != "$(pixel 60 600)" ]; }

open_about() {
  wait_screen "the title" "$TITLE_AT" 300
  tap 700 722
  wait_for 100 off_screen $TITLE_AT || fail "the about screen did not open"
  # The fade-in takes about a third of a second.
  sleep 1
  side_button_shows || fail "the about screen shows no button at the bottom left"
}

start_display
start_game
open_about
shot about
tap $TITLE_BUTTON_AT
wait_screen "the title's menu after the title button" "$TITLE_AT" 100
shot title_after_title_button

open_about
tap $CLOSE_AT
wait_screen "the title's menu after Close" "$TITLE_AT" 100
stop_game
echo "about_screen_test: ok"
