#!/usr/bin/env bash
# Robustness: a long, seeded stream of random taps, drags and keys across
# every screen the player can reach, for a bounded time. The game must not
# crash, report a sanitizer error or stop answering, must end cleanly when
# asked, and the settings file it leaves must load again. Run against the
# sanitizer build by pointing VX_BIN_DIR at it.
#   VX_FUZZ_SECONDS  how long the input runs (60)
#   VX_FUZZ_SEED     the seed of the input stream (1)
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/play_common.sh"

SECONDS_TO_RUN=${VX_FUZZ_SECONDS:-60}
RANDOM=${VX_FUZZ_SEED:-1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
KEYS=(r t g v c x d e f p P Escape Return Tab Left Right Up Down BackSpace space a 1)
TRACE="$WORK/trace"

alive() { kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the random input"; }
sanitizer_clean() {
  ! grep -qE "AddressSanitizer|runtime error:|LeakSanitizer" "$WORK/game.out" ||
    fail "the sanitizer reported: $(grep -m1 -E 'AddressSanitizer|runtime error:' "$WORK/game.out")"
}
random_point() { echo $((RANDOM % 1024)) $((RANDOM % 768)); }

start_display
export VX_TRACE_INPUT="$TRACE"
start_game
wait_screen "the title" "$TITLE_AT" 600

end=$((SECONDS + SECONDS_TO_RUN))
actions=0
while [ $SECONDS -lt $end ]; do
  alive
  case $((RANDOM % 10)) in
    0 | 1 | 2 | 3)
      read -r x y < <(random_point)
      tap "$x" "$y"
      ;;
    4 | 5)
      read -r x y < <(random_point)
      read -r x2 y2 < <(random_point)
      xdotool mousemove $((WIN_X + x)) $((WIN_Y + y)) mousedown 1 \
        mousemove $((WIN_X + (x + x2) / 2)) $((WIN_Y + (y + y2) / 2)) \
        mousemove $((WIN_X + x2)) $((WIN_Y + y2)) mouseup 1
      ;;
    6)
      # The title's and the popups' buttons, so that every screen is reached.
      spots=("820 362" "820 443" "205 520" "512 476" "512 343" "512 523" "512 735" "624 413" "400 413")
      read -r x y <<<"${spots[$((RANDOM % ${#spots[@]}))]}"
      tap "$x" "$y"
      ;;
    *)
      press "${KEYS[$((RANDOM % ${#KEYS[@]}))]}"
      ;;
  esac
  actions=$((actions + 1))
  sleep 0.0$((RANDOM % 10))
done
alive
sanitizer_clean

# Still answering: a key still reaches the framework.
before=$(wc -l <"$TRACE")
press f
answered() { [ "$(wc -l <"$TRACE")" -gt "$before" ]; }
wait_for 100 answered || fail "the game stopped answering input"
stop_game
sanitizer_clean
echo "random input: $actions actions in $SECONDS_TO_RUN seconds"

# The settings file it left is whole and the next start loads it.
xmllint --noout "$SETTINGS" || fail "the settings file left behind is not well formed"
start_game
sleep 5
alive
stop_game
sanitizer_clean
echo "PASS"
