// The root search: material preparation, the root move list, the shortcuts, iterative
// deepening with aspiration windows, and the time settlement between iterations.
#include "search/root.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/game_moves.h"
#include "core/history.h"
#include "core/material.h"
#include "core/move_text.h"
#include "core/print.h"
#include "eval/endgame.h"
#include "eval/evaluate.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "search/score.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/timecontrol.h"

namespace {

constexpr int ILLEGAL_ROOT_SCORE = -SCORE_INFINITY; // ordering score of a root move not legal
constexpr int ROOT_ROW_LAST = ROOT_FIRST + MOVE_ROW_SIZE - 1; // last entry row 1 can hold
constexpr int WINDOW_HALF = 30;                               // half width of the aspiration window
constexpr int MATE_SCORE = 8000;      // |score| above this ends the deepening
constexpr int LAST_DMAX = 50;         // the deepest iteration
constexpr int QUIET_LAST_DMAX = 49;   // the deepest iteration while thinking on the human's time
constexpr int PROMPT_DMAX = 25;       // a quiet search stopped here asks for the move again
constexpr int PV_CLEARED = 380;       // pv_from entries cleared per iteration: rows 0..4, 55 of 5
constexpr int PV_PRINTED = 63;        // moves of the line printed at most
constexpr int SILENT_UP_TO_DMAX = 7;  // iterations up to here print no progress, score or line
constexpr int BEST_MOVE_BONUS = 1000; // ordering score that puts the iteration's best move first
// Seconds of the move's time a forced move and a book move are taken to use; the rest goes
// into the spare-time pot.
constexpr int FORCED_MOVE_SECONDS = 5;
constexpr int BOOK_MOVE_SECONDS = 3;

// Erases the progress line: 32 backspaces, 16 spaces, 32 backspaces.
constexpr const char *ERASE_LINE =
    "\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b"
    "                "
    "\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b";
constexpr const char *BACKSPACES =
    "\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b";

// A castling code stands in both halves of a castling move.
bool is_castling(int from) { return from > OFF_BOARD; }

// Plays root entry (from, to) from the material; castling recomputes the keys. The undo
// record's captured code is 0 for castling.
int play_root_move(SearchThread &pos, int from, int to, int material, MoveUndo &undo) {
    if (is_castling(from)) {
        make_castling(pos, from);
        compute_keys(pos);
        undo.captured = 0;
        return material;
    }
    return make_search_move_white(pos, from, to, material, undo);
}

// Takes a root move back; castling gets the keys from the root's saved copy.
void take_back_root_move(SearchThread &pos, int from, const MoveUndo &undo, uint64_t key,
                         uint64_t pawns) {
    if (is_castling(from)) {
        unmake_castling(pos, from);
        pos.position_key = key;
        pos.pawn_key = pawns;
        return;
    }
    unmake_search_move_white(pos, undo);
}

void swap_entries(SearchThread &pos, int a, int b) {
    int from = pos.move_from[a], to = pos.move_to[a], score = pos.move_score[a];
    pos.move_from[a] = pos.move_from[b];
    pos.move_to[a] = pos.move_to[b];
    pos.move_score[a] = pos.move_score[b];
    pos.move_from[b] = from;
    pos.move_to[b] = to;
    pos.move_score[b] = score;
}

// Stalemate flag and in_check[1] for the root position: the flag starts 0 in check.
int root_stalemate_flag(SearchThread &pos) {
    if (black_attacks(pos, pos.white_king_square)) {
        pos.in_check[1] = 1;
        return 0;
    }
    return 1;
}

// A root move that became the best: killer slot 1, history unless capture or castling, PV.
void note_root_best(SearchThread &pos, int from, int to, int captured) {
    pos.killer_from[1] = from;
    pos.killer_to[1] = to;
    if (captured == 0 && !is_castling(from)) raise_history(pos, from, to);
    update_pv(pos, from, to);
}

// Sets every entry of first..last equal to the move in killer slot 1 to the best-move score
// and swaps it to first; the other entries keep their order.
void bring_best_to(SearchThread &pos, int first, int last) {
    for (int i = first; i <= last; ++i) {
        if (pos.move_from[i] == pos.killer_from[1] && pos.move_to[i] == pos.killer_to[1]) {
            pos.move_score[i] = BEST_MOVE_BONUS;
            swap_entries(pos, i, first);
        }
    }
}

int search_root_from(SearchThread &pos, int first, int alpha, int beta);

// The PV rows as an iteration starts them.
void clear_pv_rows(SearchThread &pos) {
    int *pv_flat = &pos.pv_from[0][0];
    for (int k = 0; k < PV_CLEARED; ++k) pv_flat[k] = 0;
}

// PV row 1 into a line with the score.
void keep_pv_row(SearchThread &pos, RootLine &line, int score) {
    line.score = score;
    line.length = 0;
    while (line.length < ROOT_LINE_MOVES && pos.pv_from[1][line.length] != 0) {
        line.moves[line.length] = {pos.pv_from[1][line.length], pos.pv_to[1][line.length]};
        ++line.length;
    }
}

// A line back into PV row 1, with its first move in killer slot 1 and its score.
void restore_pv_row(SearchThread &pos, const RootLine &line) {
    for (int j = 0; j < line.length; ++j) {
        pos.pv_from[1][j] = line.moves[j].from;
        pos.pv_to[1][j] = line.moves[j].to;
    }
    pos.pv_from[1][line.length] = pos.pv_to[1][line.length] = 0;
    pos.killer_from[1] = line.moves[0].from;
    pos.killer_to[1] = line.moves[0].to;
    pos.pv_row_score = line.score;
    pos.pv_row_score_is_lower_bound = false;
}

// Lines of the first iteration: the root entries as its scores sorted them, the best one
// carrying the best-move bonus.
void keep_static_lines(SearchThread &pos) {
    keep_pv_row(pos, pos.root_lines[0], pos.root_score);
    pos.root_line_count = 1;
    const int wanted = std::min(pos.root_lines_wanted, pos.root_last - ROOT_FIRST + 1);
    for (; pos.root_line_count < wanted; ++pos.root_line_count) {
        RootLine &line = pos.root_lines[pos.root_line_count];
        const int i = ROOT_FIRST + pos.root_line_count;
        line.score = pos.move_score[i];
        line.length = 1;
        line.moves[0] = {pos.move_from[i], pos.move_to[i]};
    }
}

// Lines of a later iteration. The first is the search's; each further one is the best of
// the root moves not yet in a line, searched with the full window so that its score is
// exact. The lines are then sorted best first (a later line can beat the first, whose
// aspiration window may have cut its score), and the root list's front follows them, with
// the first line back in PV row 1, killer slot 1 and root_score. A stop ends the search for
// lines; the first line stays.
void find_further_lines(SearchThread &pos) {
    keep_pv_row(pos, pos.root_lines[0], pos.root_score);
    pos.root_line_count = 1;
    const int wanted = std::min(pos.root_lines_wanted, pos.root_last - ROOT_FIRST + 1);
    if (wanted <= 1 || pos.search_stop != SEARCH_GOES_ON || pos.root_lines[0].length == 0) return;
    int deepest = pos.sel_depth;
    while (pos.root_line_count < wanted && pos.search_stop == SEARCH_GOES_ON) {
        clear_pv_rows(pos);
        const int score = search_root_from(pos, ROOT_FIRST + pos.root_line_count, -SCORE_INFINITY,
                                           SCORE_INFINITY);
        deepest = std::max(deepest, pos.sel_depth);
        if (pos.search_stop != SEARCH_GOES_ON || pos.pv_from[1][0] == 0) break;
        keep_pv_row(pos, pos.root_lines[pos.root_line_count++], score);
    }
    for (int k = 1; k < pos.root_line_count; ++k) {
        const RootLine line = pos.root_lines[k];
        int j = k;
        for (; j > 0 && pos.root_lines[j - 1].score < line.score; --j)
            pos.root_lines[j] = pos.root_lines[j - 1];
        pos.root_lines[j] = line;
    }
    for (int k = 0; k < pos.root_line_count; ++k) {
        pos.move_from[ROOT_FIRST + k] = pos.root_lines[k].moves[0].from;
        pos.move_to[ROOT_FIRST + k] = pos.root_lines[k].moves[0].to;
    }
    pos.move_score[ROOT_FIRST] = BEST_MOVE_BONUS;
    restore_pv_row(pos, pos.root_lines[0]);
    pos.root_score = pos.root_lines[0].score;
    pos.sel_depth = deepest;
}

// The first move of PV row 1, 0/0 when the row is empty.
Move pv_first_move(SearchThread &pos) {
    if (pos.pv_from[1][0] == 0) return {0, 0};
    return {pos.pv_from[1][0], pos.pv_to[1][0]};
}

// Prints the line of PV row 1 after a completed iteration.
void print_principal_variation(SearchThread &pos) {
    print(pos, "\nTime %.1f secs PV: ", pos.elapsed_time);
    for (int j = 0; j < PV_PRINTED; ++j) {
        if (pos.pv_from[1][j] == 0) {
            print(pos, "..");
            break;
        }
        print(pos, "%s ", move_to_text(pos, pos.pv_from[1][j], pos.pv_to[1][j]));
    }
    print(pos, "\n");
}

// Asks the book; 1 when its move is a root move and should be played.
int book_move_accepted(SearchThread &pos) {
    Move book{0, 0};
    if (pos.quiet || !pos.front_end->book_probe(book)) return 0;
    pos.best_move = book;
    pos.time_pot += pos.think_seconds - BOOK_MOVE_SECONDS;
    for (int i = ROOT_FIRST; i <= pos.root_last; ++i)
        if (pos.move_from[i] == pos.best_move.from && pos.move_to[i] == pos.best_move.to) return 1;
    char book_text[16];
    std::snprintf(book_text, sizeof book_text, "%s",
                  move_to_text(pos, pos.best_move.from, pos.best_move.to));
    for (int i = ROOT_FIRST; i <= pos.root_last; ++i) {
        print(pos, "%s (%d, %d) ", book_text, pos.best_move.from, pos.best_move.to);
        print(pos, "%s (%d, %d)\n", move_to_text(pos, pos.move_from[i], pos.move_to[i]),
              pos.move_from[i], pos.move_to[i]);
    }
    print(pos, "Illegal move found in book: %s\n", book_text);
    print(pos, "Computing move instead...\n");
    return 0;
}

// True when a GUI's search re-searches a mate score with the widest window at once: the
// steps of the staged windows are no mate distances, and bounds at them would be read back
// from the table as mates at plies that no line reaches.
bool opens_fully(SearchThread &pos, int r) {
    return pos.deepen_until_mate_proven && std::abs(r) > MATE_SCORE;
}

// True when the completed iteration's score ends the deepening as a mate.
bool mate_ends_deepening(SearchThread &pos) {
    if (!pos.deepen_until_mate_proven) return std::abs(pos.root_score) > MATE_SCORE;
    const int taken = king_taken_ply(pos.root_score);
    return taken != 0 && taken <= pos.DMAX;
}

// The iterations of the deepening, from DMAX 2 on; returns when the loop ends.
void deepen(SearchThread &pos) {
    int window_low = -SCORE_INFINITY, window_high = SCORE_INFINITY; // unused before iteration 2
    for (;;) {
        // 1. Depth limit while thinking on the human's time.
        if (pos.quiet && pos.DMAX > QUIET_LAST_DMAX) {
            pos.front_end->quiet_depth_limit_reached();
            return;
        }
        // 2. Prepare the iteration.
        pos.pv_limit = pos.DMAX + 1;
        clear_pv_rows(pos);
        pos.white_move_end = pos.root_last;
        pos.searched_depth = pos.DMAX - 1;
        // 3. Search; from depth 2 on, the soft time limit.
        if (pos.DMAX == 2) {
            pos.root_score = search_root_static(pos, -SCORE_INFINITY);
            keep_static_lines(pos);
            if (pos.search_stop == SEARCH_GOES_ON) pos.completed_depth = pos.DMAX - 1;
        } else {
            pos.root_score = search_root(pos, window_low, window_high);
            find_further_lines(pos);
            if (pos.search_stop == SEARCH_GOES_ON) pos.completed_depth = pos.DMAX - 1;
            if (!pos.quiet && pos.search_stop == SEARCH_GOES_ON && pos.root_score > window_low &&
                soft_time_limit_reached(pos)) {
                settle_time_after_soft_stop(pos);
                pos.search_stop = STOP_AND_PLAY;
                if (pos.pv_from[1][0] != 0) pos.best_move = pv_first_move(pos);
                return;
            }
        }
        // 4. An interrupted iteration keeps the last full result.
        pos.ply = 1;
        if (pos.search_stop != SEARCH_GOES_ON) {
            if (!pos.quiet && pos.DMAX > 3) settle_time_after_interrupt(pos);
            if (pos.pv_from[1][0] != 0) pos.best_move = pv_first_move(pos);
            return;
        }
        // 5. A complete one: its score and line, the killers of its line, the next window and
        // the best move.
        if (pos.DMAX > SILENT_UP_TO_DMAX && !pos.quiet) print(pos, " score %d", pos.root_score);
        seed_killers(pos, pos.pv_limit);
        if (pos.DMAX > SILENT_UP_TO_DMAX && !pos.quiet) print_principal_variation(pos);
        pos.front_end->iteration_done();
        window_low = pos.root_score - WINDOW_HALF;
        window_high = pos.root_score + WINDOW_HALF;
        pos.best_move = pv_first_move(pos);
        // 6. The next iteration, unless a mate score or a depth limit ends the deepening.
        if (!pos.quiet && mate_ends_deepening(pos)) return;
        if (pos.max_search_depth != 0 && pos.DMAX - 1 >= pos.max_search_depth) return;
        pos.DMAX += 1;
        if (pos.DMAX > LAST_DMAX) return;
    }
}

// v * w / b in 64 bits, bounded by what a bare king against nine queens and every other
// piece gives: set-up positions with several kings must not overflow the values.
int scaled_by_ratio(int v, int w, int b) {
    constexpr long long LIMIT = 120000000;
    return static_cast<int>(std::clamp(static_cast<long long>(v) * w / b, -LIMIT, LIMIT));
}

} // namespace

int prepare_material(SearchThread &pos) {
    // 1. Base values of the Black pieces.
    for (int p = BLACK_PAWN; p <= BLACK_KING; ++p) pos.piece_value[p] = base_piece_value[p];
    // 2. Material of each side, kings included.
    int w = 0, b = 0;
    for (int s = 21; s <= 99; ++s) {
        int code = pos.board[s];
        if (code < 0 || code > BLACK_KING) continue;
        if (code & WHITE_BIT) w += pos.piece_value[code];
        if (code & BLACK_BIT) b += pos.piece_value[code];
    }
    // 3. Without the kings (one point of each is kept, so the ratio below is defined).
    int w1 = w - (base_piece_value[WHITE_KING] - 1), b1 = b - (base_piece_value[BLACK_KING] - 1);
    // 4. Rescale Black's pieces but its pawns by (3 + W'/B') / 4.
    if (b1 != 0) {
        for (int p = BLACK_ROOK; p <= BLACK_KING; ++p) {
            int v = pos.piece_value[p];
            int t = scaled_by_ratio(v, w1, b1);
            int x = (v + t) / 2;
            pos.piece_value[p] = (v + x) / 2;
        }
    }
    // 5. Material balance without the kings.
    return w1 - b1;
}

void sort_root_moves(SearchThread &pos, int left, int right) {
    // 1. Nothing to sort.
    if (left >= right) return;
    // 2. The middle entry goes first and is the pivot.
    swap_entries(pos, left, (left + right) / 2);
    int pivot = pos.move_score[left];
    // 3. Higher scores to the front.
    int last = left;
    for (int i = left + 1; i <= right; ++i)
        if (pos.move_score[i] > pivot) swap_entries(pos, ++last, i);
    // 4. The pivot between the two parts.
    swap_entries(pos, left, last);
    // 5. Each part.
    sort_root_moves(pos, left, last - 1);
    sort_root_moves(pos, last + 1, right);
}

void bring_best_to_front(SearchThread &pos, int last) { bring_best_to(pos, ROOT_FIRST, last); }

int build_root_moves(SearchThread &pos) {
    // 1. White's moves; a king next to Black's or left attacked marks the move illegal.
    generate_white_moves(pos);
    int last = pos.white_move_end;
    if (last > ROOT_ROW_LAST) last = ROOT_ROW_LAST;
    for (int i = ROOT_FIRST; i <= last; ++i) {
        int from = pos.move_from[i], to = pos.move_to[i];
        bool king_move = pos.board[from] == WHITE_KING;
        MoveUndo undo{};
        make_search_move_white(pos, from, to, 0, undo);
        int gap = std::abs(to - pos.black_king_square);
        bool next_to_king = king_move && (gap == 1 || gap == 9 || gap == 10 || gap == 11);
        if (next_to_king || black_attacks(pos, pos.white_king_square))
            pos.move_score[i] = ILLEGAL_ROOT_SCORE;
        unmake_search_move_white(pos, undo);
    }
    // 2. Castling, scored by the root material.
    if (pos.castling_allowed) {
        const int first_code = pos.computer_colour == 1 ? CASTLE_E1_G1 : CASTLE_D1_B1;
        for (int code = first_code; code <= first_code + 1; ++code) {
            if (!castling_is_legal(pos, code) || last >= ROOT_ROW_LAST) continue;
            ++last;
            pos.move_from[last] = pos.move_to[last] = code;
            pos.move_score[last] = pos.root_material;
            print(pos, "Can castle. Castling score is %d\n", pos.root_material);
        }
    } else {
        print(pos, "** (can't castle) **\n");
    }
    // 3. Best ordering score first; the list ends before its first illegal move.
    sort_root_moves(pos, ROOT_FIRST, last);
    for (int i = ROOT_FIRST; i <= last; ++i) {
        if (pos.move_score[i] == ILLEGAL_ROOT_SCORE) {
            last = i - 1;
            break;
        }
    }
    return last;
}

void prepare_root(SearchThread &pos) {
    pos.root_material = prepare_material(pos);
    pos.ply = 1;
    rebuild_piece_lists(pos);
    compute_keys(pos);
    pos.in_check[1] = 0;
    update_endgame_mode(pos);
    for (int &made : pos.null_move_made) made = 0;
}

void compute_move(SearchThread &pos) {
    // 1. Counters and the clock.
    pos.node_count = 0;
    pos.search_stop = SEARCH_GOES_ON;
    pos.ply_limit = PLY_LIMIT;
    pos.last_clock = clock_ticks();
    pos.elapsed_time = 0;
    pos.searched_depth = pos.completed_depth = 0;
    pos.root_line_count = 0;
    // 2. Material values, lists, keys, endgame mode and flags for this search.
    prepare_root(pos);
    // 4. The static score of the root.
    int e = evaluate(pos, 0, 0);
    pos.root_static_score = e + pos.root_material;
    print(pos, "root score is %d\n", pos.root_static_score);
    // 5. The legal root moves, sorted.
    pos.root_last = build_root_moves(pos);
    pos.root_last = pos.front_end->root_moves_filter(pos.root_last);
    // 6. A forced move is played at once, or searched briefly when the front end asks.
    const bool forced = !pos.quiet && pos.root_last == ROOT_FIRST;
    if (forced) {
        print(pos, "Only one move..making it straight away..\n");
        pos.time_pot += pos.think_seconds - FORCED_MOVE_SECONDS;
        pos.best_move = {pos.move_from[ROOT_FIRST], pos.move_to[ROOT_FIRST]};
        if (pos.forced_move_depth == 0) return;
    }
    // 7. Count the search's nodes from here; show the board.
    pos.node_count = 0;
    pos.front_end->show_root_position();
    // 8. The book.
    if (!forced && book_move_accepted(pos)) return;
    // 9. The clock for the search.
    pos.last_clock = clock_ticks();
    pos.elapsed_time = 0;
    pos.DMAX = pos.first_depth;
    // 10. The iterations; a forced move is searched no deeper than forced_move_depth.
    const int depth_limit = pos.max_search_depth;
    if (forced && (pos.max_search_depth == 0 || pos.max_search_depth > pos.forced_move_depth))
        pos.max_search_depth = pos.forced_move_depth;
    deepen(pos);
    pos.max_search_depth = depth_limit;
    // 11. A quiet search stopped at this depth asks for the move.
    if (pos.quiet && pos.DMAX == PROMPT_DMAX) pos.front_end->quiet_search_prompt();
}

int search_root_static(SearchThread &pos, int alpha) {
    // 1. Check and stalemate flag.
    pos.ply = 1;
    int stalemate = root_stalemate_flag(pos);
    // 2. Each move scores its evaluation plus what it captures.
    const uint64_t key = pos.position_key, pawns = pos.pawn_key;
    for (int i = ROOT_FIRST; i <= pos.root_last; ++i) {
        int from = pos.move_from[i], to = pos.move_to[i];
        MoveUndo undo{};
        play_root_move(pos, from, to, 0, undo);
        int r = evaluate(pos, pos.position_key, pos.pawn_key) + pos.piece_value[undo.captured];
        if (stalemate && !black_attacks(pos, pos.white_king_square)) stalemate = 0;
        if (pos.search_stop) {
            print(pos, "#");
            r = alpha;
        }
        if (r > alpha) {
            alpha = r;
            note_root_best(pos, from, to, undo.captured);
            pos.pv_row_score = alpha;
            pos.pv_row_score_is_lower_bound = false;
        }
        take_back_root_move(pos, from, undo, key, pawns);
        pos.move_score[i] = r;
        if (pos.search_stop) break;
    }
    // 3. No legal move and not in check: stalemate.
    if (stalemate && pos.in_check[1] == 0) alpha = 0;
    // 4. The best move leads the ordering.
    for (int i = ROOT_FIRST; i <= pos.root_last; ++i)
        if (pos.move_from[i] == pos.killer_from[1] && pos.move_to[i] == pos.killer_to[1])
            pos.move_score[i] += BEST_MOVE_BONUS;
    // 5. Sort by these scores.
    sort_root_moves(pos, ROOT_FIRST, pos.root_last);
    return alpha;
}

namespace {

// The root moves from entry first on, searched as search_root searches them all.
int search_root_from(SearchThread &pos, int first, int alpha, int beta) {
    // 1. Stages, flags, keys.
    int fail_high = 0, fail_low = 0;
    const uint64_t key = pos.position_key, pawns = pos.pawn_key;
    pos.ply = 1;
    pos.sel_depth = 0;
    pos.key_history[1] = pos.position_key;
    int stalemate = root_stalemate_flag(pos);
    const int count = pos.root_last - ROOT_FIRST + 1;
    // 2. Each root move; a re-search steps back to the same move.
    for (int i = first; i <= pos.root_last; ++i) {
        const int from = pos.move_from[i], to = pos.move_to[i];
        // 3. Null window after the first move.
        if (fail_high == 0 && i != first) beta = alpha + 1;
        // 4. Progress line.
        if (pos.DMAX > SILENT_UP_TO_DMAX) {
            const char *mark = fail_high ? "!" : fail_low ? "?" : "";
            print(pos, "%s(%d/%d) %s%s [%d,%d]", ERASE_LINE, i - ROOT_FIRST + 1, count,
                  move_to_text(pos, from, to), mark, alpha, beta);
            console->flush();
        }
        pos.front_end->root_move_started(from, to, i - ROOT_FIRST + 1);
        // 5. Play it.
        MoveUndo undo{};
        int material = play_root_move(pos, from, to, pos.root_material, undo);
        // 6. A repeated game position is a draw; anything else is searched.
        int r = position_repeated(pos) ? 0 : search_black(pos, beta, alpha, material);
        // 7. Any legal move clears the stalemate flag.
        if (stalemate && pos.ply < pos.DMAX && !black_attacks(pos, pos.white_king_square))
            stalemate = 0;
        // 8. A stopped search's result is discarded.
        if (pos.search_stop) {
            print(pos, "#");
            r = alpha;
        }
        // 9. Take it back.
        take_back_root_move(pos, from, undo, key, pawns);
        // 10. A new best move, or a first move that failed low.
        if (r > alpha) {
            alpha = r;
            if (pos.DMAX > SILENT_UP_TO_DMAX && alpha < beta) {
                print(pos, "%sTime = %.1f secs Best = %s Score = %d\n", ERASE_LINE,
                      pos.elapsed_time, move_to_text(pos, from, to), alpha);
            } else if (pos.DMAX > SILENT_UP_TO_DMAX) {
                print(pos, "%sTime = %.1f secs Best = %s Score >= %d\n", ERASE_LINE,
                      pos.elapsed_time, move_to_text(pos, from, to), alpha);
            }
            note_root_best(pos, from, to, undo.captured);
            pos.pv_row_score = alpha;
            pos.pv_row_score_is_lower_bound = alpha >= beta;
        } else if (fail_high == 0 && i == first && fail_low < 3) {
            if (pos.search_stop) break;
            beta = r + 1;
            static constexpr int lowered_by[3] = {28, 175, 0}; // stage 3 opens fully
            alpha =
                fail_low < 2 && !opens_fully(pos, r) ? r - lowered_by[fail_low] : -SCORE_INFINITY;
            ++fail_low;
            if (pos.DMAX > SILENT_UP_TO_DMAX) {
                print(pos, "%sTime = %.1f secs Best = %s Score <= %d\n", ERASE_LINE,
                      pos.elapsed_time, move_to_text(pos, from, to), r);
            }
            --i;
            continue;
        }
        // 11. A fail-high is searched again with a wider window.
        if (pos.search_stop) break;
        if (fail_low != 0 || r < beta || r >= SCORE_INFINITY) {
            fail_high = fail_low = 0;
            continue;
        }
        alpha = r - 1;
        static constexpr int raised_by[2] = {28, 175};
        if (fail_high < 2 && !opens_fully(pos, r))
            beta = r + raised_by[fail_high];
        else
            beta = SCORE_INFINITY;
        if (fail_high < 3) ++fail_high;
        pos.pv_from[1][1] = pos.pv_to[1][1] = 0;
        --i;
    }
    // 12. No legal move and not in check: stalemate.
    if (stalemate && pos.in_check[1] == 0) alpha = 0;
    // 13. The best move to the front.
    bring_best_to(pos, first, pos.root_last);
    // 14. Summary of the iteration.
    if (pos.DMAX > SILENT_UP_TO_DMAX) {
        print(pos, "%sBest move after search to depth (%d/%d): %s ", BACKSPACES, pos.DMAX - 1,
              pos.sel_depth, move_to_text(pos, pos.killer_from[1], pos.killer_to[1]));
    }
    // 15. The iteration's score.
    return alpha;
}

} // namespace

int search_root(SearchThread &pos, int alpha, int beta) {
    return search_root_from(pos, ROOT_FIRST, alpha, beta);
}

bool soft_time_limit_reached(SearchThread &pos) {
    return pos.elapsed_time > (pos.time_pot + pos.think_seconds) / 3 ||
           pos.elapsed_time > 2 * pos.max_time;
}

void settle_time_after_soft_stop(SearchThread &pos) {
    print(pos, "\nStopped search after %f seconds\n", pos.elapsed_time);
    if (pos.elapsed_time > pos.think_seconds) {
        double overrun = pos.elapsed_time - pos.think_seconds;
        pos.time_pot -= overrun;
        print(pos, "subtracted %f from time_pot\n", overrun);
    } else {
        double saved = pos.think_seconds - pos.elapsed_time;
        pos.time_pot += saved;
        print(pos, "added %f to time_pot\n", saved);
    }
}

void settle_time_after_interrupt(SearchThread &pos) {
    print(pos, "\nStopped search after %f seconds\n", pos.elapsed_time);
    double overrun = pos.elapsed_time - pos.think_seconds;
    print(pos, "subtracted %f from time_pot\n", overrun);
    pos.time_pot -= overrun;
}
