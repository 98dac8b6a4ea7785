#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a bounded time on a
# copy of its seed corpus. Fails on any crash, hang, leak or sanitizer report; the input that
# caused it is kept in the artefact folder shown and belongs in the corpus once fixed.
# Environment: CORV_FUZZ_SECONDS (per target, default 60).
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds="${CORV_FUZZ_SECONDS:-60}"
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORV_FUZZ=ON -DCORV_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_book fuzz_keyboard fuzz_fen fuzz_uci

# Absolute paths throughout: the targets run each input inside a private directory. A few
# inputs (set-ups crowded with kings and pawns) take tens of seconds under the fuzzer's
# instrumentation; a hang is what outlasts the generous timeout.
work=$(mktemp -d /tmp/corv_fuzz_run_XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
for target in book keyboard fen uci; do
    corpus="$work/${target}_corpus"
    artefacts="$PWD/$build/fuzz_artefacts/$target/"
    mkdir -p "$artefacts"
    cp -r "tests/fuzz/${target}_corpus" "$corpus"
    log="$work/$target.log"
    status=0
    "$PWD/$build/fuzz_$target" -max_total_time="$seconds" -timeout=90 -rss_limit_mb=2048 \
        -max_len=4096 -dict="$PWD/tests/fuzz/$target.dict" -artifact_prefix="$artefacts" \
        -print_final_stats=1 "$corpus" >"$log" 2>&1 </dev/null || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$target: ${runs:-?} executions in ${seconds} s, exit status $status"
    if [ "$status" -ne 0 ]; then
        failed=1
        grep -E -A25 "ERROR|runtime error|timeout|consistency" "$log" | head -60 || tail -40 "$log"
        echo "artefacts in $artefacts"
    fi
done
exit "$failed"
