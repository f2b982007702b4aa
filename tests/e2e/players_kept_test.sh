#!/usr/bin/env bash
# The player stays who they were across starts: a player who quits while
# the about screen, the sound settings, the language list, the leaderboard
# or the trophy room is open is the same player at the next start; a
# classic game parked with "save and quit" comes back from the title after
# the language was changed; and settings files edited so that a stray
# player record or a title stands under the record's id start the game on
# the title (with VX_BIN_DIR at the sanitizer build, with no report).
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
SANITIZER_REPORT='runtime error|ERROR: AddressSanitizer'
LANGUAGES_AT="150 300 #252A63"
PROBLEM_AT="220 480 #252A63"

stored_names() { { grep -o '<name ver="0">[A-Z][A-Z ]*</name>' "$SETTINGS" || true; } | sed 's/<[^>]*>//g' | sort | tr '\n' ' '; }
current_name() { { grep -o '<m_userName ver="0">[^<]*</m_userName>' "$SETTINGS" || true; } | sed 's/<[^>]*>//g'; }
sanitizer_clean() {
  ! grep -qE "$SANITIZER_REPORT" "$WORK/game.out" 2>/dev/null || {
    grep -A30 -m1 -E "$SANITIZER_REPORT" "$WORK/game.out" >&2
    fail "the sanitizer reported on $1"
  }
}
# The player is BO, stored once, and no default player was made for them.
player_is_bo() {
  [ "$(current_name)" = "BO" ] || fail "after $1 the current player is '$(current_name)', not BO"
  [ "$(stored_names)" = "BO " ] || fail "after $1 the stored players are: $(stored_names)"
}
open_language_list() {
  press Menu
  sleep 1.5
  tap 502 100
  wait_screen "the language list" "$LANGUAGES_AT" 60
}

start_display
first_start
# The default player becomes BO, past the tutorial, so that a default
# player made again would show.
sed -i -e 's|<UUSER>|<UBO>|; s|</UUSER>|</UBO>|' \
  -e 's|<name ver="0">USER</name>|<name ver="0">BO</name>|' \
  -e 's|<m_userName ver="0">USER</m_userName>|<m_userName ver="0">BO</m_userName>|' "$SETTINGS"
player_is_bo "renaming the first player in the file"
set_record_value m_runTutorial 0

# --- quitting on each screen that is never brought back ------------------
for screen in about sound_settings languages leaderboard trophy_room; do
  start_game
  wait_screen "the title" "$TITLE_AT" 300
  # The menu's last buttons appear a moment after the first.
  sleep 3
  case $screen in
    about) tap 700 722 ;;
    sound_settings) tap 205 735 ;;
    leaderboard) tap 205 443 ;;
    trophy_room) tap 208 362 ;;
    languages) open_language_list ;;
  esac
  # The language list is a popup: the title's buttons stay in sight around it.
  [ "$screen" = languages ] ||
    wait_for 100 off_screen $TITLE_AT || fail "the title stayed after opening the $screen screen"
  # The leaderboard asks the server, which is not there.
  [ "$screen" = leaderboard ] && wait_screen "the connection problem" "$PROBLEM_AT" 100
  sleep 2
  shot "quit_on_$screen"
  stop_game
  # The next start takes up what that quit saved.
  start_game
  wait_screen "the title after quitting on the $screen screen" "$TITLE_AT" 300
  shot "start_after_$screen"
  stop_game
  sanitizer_clean "quitting on the $screen screen"
  player_is_bo "the start after quitting on the $screen screen"
done

# --- a parked classic game across a language change ----------------------
start_game
wait_screen "the title" "$TITLE_AT" 300
sleep 3
tap_classic
wait_for 100 off_screen $TITLE_AT || fail "the title stayed after the classic game button"
sleep 2
for _ in 1 2 3; do press r; sleep 0.5; done
press Escape
wait_screen "the pause popup" "$POPUP_AT"
tap_save_and_quit
wait_screen "the title after save and quit" "$TITLE_AT" 200
sleep 3
open_language_list
# Deutsch; with no game open the change restarts the game at once.
tap 494 229
tap 399 619
wait_for 50 off_screen $TITLE_AT || fail "the game did not restart in German"
wait_screen "the German title" "$TITLE_AT" 300
grep -q "<mode-0" "$SETTINGS" || fail "no classic game is parked"
sleep 3
tap_classic
wait_screen "a popup after the classic game button" "$POPUP_AT" 300
sleep 0.5
shot resumed_in_german
# The parked board, with its first rows of safe tiles, under the pause
# popup; not the popup saying the game could not come back.
on_screen $SAFE_TILE_AT || fail "the parked game did not come back after the language change"
tap_resume
sleep 1
off_screen $TITLE_AT || fail "the title came up instead of the parked game"
# Only a game pauses: the popup comes again and parks the game once more.
press Escape
wait_screen "the pause popup of the resumed game" "$POPUP_AT"
tap_save_and_quit
wait_screen "the title after the second save and quit" "$TITLE_AT" 200
stop_game
sanitizer_clean "the parked game"
[ "$(grep -c "<mode-0" "$SETTINGS")" -eq 1 ] || fail "the resumed classic game is not parked again, once"
player_is_bo "the language change"

# --- saved screens edited by hand ----------------------------------------
form() { # index, form id (hex), short name (hex)
  echo "<form-$1><formId value=\"$2\" ver=\"0\"/><formName ver=\"0\">$3</formName><startupLanguage value=\"0407\" ver=\"0\"/></form-$1>"
}
USER_FORM=66726d7573657200
TITLE_FORM=66726d7469746c65
SCORE_FORM=66726d6873656e74
cp "$SETTINGS" "$WORK/edited.base"
for edit in stray_record_below_title title_under_record_id stray_record_below_score_entry; do
  case $edit in
    stray_record_below_title) saved="$(form 0 04a6 $USER_FORM)$(form 1 03e8 $TITLE_FORM)" ;;
    title_under_record_id) saved="$(form 0 04a6 $TITLE_FORM)" ;;
    stray_record_below_score_entry) saved="$(form 0 04a6 $USER_FORM)$(form 1 03fc $SCORE_FORM)" ;;
  esac
  cp "$WORK/edited.base" "$SETTINGS"
  # The player's saved screens, in place of those of the last quit.
  SAVED=$saved perl -0pi -e 's{<current\s*/>|<current>.*?</current>}{<current>$ENV{SAVED}</current>}s' "$SETTINGS"
  grep -q "<current><form-0>" "$SETTINGS" || fail "could not edit the saved screens for $edit"
  rm -f "$WORK/app/Qzmt-Settings.bak"
  start_game
  if [ "$edit" = stray_record_below_score_entry ]; then
    sleep 8
  else
    wait_screen "the title after $edit" "$TITLE_AT" 300
  fi
  shot "edited_$edit"
  stop_game
  sanitizer_clean "the settings file with $edit"
  player_is_bo "the settings file with $edit"
done
echo "players_kept_test: ok"
