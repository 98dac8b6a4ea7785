// The benchmark's run: positions given as FEN, each searched by compute_move from a fresh
// state to a fixed depth, with one line per completed iteration. corvbench and the UCI
// engine's bench command share it, so that both print the same lines and node total.
#pragma once

#include "book/engine.h"
#include "core/board.h"
#include "core/rules.h"

namespace bench {

// Depth of the default run.
constexpr int DEFAULT_DEPTH = 8;
// The built-in suite: openings, middlegames, tactics and endgames, both colours to move.
constexpr int DEFAULT_SUITE_SIZE = 14;
extern const char *const DEFAULT_SUITE[DEFAULT_SUITE_SIZE];
// Longest line the run reports.
constexpr int REPORT_LINE_SIZE = 1024;

// The result of one searched position.
struct PositionResult {
    long long nodes; // node_count after the last iteration
    Move best;       // best_move
    double seconds;  // wall-clock time of compute_move
};

// The totals of a run.
struct RunResult {
    long long nodes = 0;           // nodes of every position searched
    double seconds = 0;            // time of their searches
    const char *refused = nullptr; // why a FEN was refused (the run ends there); else null
    int refused_index = -1;        // which one
    bool stopped = false;          // the reporter's stop ended the run
};

// The caller's side of a run.
struct Reporter {
    // Where the lines go, each without its line end ("position N FEN", one "depth ..." line
    // per iteration, "bestmove M"); null reports nothing.
    void (*line)(const char *text) = nullptr;
    // Asked by the search's polls and between positions; true stops the search and ends the
    // run. Null: nothing stops it.
    bool (*stop)() = nullptr;
};

// Puts the program into its start-up state and the position on the board, for the side to
// move as the program's colour.
void set_up_fen(Engine &pos, const ChessPosition &position);
// Searches one position to the depth with the program's output silenced.
PositionResult search_position(Engine &pos, const ChessPosition &position, int depth,
                               const Reporter &reporter = {});
// Runs the positions to the depth.
RunResult run(Engine &pos, const char *const *fens, int count, int depth, const Reporter &reporter);

} // namespace bench
