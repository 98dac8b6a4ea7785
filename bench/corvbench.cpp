// corvbench [--depth N] [FEN ...]: searches each position to depth N (the built-in suite
// when no FEN is given) and prints the iterations, the best moves and the node totals.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bench.h"

namespace {

constexpr int MAX_DEPTH = 49; // deeper iterations than this are never run

void usage() { std::fprintf(stderr, "Usage: corvbench [--depth N] [FEN ...]\n"); }

} // namespace

int main(int argc, char **argv) {
    int depth = bench::DEFAULT_DEPTH;
    const char *const *fens = bench::DEFAULT_SUITE;
    int count = static_cast<int>(sizeof bench::DEFAULT_SUITE / sizeof *bench::DEFAULT_SUITE);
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
    bench::report = stdout;
    double seconds = 0;
    long long total = bench::run(fens, count, depth, &seconds);
    if (total < 0) return 2;
    std::printf("Nodes searched: %lld\n", total);
    std::printf("Nodes/second: %.0f\n", seconds > 0 ? total / seconds : 0.0);
    return 0;
}
