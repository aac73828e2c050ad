#!/usr/bin/env bash
# The include-direction check fails on an upward include (also one in a header, in a test, or in
# core/flow reaching content) and passes a tree whose includes all point downwards.
set -euo pipefail
check="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/check-includes.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

write() { mkdir -p "$(dirname "$tree/$1")"; printf '%s\n' "$2" >"$tree/$1"; }
expect() {  # expect pass|fail description
  local want="$1" what="$2" got=pass
  "$check" "$tree" >/dev/null 2>&1 || got=fail
  if [[ "$got" != "$want" ]]; then
    echo "FAIL: $what: expected $want, got $got" >&2
    exit 1
  fi
}

write engine/a.h '#include <vector>'
write core/b.h '#include "engine/a.h"'
write core/flow/c.cpp '#include "activities/d.h"'
write activities/d.h '#include "core/b.h"'
write tests/ui/e_test.cpp '#include "ui/f.h"
#include "presentation/g.h"'
expect pass "a tree whose includes point downwards"

write core/b.h '#include "ui/f.h"'
expect fail "core including the interface layer from a header"
write core/b.h '#include "engine/a.h"'

write core/x.cpp '#include "core/flow/c.h"'
expect fail "core including scene flow, nested in its own folder"
rm "$tree/core/x.cpp"

write core/flow/c.cpp '#include "content/h.h"'
expect fail "scene flow including the content"
write core/flow/c.cpp '#include "activities/d.h"'

write tests/core/y_test.cpp '#include "activities/d.h"'
expect fail "a core test including the activities"
rm "$tree/tests/core/y_test.cpp"

write tests/support/s.h '#include "core/b.h"'
expect fail "shared test support (linked into the engine tests) including core"
rm "$tree/tests/support/s.h"

expect pass "the tree once more after the fixes"
echo "check-includes test: all cases behave"
