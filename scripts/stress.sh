#!/usr/bin/env bash
# Random input over a range of seeds on the sanitizer build: each seed runs the game with
# --input random on a fresh store and must end with exit 0 and no error logged but the start-up's
# announced one. Prints the first failing seed (and how to replay it) and stops there.
# Usage: scripts/stress.sh [FIRST_SEED (default 1)] [COUNT (default 50)] [SECONDS (default 120)]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

first="${1:-1}"
count="${2:-50}"
seconds="${3:-120}"
if ! [[ "$first" =~ ^[0-9]+$ && "$count" =~ ^[0-9]+$ && "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/stress.sh [FIRST_SEED] [COUNT] [SECONDS]" >&2
  exit 2
fi

./scripts/deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_BUILD_TESTS=ON \
  -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build build/test -j"$(nproc)" --target quorin_time >/dev/null
game="$root/build/test/app/quorin_time"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The one error every start-up logs: the landing reopens the curtains with the reverse of a camera
# flight no scene change chose, and the camera director says so.
announced="Unable to transition camera. CamId [Main Camera]. Cam Obj [Main Camera]. TransId []. Trans Obj [NULL]"
work="$(mktemp -d)"
for ((seed = first; seed < first + count; seed++)); do
  rm -f "$work"/preferences.sqlite*
  status=0
  "$game" --headless --input random --seconds "$seconds" --seed "$seed" \
    --prefs "$work/preferences.sqlite" >"$work/out" 2>"$work/err" || status=$?
  errors="$(grep '^\[E\] ' "$work/err" | grep -vxF "[E] $announced" || true)"
  if [[ $status -ne 0 || -n "$errors" ]]; then
    echo "stress: seed $seed failed (exit $status)" >&2
    { echo "$errors"; grep -m 3 "runtime error\|ERROR: AddressSanitizer" "$work/err"; } |
      sed '/^$/d' | head -n 6 >&2 || true
    echo "stress: replay with: $game --headless --input random --seconds $seconds" \
      "--seed $seed --prefs /tmp/stress.sqlite" >&2
    echo "stress: its output is kept in $work" >&2
    exit 1
  fi
done
rm -rf "$work"
echo "stress: seeds $first to $((first + count - 1)) passed ($seconds s of random input each)"
