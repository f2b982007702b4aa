#!/usr/bin/env bash
# The players as a player manages them, through the title's menu: a second
# player created with the on-screen keyboard, renamed, the first one picked
# again, and the second one deleted; the settings file follows each step.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

# The user list (a popup over the title) and the name screens' keyboard.
LIST_AT="200 400 #252A63"
NAME_AT="150 300 #252A63"
open_players() {
  sleep 3
  press Menu
  sleep 1.5
  tap 502 134
  wait_screen "the user list" "$LIST_AT" 60
}
# Keys of the name screens: ten 60-pixel columns from x 239, rows 60 apart
# from the digits (y 231 on the new player's screen, 335 on the rename
# screen, whose popup is centred lower).
TOP=231
key() { tap $((239 + 60 * $2)) $((TOP + 60 * $1)); }
stored_names() { { grep -o '<name ver="0">[A-Z][A-Z ]*</name>' "$SETTINGS" || true; } | sed 's/<[^>]*>//g' | sort | tr '\n' ' '; }

start_display
first_start

start_game
wait_screen "the title" "$TITLE_AT" 300
open_players
shot players
tap 512 656
wait_screen "the new player's name" "$NAME_AT" 60
key 3 4   # B
key 1 8   # O
sleep 0.3
shot new_player
tap 410 500
sleep 1.5
wait_screen "the user list again" "$LIST_AT" 60
shot two_players
# Rename the new player (the current one, selected): erase, then "AL".
tap 392 586
wait_screen "the rename screen" "$NAME_AT" 60
TOP=335
key 2 0   # A
key 2 8   # L
sleep 0.3
shot renamed
tap 410 606
sleep 1.5
# Back on the list, whose "Now playing" line names the player anew.
shot list_after_rename
playing_line() { convert "$SHOTS/$1.png" -crop 300x26+362+123 rgb:- | md5sum; }
[ "$(playing_line two_players)" != "$(playing_line list_after_rename)" ] ||
  fail "the list still names the player as before the rename"
stop_game
[ "$(stored_names)" = "AL USER " ] || fail "after creating and renaming, the stored players are: $(stored_names)"

# Back to the first player, then the second one goes.
start_game
wait_screen "the title" "$TITLE_AT" 300
open_players
tap 512 182
tap 512 516
sleep 2
wait_screen "the title as USER" "$TITLE_AT" 100
open_players
tap 512 212
tap 633 586
sleep 1
shot delete_question
tap 400 439
sleep 2
shot after_delete
stop_game
[ "$(stored_names)" = "USER " ] || fail "after deleting, the stored players are: $(stored_names)"
grep -q '<m_currentUser value="0000"' "$SETTINGS" || fail "USER is not the current player"

# A name that is taken is refused with a message over the user list; the
# player stays who they were, so backing out of the list plays on as them.
start_game
wait_screen "the title" "$TITLE_AT" 300
open_players
tap 512 656
wait_screen "the new player's name" "$NAME_AT" 60
TOP=231
key 1 6   # U
key 2 1   # S
key 1 2   # E
key 1 3   # R
sleep 0.3
tap 410 500
sleep 1.5
shot name_taken
tap 512 420
wait_screen "the user list after the message" "$LIST_AT" 60
press Escape
sleep 2
shot backed_out
stop_game
grep -q '<m_currentUser value="0000"' "$SETTINGS" || fail "after a refused name USER is no longer the current player"
echo "settings_users_test: ok"
