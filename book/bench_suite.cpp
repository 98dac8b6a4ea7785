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

// Runs a list of FEN positions through compute_move at a fixed depth and adds up nodes and time.
// For each position, run parses the FEN and search_position rebuilds the engine, hooks in a front
// end and searches, so no result depends on the positions before it. Lines reach the caller only
// through the Reporter, whose stop is asked both during a search and between positions.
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

namespace {

// Moves of an iteration's line reported at most.
constexpr int PV_REPORTED = 64;

// A line of at most REPORT_LINE_SIZE - 1 characters, built piece by piece.
struct ReportText {
    char text[REPORT_LINE_SIZE];
    int length = 0;
    void add(const char *format, ...) __attribute__((format(printf, 2, 3)));
};

// Appends at length and cuts off what does not fit, keeping the text terminated. vsnprintf returns
// the length it wanted, not what it wrote: with length 1000 and a piece of 30, only 23 characters
// fit and length becomes 1023. Later calls then have room for the terminator alone. A negative
// result leaves length as it was.
void ReportText::add(const char *format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text + length, sizeof text - length, format, args);
    va_end(args);
    if (n > 0)
        length = n < static_cast<int>(sizeof text) - length ? length + n
                                                            : static_cast<int>(sizeof text) - 1;
}

// Reports one completed iteration: depth, score, nodes, selective depth and the line.
void report_iteration(Engine &pos, const Reporter &reporter) {
    if (reporter.line == nullptr) return;
    ReportText line;
    line.add("depth %d score %d nodes %d seldepth %d pv", pos.DMAX - 1, pos.root_score,
             pos.node_count, pos.sel_depth);
    // A zero from-square ends the line; the bound is tested first, so the array is not read past
    // it.
    for (int j = 0; j < PV_REPORTED && pos.pv_from[1][j] != 0; ++j)
        line.add(" %s", move_to_text(pos, pos.pv_from[1][j], pos.pv_to[1][j]));
    reporter.line(line.text);
}

// The answer must stay true once given: the poll that cuts a search short keeps no flag, and run
// asks again to learn of it.
bool stop_asked(const Reporter &reporter) { return reporter.stop != nullptr && reporter.stop(); }

// The front end of one bench search: each iteration is reported, and a requested stop seen by
// the search's polls cuts the search short.
struct BenchFrontEnd final : FrontEnd {
    Engine &engine;
    // Held by reference, so the reporter must outlive the search.
    const Reporter &reporter;
    BenchFrontEnd(Engine &searched, const Reporter &to) : engine(searched), reporter(to) {}
    void iteration_done() override { report_iteration(engine, reporter); }
    void search_poll() override {
        if (stop_asked(reporter)) cut_search_short(engine);
    }
    void capture_search_poll() override { search_poll(); }
};

} // namespace

void set_up_fen(Engine &pos, const ChessPosition &position) {
    // Must come first, since it replaces the whole engine and would wipe the settings below.
    reset_engine_state(pos);
    // Set before the tables are built, because they put up the initial position for this colour.
    pos.computer_colour = engine_colour_of(position);
    build_start_up_tables(pos);
    // Follows the table building, which leaves the initial position on the board.
    load_engine_position(pos, position);
    // A fresh engine starts with 2; at 0 probe_book never looks a move up.
    pos.book_misses_left = 0;
    pos.quiet = 0;
    pos.think_seconds = 1000000000;
    pos.max_time = 1000000000.0;
    pos.time_pot = 0;
}

PositionResult search_position(Engine &pos, const ChessPosition &position, int depth,
                               const Reporter &reporter) {
    set_up_fen(pos, position);
    pos.max_search_depth = depth;
    BenchFrontEnd bench_front_end(pos, reporter);
    // Only after set_up_fen, whose reset leaves the engine without a front end.
    pos.front_end = &bench_front_end;
    SilentConsole silent;
    Console *saved = console;
    console = &silent;
    auto start = std::chrono::steady_clock::now();
    compute_move(pos);
    auto stop = std::chrono::steady_clock::now();
    // The console and front end used here are locals, so both pointers are put back before they go
    // out of scope.
    console = saved;
    pos.front_end = &no_front_end;
    PositionResult result;
    result.nodes = pos.node_count;
    result.best = pos.best_move;
    result.seconds = std::chrono::duration<double>(stop - start).count();
    if (reporter.line != nullptr) {
        ReportText line;
        line.add("bestmove %s", move_to_text(pos, pos.best_move.from, pos.best_move.to));
        reporter.line(line.text);
    }
    return result;
}

RunResult run(Engine &pos, const char *const *fens, int count, int depth,
              const Reporter &reporter) {
    RunResult totals;
    for (int i = 0; i < count; ++i) {
        if (stop_asked(reporter)) {
            totals.stopped = true;
            break;
        }
        ChessPosition position;
        if (const char *why = read_fen(fens[i], position)) {
            totals.refused = why;
            // Counts from 0, unlike the reported position number; totals keep the positions
            // already searched.
            totals.refused_index = i;
            break;
        }
        if (reporter.line != nullptr) {
            ReportText line;
            line.add("position %d %s", i + 1, fens[i]);
            reporter.line(line.text);
        }
        const PositionResult result = search_position(pos, position, depth, reporter);
        totals.nodes += result.nodes;
        totals.seconds += result.seconds;
    }
    // Catches a stop during the last search, after which the loop does not ask again.
    if (stop_asked(reporter)) totals.stopped = true;
    return totals;
}

} // namespace bench
