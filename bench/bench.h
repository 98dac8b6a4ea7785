// The benchmark: positions given as FEN, each searched by compute_move from a fresh state
// to a fixed depth, with one line per completed iteration. Kept in a header so that the
// benchmark program and its test share it without it being part of the library.
#pragma once

#include <chrono>
#include <cstdio>

#include "book/book.h"
#include "book/engine.h"
#include "core/board.h"
#include "core/engine_position.h"
#include "core/fen.h"
#include "core/move_text.h"
#include "core/print.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "movegen/movestack.h"
#include "platform/console.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/timecontrol.h"

namespace bench {

// Depth of the default run.
constexpr int DEFAULT_DEPTH = 8;

// The built-in suite: openings, middlegames, tactics and endgames, both colours to move.
constexpr const char *DEFAULT_SUITE[] = {
    // Openings.
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    // Middlegames.
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/2PP4/2N1PN2/PP2BPPP/R1BQ1RK1 w - - 0 8",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r2q1rk1/pp1nbppp/2p1pn2/3p4/2PP4/2NBPN2/PP3PPP/R2Q1RK1 b - - 0 9",
    // Tactics.
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/6r1 b - - 0 1",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1",
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1",
    // Endgames.
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "8/5pk1/6p1/8/8/6P1/5PK1/8 b - - 0 1",
    "1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
};

// The result of one searched position.
struct PositionResult {
    long long nodes; // node_count after the last iteration
    Move best;       // best_move
    double seconds;  // wall-clock time of compute_move
};

// Where the iteration lines go; null prints nothing.
inline std::FILE *report = nullptr;

// Puts the program into its start-up state and the position on the board, for the side to
// move as the program's colour.
inline void set_up_fen(const ChessPosition &position) {
    reset_engine_state();
    computer_colour = engine_colour_of(position);
    build_start_up_tables();
    load_engine_position(position);
    book_misses_left = 0;
    quiet = 0;
    think_seconds = 1000000000;
    max_time = 1000000000.0;
    time_pot = 0;
}

// Prints one completed iteration: depth, score, nodes, selective depth and the line.
inline void report_iteration() {
    if (report == nullptr) return;
    std::fprintf(report, "depth %d score %d nodes %d seldepth %d pv", DMAX - 1, root_score,
                 node_count, sel_depth);
    for (int j = 0; j < 64 && pv_from[1][j] != 0; ++j)
        std::fprintf(report, " %s", move_to_text(pv_from[1][j], pv_to[1][j]));
    std::fprintf(report, "\n");
}

// Searches one position to the depth with the program's output silenced.
inline PositionResult search_position(const ChessPosition &position, int depth) {
    set_up_fen(position);
    max_search_depth = depth;
    iteration_done = report_iteration;
    SilentConsole silent;
    Console *saved = console;
    console = &silent;
    auto start = std::chrono::steady_clock::now();
    compute_move();
    auto stop = std::chrono::steady_clock::now();
    console = saved;
    iteration_done = nullptr;
    PositionResult result;
    result.nodes = node_count;
    result.best = best_move;
    result.seconds = std::chrono::duration<double>(stop - start).count();
    if (report) std::fprintf(report, "bestmove %s\n", move_to_text(best_move.from, best_move.to));
    return result;
}

// Runs the positions; returns the total node count, or -1 after a malformed FEN.
inline long long run(const char *const *fens, int count, int depth, double *seconds = nullptr) {
    long long total = 0;
    double time = 0;
    for (int i = 0; i < count; ++i) {
        ChessPosition position;
        if (const char *why = read_fen(fens[i], position)) {
            std::fprintf(stderr, "corvbench: %s: %s\n", fens[i], why);
            return -1;
        }
        if (report) std::fprintf(report, "position %d %s\n", i + 1, fens[i]);
        PositionResult result = search_position(position, depth);
        total += result.nodes;
        time += result.seconds;
    }
    if (seconds) *seconds = time;
    return total;
}

} // namespace bench
