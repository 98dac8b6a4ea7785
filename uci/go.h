// A search for the GUI: the limits of a go, the poll that keeps them, the reports after each
// iteration, and the move sent at the end, always a legal move of the position.
#pragma once

#include "book/engine.h"
#include "core/rules.h"
#include "uci/time_budget.h"
#include "uci/tokens.h"

// Clock reads: one every this many polls of the search.
constexpr int POLLS_PER_CLOCK_READ = 4;
// Depth the deepening can reach; go depth is kept within 1 and this.
constexpr int DEEPEST_SEARCH = 49;

// What a go asks for.
struct SearchLimits {
    ClockValues clock;     // the side to move's clock values
    int depth = 0;         // deepest iteration, 0 none
    long long nodes = 0;   // node budget, 0 none
    bool infinite = false; // no bestmove before stop
    bool ponder = false;   // the search runs on the opponent's time until ponderhit
    ChessMove search_moves[MAX_LEGAL_MOVES]; // searchmoves, legal moves of the position
    int search_move_count = 0;
    long long arrival_ms = -1; // when the go line arrived: the clock runs from there; -1 now
};

extern SearchLimits search_limits; // the limits of the running or last go (go)
// The bestmove line of a ponder or infinite search that ended on its own, waiting for stop
// or ponderhit; empty when none waits (go; sent by the loop).
extern char pending_bestmove[64];

// Reads the words of a go after "go"; a word that is no limit of the protocol is skipped
// and a number that is not one is reported in an info string. A go without any limit of
// its own (no depth, nodes, movetime or clock of the side to move) and not pondering is an
// infinite search: it sends its bestmove after stop.
SearchLimits read_limits(Tokens &words);
// Runs the search of game_position with the limits and sends its bestmove, or leaves it in
// pending_bestmove when the protocol says it must wait. After a refused position the move
// is 0000, unsearched.
void run_search(Engine &pos, const SearchLimits &limits);
// Sends the waiting bestmove, if any.
void send_pending_bestmove();

// The info text of a root score: "cp X", or "mate N" with N in moves, negative when the side
// to move is mated, from the king-capture scores of the search.
struct ScoreText {
    char text[24];
};
ScoreText score_text(int score);

// Nodes of the running search, past the engine's 32-bit counter.
long long searched_nodes(Engine &pos);

// The engine is told a new game starts: tables and history are fresh.
void forget_search_colour();
void reset_go_state();
