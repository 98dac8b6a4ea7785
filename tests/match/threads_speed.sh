#!/usr/bin/env bash
# Measures corvuci's search with Threads 1, 2, 4 and 8 on five middlegames: for each count,
# the median wall time from `go depth 10` to its bestmove, the median nodes per second of the
# last info line, and the nodes of all five searches. Each search runs in a fresh corvuci
# without its book. Not a test: it takes a minute or more, and its times are the machine's.
# Usage: tests/match/threads_speed.sh [BUILD_DIR] [DEPTH]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
depth="${2:-10}"
thread_counts=(1 2 4 8)
positions=(
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/2PP4/2N1PN2/PP2BPPP/R1BQ1RK1 w - - 0 8"
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
    "r2q1rk1/pp1nbppp/2p1pn2/3p4/2PP4/2NBPN2/PP3PPP/R2Q1RK1 b - - 0 9"
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1"
    "r1bqkb1r/pp3ppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQK2R w KQkq - 0 6"
)
wait_seconds=600 # for one search, against a hang
cmake --build "$build" --target corvuci >/dev/null
engine="$build/corvuci"

# Reads the engine's lines until one starts with $1; the lines read are in $lines.
read_until() {
    lines=()
    local line
    while IFS= read -r -t "$wait_seconds" -u "${uci[0]}" line; do
        lines+=("$line")
        [[ "$line" == "$1"* ]] && return 0
    done
    echo "threads_speed: corvuci sent no '$1'" >&2
    exit 1
}

# One search: threads, FEN -> "milliseconds nodes nps" on standard output.
search() {
    coproc uci { exec "$engine"; }
    local pid="$uci_PID"
    echo uci >&"${uci[1]}"
    read_until uciok
    printf '%s\n' "setoption name Threads value $1" "setoption name OwnBook value false" \
        isready >&"${uci[1]}"
    read_until readyok
    echo "position fen $2" >&"${uci[1]}"
    local start end
    start=$(date +%s%N)
    echo "go depth $depth" >&"${uci[1]}"
    read_until bestmove
    end=$(date +%s%N)
    echo quit >&"${uci[1]}"
    wait "$pid" || true
    local last="" line
    for line in "${lines[@]}"; do [[ "$line" == "info "*" nodes "* ]] && last="$line"; done
    [ -n "$last" ] || { echo "threads_speed: no info line with nodes" >&2; exit 1; }
    set -- $last
    local nodes=0 nps=0
    while [ $# -gt 1 ]; do
        case "$1" in
        nodes) nodes="$2" ;;
        nps) nps="$2" ;;
        esac
        shift
    done
    echo "$(((end - start) / 1000000)) $nodes $nps"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "nproc: $(nproc)"
if ! printf 'uci\nquit\n' | "$engine" | grep -q '^option name Threads '; then
    echo "note: this corvuci has no Threads option; every row searches with one thread"
fi
echo "go depth $depth on ${#positions[@]} middlegames, a fresh corvuci for each search"
printf '%7s %18s %12s %14s\n' threads "median time (ms)" "median nps" "total nodes"
for threads in "${thread_counts[@]}"; do
    times=() rates=() total=0
    for fen in "${positions[@]}"; do
        result=$(search "$threads" "$fen")
        read -r ms nodes nps <<<"$result"
        times+=("$ms") rates+=("$nps")
        total=$((total + nodes))
    done
    printf '%7d %18d %12d %14d\n' "$threads" "$(median "${times[@]}")" "$(median "${rates[@]}")" \
        "$total"
done
