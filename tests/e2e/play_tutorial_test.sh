#!/usr/bin/env bash
# The tutorial from the title: its opening page, the message box whose text
# changes as the player goes, a finished tutorial level sliding into the
# next one with its own text, and leaving through the pause popup, which
# parks nothing.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

message_shot() { xwd -root -silent | convert xwd:- -crop "984x72+$((WIN_X + 14))+$((WIN_Y + 680))" "$SHOTS/$1.png"; }
differing() {
  local out
  out=$(compare -metric AE -fuzz 8% "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1 || true)
  out=$(grep -o '^[0-9]*' <<<"$out" || true)
  echo "${out:-999999}"
}

start_display
start_game
wait_screen "the title" "$TITLE_AT" 300
tap_tutorial
wait_screen "the tutorial's opening page" "$POPUP_AT" 150
shot opening_page
tap 512 476
wait_screen "the tutorial's message box" "$MESSAGE_AT" 100
sleep 1.5
message_shot first_text
shot tutorial_level_1

# Straight up the first level's safe path to its end.
for _ in $(seq 16); do press r; sleep 0.6; done
sleep 2.5
on_screen $MESSAGE_AT || fail "the message box went away"
message_shot second_text
shot tutorial_level_2
changed=$(differing first_text second_text)
[ "$changed" -gt 500 ] || fail "the next tutorial level kept the first text ($changed pixels changed)"

press Escape
wait_screen "the pause popup" "$POPUP_AT"
tap_save_and_quit
wait_screen "the title after the tutorial" "$TITLE_AT" 200
stop_game
[ "$(record_value m_runTutorial)" = "0" ] || fail "the tutorial would be forced on the player again"
grep -q "mode-2" "$SETTINGS" && fail "a tutorial was parked"
grep -q "frmgame" "$SETTINGS" && fail "the saved screens still hold the tutorial's game"
echo "PASS"
