#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it plays lessons (--autoplay) on one store,
# N times, and checks the store after every kill:
#   - it opens: the next run sets nothing aside and falls back to no memory store;
#   - SQLite's integrity check passes;
#   - no committed value went backwards: the coins, the session count and the unlocked lesson are
#     never below what an earlier check found, nor below what the runs reported as committed
#     (their "autoplay session" and "autoplay lesson-completed ... coins" lines).
# Prints a summary; stops with status 1 at the first failure, naming its seed.
#
# Usage: scripts/crash-test.sh [N (default 200)] [FIRST_SEED (default 1)]
# GAME=path/to/quorin_time tests that executable instead of building build/game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

kills="${1:-200}"
first="${2:-1}"
if ! [[ "$kills" =~ ^[0-9]+$ && "$first" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/crash-test.sh [N] [FIRST_SEED]" >&2
  exit 2
fi

if [[ -z "${GAME:-}" ]]; then
  ./scripts/deps.sh
  cmake -S . -B build/game -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BUILD_TESTS=OFF \
    -DGAME_BUILD_BENCH=OFF -DGAME_SANITIZE=OFF >/dev/null
  cmake --build build/game -j"$(nproc)" --target quorin_time >/dev/null
  GAME="$root/build/game/app/quorin_time"
fi
if ! command -v sqlite3 >/dev/null 2>&1; then
  echo "crash-test: the sqlite3 command is missing (scripts/deps.sh installs it)" >&2
  exit 1
fi

work="$(mktemp -d)"
store="$work/preferences.sqlite"

fail() {  # keeps the store and the last run's output for a look
  echo "crash-test: FAILED at kill $1 of $kills (seed $2): $3" >&2
  echo "crash-test: the store and the last run's output are kept in $work" >&2
  exit 1
}

stored() {  # the stored integer of a key, or 0
  local v
  v="$(sqlite3 -readonly "$store" "SELECT value FROM preferences WHERE key = '$1'" 2>/dev/null)"
  [[ "$v" =~ ^-?[0-9]+$ ]] && echo "$v" || echo 0
}

coins=0 sessions=0 unlocked=0 lessons=0 warnings=0
for ((i = 1; i <= kills; i++)); do
  seed=$((first + i - 1))
  RANDOM=$seed
  delay_ms=$((RANDOM % 1500))
  "$GAME" --headless --autoplay 1000000 --seconds 315360000 --seed "$seed" --prefs "$store" \
    >"$work/run.out" 2>"$work/run.err" &
  pid=$!
  sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
  if ! kill -KILL "$pid" 2>/dev/null; then
    wait "$pid" || true
    fail "$i" "$seed" "the game ended before it was killed: $(tail -n 3 "$work/run.err")"
  fi
  wait "$pid" 2>/dev/null || true

  # What this run found when it opened the store the last kill left.
  if grep -q "is not readable\|progress of this run will not be kept\|Unable to open the store" \
    "$work/run.err"; then
    fail "$i" "$seed" "the store did not open whole: $(grep -m1 "Preferences\|Game:" "$work/run.err")"
  fi
  if grep -q "recent progress may be missing" "$work/run.err"; then warnings=$((warnings + 1)); fi
  if compgen -G "$store.unreadable-*" >/dev/null; then
    fail "$i" "$seed" "the store was set aside"
  fi
  # What it reported committed before the kill.
  reported_session="$(sed -n 's/^autoplay session \([0-9]*\)$/\1/p' "$work/run.out" | tail -n 1)"
  reported_coins="$(sed -n 's/^autoplay lesson-completed .* coins \([0-9]*\)$/\1/p' \
    "$work/run.out" | tail -n 1)"
  lessons=$((lessons + $(grep -c '^autoplay lesson-completed' "$work/run.out" || true)))

  if [[ ! -e "$store" ]]; then
    # Killed before the first store was made: nothing was committed yet.
    [[ -z "$reported_session" ]] || fail "$i" "$seed" "the store is gone"
    continue
  fi
  integrity="$(sqlite3 -readonly "$store" "PRAGMA integrity_check" 2>&1 || true)"
  [[ "$integrity" == "ok" ]] || fail "$i" "$seed" "integrity check: $integrity"

  now_coins="$(stored PlayerCoins)"
  now_sessions="$(stored PlayerSessions)"
  now_unlocked="$(stored TellingTimeLevel)"
  ((now_coins >= coins)) || fail "$i" "$seed" "coins went back from $coins to $now_coins"
  ((now_sessions >= sessions)) ||
    fail "$i" "$seed" "sessions went back from $sessions to $now_sessions"
  ((now_unlocked >= unlocked)) ||
    fail "$i" "$seed" "the unlocked lesson went back from $unlocked to $now_unlocked"
  if [[ -n "$reported_session" ]] && ((now_sessions < reported_session)); then
    fail "$i" "$seed" "session $reported_session was committed, the store holds $now_sessions"
  fi
  if [[ -n "$reported_coins" ]] && ((now_coins < reported_coins)); then
    fail "$i" "$seed" "$reported_coins coins were committed, the store holds $now_coins"
  fi
  coins=$now_coins sessions=$now_sessions unlocked=$now_unlocked
done

# The store the last kill left opens too.
"$GAME" --headless --seconds 1 --prefs "$store" >"$work/run.out" 2>"$work/run.err" ||
  fail "$kills" "$((first + kills - 1))" "the game did not run on the last store"
if grep -q "is not readable\|progress of this run will not be kept" "$work/run.err"; then
  fail "$kills" "$((first + kills - 1))" "the last store did not open whole"
fi
rm -rf "$work"

echo "crash-test: $kills kills (seeds $first to $((first + kills - 1))) passed: after each the" \
  "store opened whole, passed the integrity check, was not set aside and lost no committed value"
echo "crash-test: $lessons lessons completed across the runs; the store ends with $coins coins," \
  "$sessions sessions, lesson $unlocked unlocked; $warnings runs reported a damaged log"
