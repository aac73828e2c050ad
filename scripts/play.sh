#!/usr/bin/env bash
# Builds the game (incrementally) and runs it. Arguments go to the game; with none it runs
# headless for twenty seconds (the start-up reaches free play at about 11 s).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

./scripts/deps.sh
cmake -S . -B build/game -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BUILD_TESTS=OFF \
  -DGAME_BUILD_BENCH=OFF -DGAME_SANITIZE=OFF >/dev/null
cmake --build build/game -j"$(nproc)" --target quorin_time

if [[ $# -eq 0 ]]; then
  set -- --headless --seconds 20
fi
exec build/game/app/quorin_time "$@"
