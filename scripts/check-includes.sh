#!/usr/bin/env bash
# Fails on any #include that points to a layer above the including file's own. The linker already
# refuses upward calls into compiled code; this catches the rest (code inline in headers).
# Tests count as their layer (tests/core/... is core), tests/support as the engine.
# Usage: scripts/check-includes.sh [ROOT]   (default: the repository root)
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

# Lowest first; keep in step with game_layers() in CMakeLists.txt.
layers=(engine core diagnostics presentation ui activities minigames core/flow content app)

rank_of() {  # prints the rank of the layer a path belongs to, or nothing
  local path="$1" best="" i
  for i in "${!layers[@]}"; do
    # The longest matching folder wins, so core/flow/x is core/flow, not core.
    if [[ "$path" == "${layers[$i]}/"* ]]; then best=$i; fi
  done
  printf '%s' "$best"
}

failures=0
while IFS= read -r -d '' file; do
  own="$file"
  case "$file" in
    tests/support/*) own="engine/" ;;
    tests/* | bench/*) own="${file#*/}" ;;
  esac
  own_rank=$(rank_of "$own")
  [[ -z "$own_rank" ]] && continue
  while IFS=: read -r line target; do
    target_rank=$(rank_of "$target")
    [[ -z "$target_rank" ]] && continue
    if ((target_rank > own_rank)); then
      echo "$file:$line: includes \"$target\" (${layers[$target_rank]}) above its layer" \
        "(${layers[$own_rank]})"
      failures=$((failures + 1))
    fi
  done < <(awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
                 t = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", t); sub(/"$/, "", t)
                 print FNR ":" t }' "$file")
done < <(find engine core diagnostics presentation ui activities minigames content app tests bench \
  -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null)

if ((failures > 0)); then
  echo "check-includes: $failures upward include(s)" >&2
  exit 1
fi
echo "check-includes: no upward includes"
