#!/usr/bin/env bash
# Sets up and runs every test: a Release build, a build under AddressSanitizer
# and UndefinedBehaviorSanitizer, builds of the other build types with g++ and
# clang++, and the fuzz targets built with clang. Warnings are errors here.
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

build_only() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DVX_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
}

echo "== tests (Release, so the optimiser's warnings are seen)"
run_suite "$ROOT/plain" -DCMAKE_BUILD_TYPE=Release -DVX_WERROR=ON
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
run_suite "$ROOT/asan" -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON -DVX_BENCH=OFF -DVX_WERROR=ON
# The suites run the random input test on one fixed seed; this run draws a new
# seed each time, printed so that a failing stream can be replayed.
STORM_SEED=${VX_STORM_SEED:-$((($(date +%s) + $$) % 100000))}
echo "== random input against the sanitizer build (seed $STORM_SEED)"
VX_BIN_DIR="$(cd "$ROOT/asan/bin" && pwd)" VX_STORM_SEED=$STORM_SEED VX_STORM_SECONDS=${VX_STORM_SECONDS:-60} \
  timeout 900 bash tests/e2e/robustness_test.sh
echo "== the other build types, with g++ and clang++"
build_only "$ROOT/gcc-minsizerel" -DCMAKE_BUILD_TYPE=MinSizeRel -DVX_BENCH=OFF
build_only "$ROOT/gcc-relwithdebinfo" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_BENCH=OFF
for type in Release MinSizeRel Debug; do
  build_only "$ROOT/clang-${type,,}" -DCMAKE_BUILD_TYPE=$type -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DVX_BENCH=OFF
done
if ls fuzz/*_fuzz.cpp >/dev/null 2>&1; then
  echo "== fuzz targets"
  run_suite "$ROOT/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DVX_FUZZ=ON -DVX_TESTS=OFF -DVX_BENCH=OFF -DVX_WERROR=ON
fi
