#!/usr/bin/env bash
# The online high scores as a player meets them, against a high-score server
# of the test's own on 127.0.0.1: from the title to the leaderboard, whose
# online tables show the server's names; then a finished game is posted
# after the online question, and the server receives the player's score.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

SERVER_PID=""
stop_server() { [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null || true; }
trap 'stop_server; cleanup' EXIT

# The server: every request line goes to a log; a view gets a table of two
# rows, a post gets "OK".
cat >"$WORK/server.py" <<'EOF'
import http.server, sys, urllib.parse

log_path, port_path = sys.argv[1], sys.argv[2]
TABLE = ('<highscores><scores count="2">'
         '<item rank="1" name="Zara Online" score="987654" level="40" highlight="no"/>'
         '<item rank="2" name="Max Online" score="123456" level="9" highlight="yes"/>'
         '</scores></highscores>')

class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(log_path, "a") as log:
            log.write(self.requestline + "\n")
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        body = (TABLE if query.get("act") == ["view"] else "OK").encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass

server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
with open(port_path + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.rename(port_path + ".tmp", port_path)
server.serve_forever()
EOF
python3 "$WORK/server.py" "$WORK/requests.log" "$WORK/port" &
SERVER_PID=$!
wait_for 100 test -s "$WORK/port" || fail "the test's server did not start"
export VX_HIGHSCORE_URL="http://127.0.0.1:$(cat "$WORK/port")"
touch "$WORK/requests.log"

start_display
first_start
# A known player past the tutorial, with the seed of a first level that a
# run of hops straight up the board finishes (as the standard game's test).
set_record_value m_runTutorial 0
set_record_value m_seed 000002fa

# --- from the title to the leaderboard's online tables ---------------------
start_game
wait_screen "the title" "$TITLE_AT" 300
tap 205 443
wait_for 100 off_screen $TITLE_AT || fail "the title stayed after the leaderboard button"
views() { grep -c "act=view" "$WORK/requests.log" || true; }
posts() { grep -c "act=post" "$WORK/requests.log" || true; }
# Whether the server has received at least $2 requests of kind $1 (view, post).
received() { [ "$("${1}s")" -ge "$2" ]; }
wait_for 100 received view 2 || fail "the leaderboard did not fetch both tables: $(cat "$WORK/requests.log")"
sleep 1.5
shot leaderboard
grep -q "^GET /remote?act=view&pkey=quibbix&uid=[^&]*&mode=0&numscores=5&focus=1&plat=webOS&dev=Touchpad&ver=" \
  "$WORK/requests.log" || fail "the standard table's request differs: $(cat "$WORK/requests.log")"
grep -q "&mode=1&numscores=5&" "$WORK/requests.log" || fail "no request for the timed table"

# The rows of both online tables, below the local ones: the server's names
# put text into the name columns, which stay dark under an empty table.
ink() {
  convert "$SHOTS/$1.png" -crop "$2" -colorspace gray -threshold 70% -format '%[fx:int(mean*10000)]' info:
}
standard=$(ink leaderboard 200x60+100+437)
timed=$(ink leaderboard 200x60+630+437)
below=$(ink leaderboard 200x60+100+520)
echo "ink in the online name columns: $standard $timed (below the rows: $below)"
[ "$standard" -gt 150 ] && [ "$timed" -gt 150 ] && [ "$below" -lt 50 ] ||
  fail "the server's names are not in the rows ($standard, $timed, $below)"
stop_game

# --- a finished game, posted after the online question ---------------------
: >"$WORK/requests.log"
start_game
wait_screen "the title" "$TITLE_AT" 300
play_classic_to_game_over
wait_screen "the online question" "$POPUP_AT"
shot online_question
tap 400 413
# The score enters the local table, so the player gives a name first: an
# accent, spaces and an ampersand typed on the keyboard, then A on the
# on-screen keyboard, then OK.
sleep 1.5
xdotool type --delay 200 "Zoë & Co"
sleep 0.3
tap 239 456
sleep 0.5
shot name_entry
tap 512 606
wait_for 100 received post 1 || fail "no score was posted: $(cat "$WORK/requests.log")"
# The name reaches the server as typed, escaped in the request.
grep -q "^GET /remote?act=post&pkey=quibbix&uid=[^&]*&mode=0&sc=[1-9][0-9]*&lev=[0-9]*&name=Zo%c3%ab%20%26%20CoA&plat=webOS&dev=Touchpad&ver=" \
  "$WORK/requests.log" || fail "the post differs: $(cat "$WORK/requests.log")"
wait_for 100 received view 2 || fail "the tables were not fetched after the post"
sleep 1.5
shot leaderboard_after_post
stop_game
echo "PASS"
