#!/usr/bin/env bash
# Plays corvuci against full-strength stockfish through the referee from every start of
# tests/match/mating_starts.txt (won KRK and KQK endings, corvuci to move), each game to its
# end, and prints how each ended and after how many of corvuci's moves. Every start must end
# in corvuci's mate within the fifty-move rule. Not a test: it takes minutes.
# Usage: tests/match/run_mating.sh [BUILD_DIR] [CORVUCI_MOVETIME_MS] [STOCKFISH_MOVETIME_MS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
corvuci_ms="${2:-1000}"
stockfish_ms="${3:-1000}"
stockfish=/usr/games/stockfish
[ -x "$stockfish" ] || { echo "run_mating: $stockfish is not installed" >&2; exit 2; }
cmake --build "$build" --target corvuci corv_referee >/dev/null
echo "== corvuci ($corvuci_ms ms a move) against stockfish ($stockfish_ms ms a move) from won endings"
exec "$build/corv_referee" --mating tests/match/mating_starts.txt "$build/corvuci" "$stockfish" \
    "$corvuci_ms" "$stockfish_ms"
