#!/usr/bin/env bash
# The long run of the store's fuzz test: a real store and its log damaged N times (default 10000)
# by a seeded source, each opened under AddressSanitizer and UndefinedBehaviorSanitizer. Each must
# open with checked values or be set aside intact; the first report stops the run.
# Usage: scripts/fuzz-store.sh [N] [SEED]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

mutations="${1:-10000}"
seed="${2:-20240611}"
if ! [[ "$mutations" =~ ^[0-9]+$ && "$seed" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz-store.sh [N] [SEED]" >&2
  exit 2
fi

./scripts/deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_BUILD_TESTS=ON \
  -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build build/test -j"$(nproc)" --target app_tests >/dev/null

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cd build/test  # where the tests expect to run
STORE_FUZZ_MUTATIONS="$mutations" STORE_FUZZ_SEED="$seed" \
  ./app_tests --gtest_filter='StoreFuzz.*' --gtest_brief=1
