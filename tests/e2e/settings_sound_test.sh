#!/usr/bin/env bash
# The options screen as a player uses it: from the title's sound button, a
# tap on the music slider turns the music down at once, done goes back to
# the title, and after a restart the music is as quiet as it was left and
# the slider shows it.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

# The knob of the music slider is gold, the track under it grey and blue.
knob_at() {
  local c
  c=$(pixel "$1" 158)
  [ $((16#${c:1:2})) -gt 200 ] && [ $((16#${c:3:2})) -gt 150 ] && [ $((16#${c:5:2})) -lt 140 ]
}
music_volume() { { grep -o '<trackerVolume0 value="[0-9a-f]*"' "$SETTINGS" || true; } | sed 's/.*value="\([0-9a-f]*\)"/\1/'; }

open_options() {
  wait_screen "the title" "$TITLE_AT" 300
  # The sound button is among the last to appear.
  sleep 3
  tap 205 735
  wait_for 60 knob_at "$1" || fail "the options did not open with the music knob at x $1"
}

start_display
first_start
before=$(music_volume)

start_game
open_options 333
shot options
tap 250 166
wait_for 20 knob_at 246 || fail "the knob did not follow the tap"
knob_at 333 && fail "the knob stayed where it was"
shot quieter
tap 512 735
wait_screen "the title after done" "$TITLE_AT" 100
stop_game

after=$(music_volume)
[ -n "$after" ] && [ "$after" != "$before" ] || fail "the music volume was not kept (before '$before', after '$after')"
[ $((16#$after)) -lt 256 ] || fail "the music volume $after is not lower than full"

start_game
open_options 246
shot options_after_restart
stop_game
[ "$(music_volume)" = "$after" ] || fail "the music volume changed by itself"
echo "settings_sound_test: ok"
