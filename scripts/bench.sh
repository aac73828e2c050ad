#!/usr/bin/env bash
# Builds the benchmarks in an optimised configuration of their own and runs each in turn.
# Arguments go to every benchmark program (for example --benchmark_filter=Preference).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

./scripts/deps.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_BENCH=ON -DGAME_BUILD_TESTS=OFF \
  -DGAME_SANITIZE=OFF >/dev/null
cmake --build build/bench -j"$(nproc)"

found=0
while IFS= read -r program; do
  found=1
  echo "== ${program#build/bench/bench/}"
  "$program" "$@"
done < <(find build/bench/bench -maxdepth 1 -type f -name '*_bench' -perm -u+x | sort)
if [[ $found -eq 0 ]]; then
  echo "bench: no benchmark programs were built" >&2
  exit 1
fi
