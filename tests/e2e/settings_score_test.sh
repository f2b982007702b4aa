#!/usr/bin/env bash
# A score that makes the local table, as a player enters it: a classic game
# played to its end, yes to posting online, the name typed on the on-screen
# keyboard of the score entry, then the leaderboard (whose fetch finds no
# server and is cancelled). After a restart the name is in the table that
# the trophy room and the leaderboard show.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

# The score entry's panel left of its keyboard, and the connection
# problem's panel below its buttons.
ENTRY_AT="160 300 #252A63"
PROBLEM_AT="220 480 #252A63"
# Keys of the on-screen keyboard: ten 60-pixel columns from x 239, rows at
# y 335 (digits), 395, 455 and 515.
key_z() { tap 239 515; }
key_o() { tap 719 395; }
key_e() { tap 359 395; }
tap_entry_ok() { tap 512 605; }
tap_yes() { tap 400 413; }
tap_cancel_fetch() { tap 512 439; }

table_has() {
  python3 - "$SETTINGS" "$1" "$2" <<'PY'
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
block = re.search(r'<hsTable-%s>(.*?)</hsTable-%s>' % (sys.argv[2], sys.argv[2]), text, re.S)
sys.exit(0 if block and '<scName ver="0">%s</scName>' % sys.argv[3] in block.group(1) else 1)
PY
}

start_display
first_start
set_record_value m_runTutorial 0
set_record_value m_seed 000002fa
# Modest scores in the classic table, so that any finished game enters it;
# the table's check value follows them, or the game would take its
# defaults again.
python3 - "$SETTINGS" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding='utf-8').read()
start = text.index('<hsTable-26672>')
end = text.index('</hsTable-26672>')
block = re.sub(r'<score value="[0-9a-f]*"', '<score value="00000001"', text[start:end])
h = 0
for _ in range(block.count('<score value=')):
    h = ((((h << 13) | (h >> 19)) & 0xffffffff) + 2654435761) & 0xffffffff
block = re.sub(r'<cs value="[0-9a-f]*"', '<cs value="%08x"' % h, block)
open(path, 'w', encoding='utf-8').write(text[:start] + block + text[end:])
PY

start_game
wait_screen "the title" "$TITLE_AT" 300
play_classic_to_game_over
wait_screen "the online question" "$POPUP_AT"
tap_yes
wait_screen "the score entry" "$ENTRY_AT" 100
shot score_entry
key_z
key_o
key_e
sleep 0.5
shot name_typed
tap_entry_ok
# The post finds no server: the connection problem, cancelled, leaves the
# leaderboard with empty online tables.
wait_screen "the connection problem" "$PROBLEM_AT" 100
tap_cancel_fetch
sleep 2
shot leaderboard
stop_game
table_has 26672 ZOE || fail "the name is not in the classic table of the settings file"

start_game
wait_screen "the title" "$TITLE_AT" 300
sleep 3
# The leaderboard's local tables, then the trophy room's.
tap 205 443
wait_screen "the connection problem" "$PROBLEM_AT" 100
shot leaderboard_after_restart
tap_cancel_fetch
sleep 1
# Done, back to the title's menu, and its trophies button.
tap 512 735
sleep 5
tap 208 362
sleep 3
tap 887 735
sleep 1
shot trophy_tables_after_restart
stop_game
table_has 26672 ZOE || fail "the name left the classic table"
echo "settings_score_test: ok"
