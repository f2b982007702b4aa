#!/usr/bin/env bash
# Sets up, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_TESTS=OFF -DVX_BENCH=OFF -DVX_WERROR=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target tilehop
exec "$BUILD_DIR/bin/tilehop"
