// The info lines of a search: iterations, the root move being searched, the last line before
// the bestmove, and the lines played out on the real board and extended from the table.
#include "uci/report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/engine_position.h"
#include "search/keys.h"
#include "search/root.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/tt.h"
#include "uci/game.h"
#include "uci/go.h"
#include "uci/input.h"
#include "uci/output.h"

long long search_clock_ms = 0;

namespace {

long long search_start_ms = 0; // when the search started (the times shown)
int iterations = 0;            // iterations reported in this search
int reported_depth = 0;        // depth of the last iteration reported, 0 none

// The first line as last shown, with its depth and score.
ShownLine shown;
int shown_depth = 0;
int shown_score = 0;
int shown_selective = 0;
bool shown_last = false;         // the last info line with a line is that one
long long nodes_when_shown = -1; // nodes searched when it was shown

bool same_move(Move a, Move b) { return a.from == b.from && a.to == b.to; }

// The table's move for the side to move on the engine's board, 0/0 when it has none.
Move table_move(Engine &pos, bool white) {
    int score = 0, from = 0, to = 0;
    if (white)
        tt_probe_white(pos.position_key, pos.DMAX - pos.ply, pos.ply, pos.quiet != 0, score, from,
                       to);
    else
        tt_probe_black(pos.position_key, pos.DMAX - pos.ply, pos.ply, pos.quiet != 0, score, from,
                       to);
    return {from, to};
}

// Nodes shown for an iteration: the first one evaluates each root move once and counts no
// node of the search.
long long nodes_shown(Engine &pos, int depth) {
    if (depth == 1 && pos.root_last >= ROOT_FIRST) return pos.root_last - ROOT_FIRST + 1;
    return searched_nodes(pos);
}

// The capture search's deepest ply below the root in the iteration of that depth; the
// first iteration has none.
int selective_depth(Engine &pos, int depth) {
    return depth > 1 && pos.sel_depth - 1 > depth ? pos.sel_depth - 1 : depth;
}

// One info line: depth, selective depth, the line's number when several lines are asked for
// (0 for none), score, nodes, speed, time, the table's use and the moves.
void send_line(Engine &pos, int depth, int selective, int number, int score, bool lower_bound,
               long long ms, const ShownLine &line, long long nodes) {
    char text[OUTPUT_LINE_SIZE];
    int length = 0;
    if (number > 0)
        length = std::snprintf(text, sizeof text, "info depth %d seldepth %d multipv %d", depth,
                               selective, number);
    else
        length = std::snprintf(text, sizeof text, "info depth %d seldepth %d", depth, selective);
    length += std::snprintf(text + length, sizeof text - length,
                            " score %s%s nodes %lld nps %lld time %lld hashfull %d",
                            score_text(score).text, lower_bound ? " lowerbound" : "", nodes,
                            nodes * 1000 / (ms > 0 ? ms : 1), ms, tt_permille_used());
    for (int j = 0; j < line.length; ++j) {
        const int n = std::snprintf(text + length, sizeof text - length, "%s%s",
                                    j == 0 ? " pv " : " ", move_name(line.moves[j]).text);
        if (n < 0 || n >= static_cast<int>(sizeof text) - length) break;
        length += n;
    }
    send("%s", text);
    if (number <= 1) {
        shown = line;
        shown_depth = depth;
        shown_score = score;
        shown_selective = selective;
        nodes_when_shown = searched_nodes(pos);
    }
    shown_last = number <= 1;
}

// The lines of the iteration of that depth, best first.
void report_lines(Engine &pos, int depth) {
    ++iterations;
    reported_depth = depth;
    const long long ms = milliseconds_now() - search_start_ms;
    const bool numbered = pos.root_lines_wanted > 1;
    for (int k = 0; k < pos.root_line_count; ++k) {
        ShownLine line;
        line_of(pos, pos.root_lines[k].moves, pos.root_lines[k].length, line);
        send_line(pos, depth, selective_depth(pos, depth), numbered ? k + 1 : 0,
                  pos.root_lines[k].score, false, ms, line, nodes_shown(pos, depth));
    }
}

} // namespace

void start_reports(long long start_ms) {
    search_start_ms = start_ms;
    search_clock_ms = start_ms;
    iterations = 0;
    reported_depth = 0;
    shown.length = 0;
    shown_depth = 0;
    shown_last = false;
    nodes_when_shown = -1;
}

void report_iteration(Engine &pos) { report_lines(pos, pos.DMAX - 1); }

void report_root_move(int from, int to, int number) {
    if (search_clock_ms - search_start_ms < CURRMOVE_AFTER_MS) return;
    ChessMove legal;
    const ChessMove real = real_move_of(game_position, {from, to}, engine_colour_of(game_position));
    if (real.from == 0 || !find_legal_move(game_position, real, &legal)) return;
    send("info currmove %s currmovenumber %d", move_name(legal).text, number);
}

void report_final_line(Engine &pos, ChessMove played, bool from_engine) {
    const long long ms = milliseconds_now() - search_start_ms;
    // The last line counts every node searched so far, also when it repeats the first
    // iteration's line, which counts only the root's moves.
    const long long nodes = std::max(nodes_shown(pos, shown_depth), searched_nodes(pos));
    ShownLine line;
    if (from_engine) {
        // The last complete iteration was not shown: the soft time limit ended the search
        // right after it.
        if (pos.completed_depth > reported_depth && pos.root_line_count > 0 &&
            same_move(pos.root_lines[0].moves[0], pos.best_move)) {
            report_lines(pos, pos.completed_depth);
            if (!shown_last)
                send_line(pos, shown_depth, shown_selective, 1, shown_score, false, ms, shown,
                          nodes);
            return;
        }
        // The unfinished iteration found the move played: its line as far as it got.
        if (pos.searched_depth > reported_depth && pos.pv_from[1][0] != 0 &&
            same_move({pos.pv_from[1][0], pos.pv_to[1][0]}, pos.best_move)) {
            Move row[ROOT_LINE_MOVES];
            int count = 0;
            for (; count < ROOT_LINE_MOVES && pos.pv_from[1][count] != 0; ++count)
                row[count] = {pos.pv_from[1][count], pos.pv_to[1][count]};
            line_of(pos, row, count, line);
            send_line(pos, pos.searched_depth, selective_depth(pos, pos.searched_depth),
                      pos.root_lines_wanted > 1 ? 1 : 0, pos.pv_row_score,
                      pos.pv_row_score_is_lower_bound, ms, line, nodes);
            return;
        }
        // The last line shown is the move played: again with what was searched since.
        if (iterations > 0 && shown.length > 0 && shown.moves[0] == played) {
            if (shown_last && searched_nodes(pos) == nodes_when_shown) return;
            line = shown;
            send_line(pos, shown_depth, shown_selective, pos.root_lines_wanted > 1 ? 1 : 0,
                      shown_score, false, ms, line, nodes);
            return;
        }
        // Nothing was searched (a book move), or too little: the move with the table's line.
        line_of(pos, &pos.best_move, 1, line);
    }
    if (line.length == 0 || !(line.moves[0] == played)) {
        line.moves[0] = played;
        line.length = 1;
    }
    send_line(pos, 0, 0, 0, pos.root_static_score, false, ms, line, nodes);
}

bool shown_reply(ChessMove played, ChessMove &reply) {
    if (shown.length < 2 || !(shown.moves[0] == played)) return false;
    reply = shown.moves[1];
    return true;
}

int reported_iterations() { return iterations; }

void line_of(Engine &pos, const Move *moves, int count, ShownLine &line) {
    line.length = 0;
    ChessPosition position = game_position;
    const int colour = engine_colour_of(game_position);
    MoveUndo undo[SHOWN_LINE_MOVES];
    uint64_t keys[SHOWN_LINE_MOVES + 1]; // position keys along the line, the root's first
    keys[0] = pos.position_key;
    int played = 0;
    for (; played < SHOWN_LINE_MOVES; ++played) {
        // The engine is White on its board and moves first.
        const bool white = played % 2 == 0;
        const bool from_table = played >= count;
        const Move move = from_table ? table_move(pos, white) : moves[played];
        ChessMove legal;
        const ChessMove real = real_move_of(position, move, colour);
        if (real.from == 0 || !find_legal_move(position, real, &legal)) break;
        if (white)
            make_search_move_white(pos, move.from, move.to, 0, undo[played]);
        else
            make_search_move_black(pos, move.from, move.to, 0, undo[played]);
        // A table move back into a position of the line would go round for ever.
        bool repeats = false;
        for (int k = played - 1; k >= 0 && from_table; k -= 2)
            if (keys[k] == pos.position_key) repeats = true;
        if (repeats) {
            if (white)
                unmake_search_move_white(pos, undo[played]);
            else
                unmake_search_move_black(pos, undo[played]);
            break;
        }
        keys[played + 1] = pos.position_key;
        line.moves[line.length++] = legal;
        play_move(position, legal);
    }
    while (played > 0) {
        --played;
        if (played % 2 == 0)
            unmake_search_move_white(pos, undo[played]);
        else
            unmake_search_move_black(pos, undo[played]);
    }
}

void reset_report_state() {
    start_reports(0);
    search_clock_ms = 0;
}
