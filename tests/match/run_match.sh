#!/usr/bin/env bash
# Plays corvuci against the stockfish package at limited strength through the referee, at
# 1 s + 0.01 s and 10 s + 0.1 s per game, and prints each game and corvuci's time use.
# Not a test: it takes minutes. Usage: tests/match/run_match.sh [BUILD_DIR] [GAMES] [SKILL]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
games="${2:-10}"
skill="${3:-0}"
stockfish=/usr/games/stockfish
[ -x "$stockfish" ] || { echo "run_match: $stockfish is not installed" >&2; exit 2; }
cmake --build "$build" --target corvuci corv_referee >/dev/null
status=0
for control in "1000 10" "10000 100"; do
    set -- $control
    echo "== corvuci against stockfish (Skill Level $skill), $1 ms + $2 ms per move, $games games"
    "$build/corv_referee" "$build/corvuci" "$stockfish" "$games" "$1" "$2" "$skill" || status=1
done
exit $status
