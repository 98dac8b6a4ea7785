// corvbench [--depth N] [FEN ...]: searches each position to depth N (the built-in suite
// when no FEN is given) and prints the iterations, the best moves and the node totals.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "book/bench_suite.h"
#include "book/engine.h"

namespace {

constexpr int MAX_DEPTH = 49; // deeper iterations than this are never run

void usage() { std::fprintf(stderr, "Usage: corvbench [--depth N] [FEN ...]\n"); }

void print_line(const char *text) { std::printf("%s\n", text); }

} // namespace

int main(int argc, char **argv) {
    // The program's one engine, on the heap: its caches are megabytes.
    const auto engine = std::make_unique_for_overwrite<Engine>();
    Engine &pos = *engine;
    int depth = bench::DEFAULT_DEPTH;
    const char *const *fens = bench::DEFAULT_SUITE;
    int count = bench::DEFAULT_SUITE_SIZE;
    int first_fen = 1;
    if (argc > 1 && std::strcmp(argv[1], "--depth") == 0) {
        char *end = nullptr;
        long n = argc > 2 ? std::strtol(argv[2], &end, 10) : 0;
        if (argc <= 2 || *end != '\0' || n < 1 || n > MAX_DEPTH) {
            usage();
            return 2;
        }
        depth = static_cast<int>(n);
        first_fen = 3;
    }
    if (first_fen < argc) {
        fens = argv + first_fen;
        count = argc - first_fen;
    }
    const bench::RunResult totals = bench::run(pos, fens, count, depth, {print_line, nullptr});
    if (totals.refused != nullptr) {
        std::fflush(stdout);
        std::fprintf(stderr, "corvbench: %s: %s\n", fens[totals.refused_index], totals.refused);
        return 2;
    }
    std::printf("Nodes searched: %lld\n", totals.nodes);
    std::printf("Nodes/second: %.0f\n", totals.seconds > 0 ? totals.nodes / totals.seconds : 0.0);
    return 0;
}
