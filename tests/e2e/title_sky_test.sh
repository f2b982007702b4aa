#!/usr/bin/env bash
# The sky as a player sees it when the title opens the options: it goes on
# moving from where the title left it instead of jumping back to its start.
# A band of open sky, taken as the title fades out and again once the
# options are up, must match itself a little further left.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

# Open sky right of the character on the title and clear on the options,
# tall and wide enough to hold some of the sky's bigger stars.
BAND_W=334
BAND_H=60
BAND_X=690
BAND_Y=500
# The sky moves about 23 pixels a second; the options are up well within
# five seconds of the tap.
MAX_SHIFT=150

band() { convert "$SHOTS/$1.png" -crop "${BAND_W}x${BAND_H}+$2+$BAND_Y" +repage "$WORK/$3.png"; }

start_display
start_game
wait_screen "the title" "$TITLE_AT" 300
sleep 3
tap 205 735
shot sky_as_the_title_fades
sleep 2
shot sky_under_the_options
stop_game

band sky_as_the_title_fades $BAND_X before
best=""
best_shift=""
for shift in $(seq 0 $MAX_SHIFT); do
  [ $((BAND_X - shift)) -ge 0 ] || break
  band sky_under_the_options $((BAND_X - shift)) after
  differing=$(compare -metric AE -fuzz 1% "$WORK/before.png" "$WORK/after.png" null: 2>&1 || true)
  differing=${differing%% *}
  if [ -z "$best" ] || [ "$differing" -lt "$best" ]; then
    best=$differing
    best_shift=$shift
  fi
done
echo "the sky moved $best_shift pixels left; $best of $((BAND_W * BAND_H)) pixels differ there"
[ "$best" -le $((BAND_W * BAND_H / 500)) ] || fail "the sky under the options is not the title's sky moved on (best: $best pixels differ at $best_shift)"
echo "title_sky_test: ok"
