#!/usr/bin/env bash
# Robustness: a long, seeded stream of random taps, drags and keys across
# every screen the player can reach, for a bounded time. The game must not
# crash, report a sanitizer error or stop answering; a quit the stream asks
# for must end it with status 0 (it is then started again on what it saved);
# it must end cleanly and soon on the termination signal, and the settings
# file it leaves must load again and bring the player back to the title.
# Meant for the sanitizer build: point VX_BIN_DIR at it.
#   VX_STORM_SECONDS  how long the input runs (60)
#   VX_STORM_SEED     the seed of the input stream (1); the same seed sends
#                     the same taps and keys again
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

STORM_SECONDS=${VX_STORM_SECONDS:-60}
SEED=${VX_STORM_SEED:-1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export VX_TRACE_INPUT="$WORK/trace"
# A sanitizer build on the software renderer is slow to start and to save.
STOP_TENTHS=150
SANITIZER_REPORT='runtime error|ERROR: AddressSanitizer'

echo "random input: seed $SEED for $STORM_SECONDS s (replay with VX_STORM_SEED=$SEED)"

storm_fail() {
  echo "FAIL (seed $SEED): $*" >&2
  [ -f "$WORK/actions" ] && { echo "last actions:" >&2; tail -15 "$WORK/actions" >&2; }
  fail "$*"
}

# Every report the sanitizers printed, whole, so the stack is in the log.
sanitizer_clean() {
  grep -qE "$SANITIZER_REPORT" "$WORK/game.out" 2>/dev/null || return 0
  echo "sanitizer report:" >&2
  sed -n "/$(grep -m1 -oE "$SANITIZER_REPORT" "$WORK/game.out")/,\$p" "$WORK/game.out" | head -80 >&2
  storm_fail "the sanitizer reported: $(grep -m1 -E "$SANITIZER_REPORT" "$WORK/game.out")"
}

# The main thread's stack of a game that stopped answering, for the log.
dump_stacks() {
  command -v gdb >/dev/null || return 0
  echo "the game's main thread:" >&2
  timeout 60 gdb -p "$GAME_PID" -batch -ex 'thread 1' -ex 'bt 30' 2>/dev/null | grep -E '^#' >&2 || true
}

# Ends the game with the termination signal: it must be gone with status 0
# within a few seconds.
stop_within() {
  kill -TERM "$GAME_PID" 2>/dev/null || true
  local pid=$GAME_PID
  gone() { ! kill -0 "$pid" 2>/dev/null; }
  if ! wait_for "$STOP_TENTHS" gone; then
    dump_stacks
    storm_fail "$1: the game did not end within $((STOP_TENTHS / 10)) s of the termination signal"
  fi
  local status=0
  wait "$pid" || status=$?
  GAME_PID=""
  sanitizer_clean
  [ "$status" -eq 0 ] || storm_fail "$1: the game ended with status $status"
}

# A game that ended by itself: a quit the stream asked for ends with 0 and
# the stream goes on in a new start; anything else is a crash.
check_running() {
  kill -0 "$GAME_PID" 2>/dev/null && return 0
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  sanitizer_clean
  [ "$status" -eq 0 ] || storm_fail "the game ended with status $status during the random input"
  restarts=$((restarts + 1))
  start_game
  # The input sent between the quit and this new start reached no game, so
  # the new one is asked to answer only from the next check on.
  checked_lines=$(trace_lines)
  just_started=1
}

trace_lines() { wc -l <"$WORK/trace" 2>/dev/null || echo 0; }

# The input still reaches the framework: every tap and key of the last few
# seconds left a line in the trace. A main loop that hangs takes none; one
# that is only slow (a loaded machine, the sanitizers) takes them late, so
# it gets half a minute more.
checked_lines=0
just_started=""
check_answering() {
  if [ -n "$just_started" ]; then
    just_started=""
    return 0
  fi
  grown() { [ "$(trace_lines)" -gt "$checked_lines" ]; }
  if ! grown && ! wait_for 300 grown && kill -0 "$GAME_PID" 2>/dev/null; then
    dump_stacks
    # A game stuck handing a frame to the display may be the display's fault.
    timeout 10 xdpyinfo >/dev/null 2>&1 || echo "the X server does not answer either" >&2
    storm_fail "the game stopped answering input"
  fi
  checked_lines=$(trace_lines)
}

# Where the buttons are: the title's menu, the popups' rows, the dialogs'
# button pairs and the full screens' bottom bar. Weighting taps here takes
# the stream past the title into games, popups and the settings screens.
SPOTS=("820 362" "820 443" "205 443" "208 360" "205 520" "205 735" "820 520" "820 600" "512 476" "512 343" "512 523"
  "512 600" "512 735" "624 413" "400 413" "420 560" "604 560" "420 470" "604 470" "130 706"
  "512 706" "890 706" "512 300" "512 650" "700 160")
KEYS=(Escape Escape Return Return BackSpace Left Right Up Down Left Right Up Down p P Tab space
  a b e k m n r s t x z 1 7 Delete)

# Each action is logged before it is sent, so a failure shows what led to it.
act() { echo "$*" >>"$WORK/actions"; }
tap_at() {
  act "tap $1 $2"
  xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2)) click 1
}
drag() {
  local steps=$((1 + RANDOM % 4)) i
  act "drag $1 $2 -> $3 $4"
  local args=(mousemove $((WIN_X + $1)) $((WIN_Y + $2)) mousedown 1)
  for ((i = 1; i <= steps; i++)); do
    args+=(mousemove $((WIN_X + $1 + ($3 - $1) * i / steps)) $((WIN_Y + $2 + ($4 - $2) * i / steps)))
  done
  xdotool "${args[@]}" mouseup 1
}

# One random action. Every draw of $RANDOM happens in this shell (a
# subshell would draw from a seed of its own), so a seed always gives the
# same stream.
random_action() {
  local roll=$((RANDOM % 20)) x y spot
  x=$((RANDOM % 1024))
  y=$((RANDOM % 768))
  case $roll in
    0 | 1 | 2 | 3 | 4 | 5)
      spot=${SPOTS[$((RANDOM % ${#SPOTS[@]}))]}
      tap_at $((${spot% *} + RANDOM % 31 - 15)) $((${spot#* } + RANDOM % 21 - 10))
      ;;
    6 | 7) tap_at "$x" "$y" ;;
    8) drag "$x" "$y" $((RANDOM % 1024)) $((RANDOM % 768)) ;;
    # A short drag around the middle, where the character stands.
    9) drag $((400 + RANDOM % 224)) $((300 + RANDOM % 168)) $((350 + RANDOM % 324)) $((250 + RANDOM % 268)) ;;
    *)
      local key=${KEYS[$((RANDOM % ${#KEYS[@]}))]}
      act "key $key"
      xdotool key "$key"
      ;;
  esac
  sleep "0.0$((RANDOM % 10))"
}

# --- the storm --------------------------------------------------------------
start_display
start_game
wait_for 600 on_screen $TITLE_AT || storm_fail "the title did not appear"

restarts=0
actions=0
end=$((SECONDS + STORM_SECONDS))
next_check=$((SECONDS + 5))
while [ "$SECONDS" -lt "$end" ]; do
  random_action
  actions=$((actions + 1))
  if [ "$SECONDS" -ge "$next_check" ]; then
    check_running
    sanitizer_clean
    check_answering
    # What the stream reached, to look at with VX_SHOT_DIR.
    shot "storm-$(printf %03d "$SECONDS")"
    next_check=$((SECONDS + 5))
  fi
done
random_action
check_running
check_answering
shot storm-end
stop_within "after the random input"
echo "random input: $actions actions, $restarts quits asked for and started again"

# --- the settings file it left loads ------------------------------------------
[ -f "$SETTINGS" ] || storm_fail "no settings file after the random input"
xmllint --noout "$SETTINGS" || storm_fail "the settings file left behind is not well formed"
cp "$SETTINGS" "$WORK/left.save"
rm -f "$SETTINGS.bak" "$SETTINGS.bad"
start_game
# The saved screens come back as they were left; a player gets from any of
# them to the title with the back key, the buttons in the middle of the
# popups (the pause popup's "save and quit", a page's "OK") and the
# continue button of the level-up and game-over screens.
WAY_BACK=("key Escape" "512 523" "512 489" "512 735")
at_title=""
for try in $(seq 40); do
  if wait_for 20 on_screen $TITLE_AT; then
    at_title=1
    break
  fi
  check_running
  step=${WAY_BACK[$((try % ${#WAY_BACK[@]}))]}
  case $step in
    key*) press "${step#key }" ;;
    *) tap ${step% *} ${step#* } ;;
  esac
done
shot second-start
sanitizer_clean
[ ! -e "$SETTINGS.bad" ] || storm_fail "the settings file left behind did not load (it was moved aside)"
[ -n "$at_title" ] || storm_fail "the second start on the settings file left behind did not reach the title"
stop_within "second start"
echo "PASS"
