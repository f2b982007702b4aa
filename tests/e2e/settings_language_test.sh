#!/usr/bin/env bash
# The language screen as a player uses it, through the title's menu: picking
# Deutsch restarts the game at once (the window stays, the title comes up
# again with its sound), the player is kept, and the choice is stored.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

LANGUAGES_AT="150 300 #252A63"
language_stored() { grep -o '<language value="[0-9a-f]*"' "$SETTINGS" | head -1 | sed 's/.*value="\([0-9a-f]*\)"/\1/'; }

start_display
first_start

start_game
wait_screen "the title" "$TITLE_AT" 300
sleep 3
shot title_english
press Menu
sleep 1.5
tap 502 100
wait_screen "the language list" "$LANGUAGES_AT" 60
shot languages
tap 494 229
tap 399 619
# The restart closes every screen and brings the title back with its
# entry animation.
wait_for 50 off_screen $TITLE_AT || fail "the game did not restart"
wait_screen "the title after the restart" "$TITLE_AT" 300
sleep 3
shot restarted
# The classic game button now says what the German texts say. Inside the
# button only its caption can change, so the same crop of both titles
# differs exactly where the English caption gave way to the German one.
german=$("$BIN_DIR/rescomp" string "$WORK/app/QzmtText.pdb" 3001 --lang 1031)
english=$("$BIN_DIR/rescomp" string "$WORK/app/QzmtText.pdb" 3001 --lang 1033)
[ -n "$german" ] && [ "$german" != "$english" ] || fail "no German caption for the classic game button ('$german')"
caption() { convert "$SHOTS/$1.png" -crop 240x34+700+346 +repage "$SHOTS/$1_caption.png"; }
caption title_english
caption restarted
changed=$(compare -metric AE "$SHOTS/title_english_caption.png" "$SHOTS/restarted_caption.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 300 ] 2>/dev/null || fail "the classic game button did not change to '$german' ($changed pixels changed)"
kill -0 "$GAME_PID" || fail "the program ended instead of restarting"
stop_game
[ "$(language_stored)" = "0407" ] || fail "the language stored is '$(language_stored)', not German (0407)"
grep -q '<name ver="0">USER</name>' "$SETTINGS" || fail "the player was lost in the restart"
[ "$(grep -c '<name ver="0">USER</name>' "$SETTINGS")" -eq 1 ] || fail "the restart made another player"
echo "settings_language_test: ok"
