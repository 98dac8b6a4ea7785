#!/usr/bin/env bash
# Measures corvuci's strength levels against the stockfish package at limited strength
# through the referee, several games at once, and prints one row per pairing: games, wins,
# draws and losses, corvuci's score with its 95% interval, and the rating that score gives
# corvuci on stockfish's UCI_Elo scale, with its interval.
# Not a test: it takes minutes.
#
#   tests/match/calibrate.sh [-B BUILD_DIR] [-j PARALLEL] [-n GAMES] [-r RUNS] [-t BASE_MS INC_MS]
#                            PAIRING...
#
# A pairing is LEVEL:OPPONENT: corvuci's Skill Level (20 the full strength), and stockfish's
# UCI_Elo (a number) or its Skill Level (sN). Each pairing is played as RUNS runs of GAMES
# games each (runs start at other openings); PARALLEL runs play at once.
# Example: tests/match/calibrate.sh -j 6 -n 20 -r 3 -t 2000 20 5:1350 20:1800 20:s5
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build parallel=6 games=20 runs=3 base=2000 inc=20
while [ $# -gt 0 ]; do
    case "$1" in
    -B) build="$2"; shift 2 ;;
    -j) parallel="$2"; shift 2 ;;
    -n) games="$2"; shift 2 ;;
    -r) runs="$2"; shift 2 ;;
    -t) base="$2"; inc="$3"; shift 3 ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || { sed -n 2,14p "$0" >&2; exit 2; }
stockfish=/usr/games/stockfish
[ -x "$stockfish" ] || { echo "calibrate: $stockfish is not installed" >&2; exit 2; }
cmake --build "$build" --target corvuci corv_referee >/dev/null
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# One run: pairing, run number -> a log of its games.
jobs=()
for pairing in "$@"; do
    for run in $(seq 1 "$runs"); do jobs+=("$pairing $run"); done
done
play_run() {
    local level="${1%%:*}" opponent="${1#*:}" run="$2"
    local sf_options=()
    if [ "${opponent#s}" != "$opponent" ]; then
        sf_options=(-b "Skill Level=${opponent#s}")
    else
        sf_options=(-b "UCI_LimitStrength=true" -b "UCI_Elo=$opponent")
    fi
    "$build/corv_referee" "$build/corvuci" "$stockfish" "$games" "$base" "$inc" \
        -a "Skill Level=$level" "${sf_options[@]}" -first $(((run - 1) * games + 1)) \
        >"$logs/$level-$opponent-$run.log" 2>&1 || true
}
export -f play_run
export build stockfish games base inc logs
printf '%s\n' "${jobs[@]}" | xargs -P "$parallel" -L 1 bash -c 'play_run "$0" "$1"'

echo "corvuci Skill Level against stockfish, $base ms + $inc ms per game"
printf '%-6s %-8s %6s %5s %5s %5s %7s %15s %6s %13s %s\n' level opponent games wins draws \
    losses score "95% interval" elo "95% interval" "time losses (corvuci)"
for pairing in "$@"; do
    level="${pairing%%:*}" opponent="${pairing#*:}"
    cat "$logs/$level-$opponent"-*.log | awk -v level="$level" -v opponent="$opponent" '
        /^game [0-9]+:/ { if (/A wins/) w++; else if (/B wins/) l++; else d++
                          if (/A lost on time/) t++ }
        function elo(s) { if (s <= 0) return "-inf"; if (s >= 1) return "+inf"
                          return sprintf("%+d", -400 * log(1 / s - 1) / log(10)) }
        function rating(s) { if (s <= 0 || s >= 1 || opponent ~ /^s/) return elo(s)
                             return sprintf("%d", opponent - 400 * log(1 / s - 1) / log(10)) }
        END { n = w + d + l; if (n == 0) { print level, opponent, "no games"; exit }
              s = (w + d / 2) / n; v = (w + d / 4) / n - s * s; e = 1.96 * sqrt(v / n)
              lo = s - e; hi = s + e; if (lo < 0) lo = 0; if (hi > 1) hi = 1
              printf "%-6s %-8s %6d %5d %5d %5d %6.1f%% %6.1f%%..%5.1f%% %6s %6s..%6s %d\n",
                     level, opponent, n, w, d, l, 100 * s, 100 * lo, 100 * hi, rating(s),
                     rating(lo), rating(hi), t }'
done
