#!/usr/bin/env bash
# The real program from its launch to the title, on a virtual X display: the
# load screen shows, the title comes up with its logo, character and first
# button drawn exactly as the game's own pipe draws those pictures, a tap on a
# menu button changes the screen, the termination signal ends it with 0 and
# the player is in the settings file, a second start finds the player, and
# tampered settings files give a fresh start instead of a crash.
set -euo pipefail

BIN_DIR=${VX_BIN_DIR:?VX_BIN_DIR names the folder with tilehop}
GAME="$BIN_DIR/tilehop"
RESCOMP="$BIN_DIR/rescomp"
WORK=$(mktemp -d)
APP="$WORK/app"
XVFB_PID=""
GAME_PID=""
# Screenshots are kept here when the variable is set (to look at them).
SHOTS=${VX_TITLE_SHOTS:-$WORK/shots}
mkdir -p "$APP" "$SHOTS"

cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK/game.out" ] && { echo "game output:" >&2; tail -20 "$WORK/game.out" >&2; }
  exit 1
}

wait_for() {
  local tries=$1; shift
  for _ in $(seq "$tries"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

exec {DISPLAY_FD}<> <(:)
Xvfb -displayfd "$DISPLAY_FD" -noreset -screen 0 1024x768x24 >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
read -r -t 20 -u "$DISPLAY_FD" DISPLAY_NUMBER || fail "Xvfb did not start"
export DISPLAY=":$DISPLAY_NUMBER"

cp "$BIN_DIR"/app/* "$APP"/
rm -f "$APP"/Qzmt-Settings.*
# Without the game screens' database the tutorial cannot open, so a tap on
# its button must bring the menu back (below).
rm -f "$APP"/QzmtPlay.pdb

start_game() {
  env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy VX_APP_DIR="$APP" "$GAME" >"$WORK/game.out" 2>&1 &
  GAME_PID=$!
  wait_for 200 xdotool search --name '^Tilehop$' || fail "no Tilehop window appeared"
}

stop_game() {
  kill -TERM "$GAME_PID"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" -eq 0 ] || fail "$1: the game ended with status $status after the termination signal"
}

shot() { xwd -root -silent | convert xwd:- "$SHOTS/$1.png"; }
pixel() { xwd -root -silent | convert xwd:- -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | awk '{ print $3 }'; }

# The load screen fills the screen black around its picture and bar; the
# title's sky is never black.
load_screen_shows() {
  [ "$(pixel 5 5)" = "#000000" ] && [ "$(pixel 230 380)" != "#000000" ]
}
sky_shows() { [ "$(pixel 5 5)" != "#000000" ]; }

# Compares the opaque pixels of blobs, drawn by the game's pipe off screen,
# with a screenshot: "ID X Y [MASKID...]" per line on standard input, the
# mask blobs' inked pixels left out (overlays drawn over the picture).
# Prints the worst difference; fails when any opaque pixel differs by more
# than 2 in a channel.
compare_blobs() {
  local screen=$1 list
  list=$(cat)
  convert "$screen" -depth 8 rgb:"$WORK/screen.rgb"
  python3 - "$WORK" "$BIN_DIR" "$RESCOMP" "$list" <<'EOF'
import os, re, subprocess, sys
work, bindir, rescomp, wanted = sys.argv[1:5]
db = os.path.join(bindir, 'app', 'QzmtArtUi.pdb')
screen = open(os.path.join(work, 'screen.rgb'), 'rb').read()
W, H = 1024, 768

def source_of(blob):
    # The blob's picture as the interface database was packed from it.
    manifest = os.path.join(bindir, '..', 'assets', 'art', 'ui', 'pictures', 'QzmtArtUi.xml')
    m = re.search(r'<blob id="%d" file="([^"]+)"' % blob, open(manifest).read())
    return m.group(1)

def rgba(path):
    size = subprocess.run(['identify', '-format', '%w %h', path], capture_output=True, text=True, check=True)
    w, h = map(int, size.stdout.split())
    raw = subprocess.run(['convert', path, '-depth', '8', 'rgba:-'], capture_output=True, check=True).stdout
    return w, h, raw

worst = 0
for line in wanted.strip().splitlines():
    ids = list(map(int, line.split()))
    blob, x0, y0, masks = ids[0], ids[1], ids[2], ids[3:]
    drawn = os.path.join(work, 'blob%d.png' % blob)
    subprocess.run([rescomp, 'render', db, 'blob', str(blob), drawn], check=True)
    w, h, pipe = rgba(drawn)
    sw, sh, alpha = rgba(source_of(blob))
    mask = [rgba(source_of(m))[2] for m in masks]
    checked = 0
    for y in range(0, h, 2):
        for x in range(0, w, 2):
            i = (y * w + x) * 4
            if alpha[i + 3] != 255 or any(mk[i + 3] != 0 for mk in mask):
                continue
            sx, sy = x0 + x, y0 + y
            if not (0 <= sx < W and 0 <= sy < H):
                continue
            j = (sy * W + sx) * 3
            d = max(abs(pipe[i + k] - screen[j + k]) for k in range(3))
            worst = max(worst, d)
            checked += 1
            if d > 2:
                print('blob %d differs at (%d, %d): drawn %s, on screen %s' %
                      (blob, sx, sy, tuple(pipe[i:i + 3]), tuple(screen[j:j + 3])))
                sys.exit(1)
    if checked < 100:
        print('blob %d: only %d opaque pixels compared' % (blob, checked))
        sys.exit(1)
print('worst difference', worst)
EOF
}

# --- first start: load screen, then the title -------------------------------
start_game
wait_for 100 load_screen_shows || fail "the load screen did not show"
shot load
wait_for 200 sky_shows || fail "the title's sky did not come up"
# The entry animation: the flash, the slides, the strip and eight buttons
# take about four seconds.
sleep 6
shot title
# The logo at (253, 5), the character at (315, 768 - 330) with its blink and
# look overlays left out, and the left cap of the first button to appear
# (High scores: 27% of 1024 wide, centred at 20% across, 54% down).
compare_blobs "$SHOTS/title.png" <<'EOF' || fail "the title's pictures differ from the game's own drawing"
973 253 5
974 315 438 952 953 954 955 956 975 976 977
260 66 414
EOF

# --- a tap on a button changes the screen ------------------------------------
# The sound button fades the menu out and opens the sound settings; their
# Done button at the bottom centre closes them and the menu comes back.
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --name '^Tilehop$' | head -1)")"
xdotool mousemove $((X + 204)) $((Y + 735)) click 1
button_gone() {
  shot probe
  ! compare_blobs "$SHOTS/probe.png" <<<"260 66 414" >/dev/null 2>&1
}
wait_for 30 button_gone || fail "the tap on the sound button did not hide the menu"
sleep 4
shot tapped
xdotool mousemove $((X + 512)) $((Y + 735)) click 1
button_back() { shot back; compare_blobs "$SHOTS/back.png" <<<"260 66 414" >/dev/null 2>&1; }
wait_for 100 button_back || fail "the menu did not come back after the sound settings closed"

stop_game "first start"
grep -q '<name ver="0">USER</name>' "$APP/Qzmt-Settings.save" || fail "the player is not in the settings file"
grep -q 'frmtitle' "$APP/Qzmt-Settings.save" || fail "the title is not in the saved screens"

# --- a second start finds the player -----------------------------------------
cp "$APP/Qzmt-Settings.save" "$WORK/first.save"
start_game
wait_for 300 sky_shows || fail "the second start did not reach the title"
stop_game "second start"
[ "$(grep -c '<name ver="0">USER</name>' "$APP/Qzmt-Settings.save")" -eq 1 ] || fail "the second start made another player"
grep -q '<m_currentUser value="0000"' "$APP/Qzmt-Settings.save" || fail "the player is not the current one"

# --- tampered settings files -------------------------------------------------
tamper() {
  local name=$1 expr=$2
  python3 - "$WORK/first.save" "$APP/Qzmt-Settings.save" "$expr" <<'EOF'
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
exec(sys.argv[3])
open(sys.argv[2], 'w', encoding='utf-8').write(text)
EOF
  rm -f "$APP/Qzmt-Settings.save.bak"
  start_game
  wait_for 300 sky_shows || fail "tampered $name: the title did not come up"
  sleep 3
  shot "tampered-$name"
  compare_blobs "$SHOTS/tampered-$name.png" <<<"973 253 5" >/dev/null || fail "tampered $name: no title"
  stop_game "tampered $name"
}
tamper user-index "text = text.replace('<m_currentUser value=\"0000\"', '<m_currentUser value=\"7fff\"')"
tamper user-key "text = text.replace('<UUSER>', '<Uother>').replace('</UUSER>', '</Uother>')"
tamper forms "text = text.replace('66726d7469746c650000', '676474427574746f6e00').replace('<formId value=\"03e8\"', '<formId value=\"ffff\"')"
tamper stack "text = re.sub(r'<gadetCount value=\"[0-9a-f]+\"', '<gadetCount value=\"ffff\"', text).replace('<visible value=\"0\"', '<visible value=\"zz\"')"
tamper truncated "text = text[: len(text) // 2]"

echo "PASS"
