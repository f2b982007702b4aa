#!/usr/bin/env bash
# Sets up and runs every test: a normal build, a build under AddressSanitizer
# and UndefinedBehaviorSanitizer, and the fuzz targets built with clang.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=$(nproc)
ROOT=${TEST_BUILD_ROOT:-build-test}

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
  (cd "$dir" && ctest --output-on-failure -j"$JOBS")
}

echo "== tests"
run_suite "$ROOT/plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
run_suite "$ROOT/asan" -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON -DVX_BENCH=OFF
if ls fuzz/*_fuzz.cpp >/dev/null 2>&1; then
  echo "== fuzz targets"
  run_suite "$ROOT/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DVX_FUZZ=ON -DVX_TESTS=OFF -DVX_BENCH=OFF
fi
