// What the GUI is shown of a search: one info line per line of every completed iteration,
// the root move being searched once the search has run a while, and a last line before the
// bestmove that starts with the move played. Where the search's line ends, the line goes on
// with the table's moves while they are legal.
#pragma once

#include "book/engine.h"
#include "core/board.h"
#include "core/rules.h"

// The root move being searched is shown once the search has run this long.
constexpr long long CURRMOVE_AFTER_MS = 1000;
// Moves of a line shown at most.
constexpr int SHOWN_LINE_MOVES = 64;

// A line of real moves, each legal after the ones before it, from the game's position.
struct ShownLine {
    ChessMove moves[SHOWN_LINE_MOVES];
    int length = 0;
};

// The clock's last reading by the search poll, in milliseconds (go).
extern long long search_clock_ms;

// A search of game_position starts: nothing of it was shown yet.
void start_reports(long long start_ms);
// After each completed iteration: one info line per line of it (the front end's iteration_done).
void report_iteration(Engine &pos);
// Before a root move is searched: its text and number, once the search has run a second.
void report_root_move(int from, int to, int number);
// Before the bestmove of played: the line of the move played as the last info line, unless
// the last one already is; from_engine is false when the search's move was replaced.
void report_final_line(Engine &pos, ChessMove played, bool from_engine);
// The reply in the line last shown for played; false when that line has none.
bool shown_reply(ChessMove played, ChessMove &reply);
// Iterations reported in this search.
int reported_iterations();

// The real moves of an engine line from game_position (the engine's board standing on it),
// up to its first move that is not legal; then moves from the table while they are legal
// and lead to no position of the line again.
void line_of(Engine &pos, const Move *moves, int count, ShownLine &line);

void reset_report_state();
