// The benchmark's run, shared by corvbench and the UCI engine's bench command.
#include "book/bench_suite.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "book/book.h"
#include "book/engine.h"
#include "core/engine_position.h"
#include "core/fen.h"
#include "core/move_text.h"
#include "core/print.h"
#include "movegen/movegen.h"
#include "platform/console.h"
#include "search/root.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/timecontrol.h"

namespace bench {

const char *const DEFAULT_SUITE[DEFAULT_SUITE_SIZE] = {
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

void (*report_line)(const char *text) = nullptr;
bool (*stop_requested)() = nullptr;

namespace {

// Moves of an iteration's line reported at most.
constexpr int PV_REPORTED = 64;

// A line of at most REPORT_LINE_SIZE - 1 characters, built piece by piece.
struct ReportText {
    char text[REPORT_LINE_SIZE];
    int length = 0;
    void add(const char *format, ...) __attribute__((format(printf, 2, 3)));
};

void ReportText::add(const char *format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text + length, sizeof text - length, format, args);
    va_end(args);
    if (n > 0)
        length = n < static_cast<int>(sizeof text) - length ? length + n
                                                            : static_cast<int>(sizeof text) - 1;
}

// Prints one completed iteration: depth, score, nodes, selective depth and the line.
void report_iteration() {
    if (report_line == nullptr) return;
    ReportText line;
    line.add("depth %d score %d nodes %d seldepth %d pv", DMAX - 1, root_score, node_count,
             sel_depth);
    for (int j = 0; j < PV_REPORTED && pv_from[1][j] != 0; ++j)
        line.add(" %s", move_to_text(pv_from[1][j], pv_to[1][j]));
    report_line(line.text);
}

// The search's polls: a requested stop cuts the search short.
void poll_for_stop() {
    if (stop_requested != nullptr && stop_requested()) cut_search_short();
}

} // namespace

void set_up_fen(const ChessPosition &position) {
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

PositionResult search_position(const ChessPosition &position, int depth) {
    set_up_fen(position);
    max_search_depth = depth;
    iteration_done = report_iteration;
    if (stop_requested != nullptr) {
        search_poll_hook = poll_for_stop;
        capture_search_poll_hook = poll_for_stop;
    }
    SilentConsole silent;
    Console *saved = console;
    console = &silent;
    auto start = std::chrono::steady_clock::now();
    compute_move();
    auto stop = std::chrono::steady_clock::now();
    console = saved;
    iteration_done = nullptr;
    search_poll_hook = nullptr;
    capture_search_poll_hook = nullptr;
    PositionResult result;
    result.nodes = node_count;
    result.best = best_move;
    result.seconds = std::chrono::duration<double>(stop - start).count();
    if (report_line != nullptr) {
        ReportText line;
        line.add("bestmove %s", move_to_text(best_move.from, best_move.to));
        report_line(line.text);
    }
    return result;
}

RunResult run(const char *const *fens, int count, int depth) {
    RunResult totals;
    for (int i = 0; i < count; ++i) {
        if (stop_requested != nullptr && stop_requested()) {
            totals.stopped = true;
            break;
        }
        ChessPosition position;
        if (const char *why = read_fen(fens[i], position)) {
            totals.refused = why;
            totals.refused_index = i;
            break;
        }
        if (report_line != nullptr) {
            ReportText line;
            line.add("position %d %s", i + 1, fens[i]);
            report_line(line.text);
        }
        const PositionResult result = search_position(position, depth);
        totals.nodes += result.nodes;
        totals.seconds += result.seconds;
    }
    if (stop_requested != nullptr && stop_requested()) totals.stopped = true;
    return totals;
}

} // namespace bench
