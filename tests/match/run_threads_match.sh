#!/usr/bin/env bash
# Plays corvuci with several threads (A) against corvuci with one (B) through the referee at
# 10 s + 0.1 s per game, colours alternating, from the referee's openings, and prints each
# game, the referee's summary, and A's score with its 95% interval and the rating difference
# that score gives. PARALLEL runs of the games play at once (each from other openings); only
# one engine of a game thinks at a time, so PARALLEL x THREADS_OF_A up to the cores is fair.
# Not a test: a game takes up to half a minute.
# Usage: tests/match/run_threads_match.sh [BUILD_DIR] [GAMES] [THREADS_OF_A] [PARALLEL]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
games="${2:-20}"
threads="${3:-4}"
parallel="${4:-1}"
base=10000 inc=100
cmake --build "$build" --target corvuci corv_referee >/dev/null
if ! printf 'uci\nquit\n' | "$build/corvuci" | grep -q '^option name Threads '; then
    echo "note: this corvuci has no Threads option; both sides search with one thread"
fi
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# The games split into runs of about equal size, an even number each so that every opening
# is played with both colours; run k numbers its games on from the runs before it.
per_run=$(((games + parallel - 1) / parallel))
per_run=$((per_run + per_run % 2))
first=1 status=0 pids=()
while [ "$first" -le "$games" ]; do
    n=$((games - first + 1 < per_run ? games - first + 1 : per_run))
    "$build/corv_referee" "$build/corvuci" "$build/corvuci" "$n" "$base" "$inc" \
        -a "Threads=$threads" -b "Threads=1" -first "$first" >"$logs/$first.log" 2>&1 &
    pids+=($!)
    first=$((first + n))
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

echo "== corvuci Threads $threads (A) against corvuci Threads 1 (B), $base ms + $inc ms per game," \
    "$parallel at once, nproc $(nproc)"
for log in $(ls "$logs" | sort -n); do cat "$logs/$log"; done
cat "$logs"/*.log | awk -v threads="$threads" '
    /^game [0-9]+:/ { if (/A wins/) w++; else if (/B wins/) l++; else d++ }
    function elo(s) { if (s <= 0) return "-inf"; if (s >= 1) return "+inf"
                      return sprintf("%+.0f", -400 * log(1 / s - 1) / log(10)) }
    END { n = w + d + l; if (n == 0) { print "no games"; exit }
          s = (w + d / 2) / n; v = (w + d / 4) / n - s * s; e = 1.96 * sqrt(v / n)
          lo = s - e; hi = s + e; if (lo < 0) lo = 0; if (hi > 1) hi = 1
          printf "Threads %s against Threads 1: games %d, +%d =%d -%d, score %.1f%% " \
                 "(95%% interval %.1f%%..%.1f%%), Elo %s (%s..%s)\n", threads, n, w, d, l,
                 100 * s, 100 * lo, 100 * hi, elo(s), elo(lo), elo(hi) }'
exit $status
