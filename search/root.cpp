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

int root_material;
int root_score;
Move best_move;
int root_last = ROOT_FIRST - 1;
int max_search_depth;
bool deepen_until_mate_proven = false;
void (*iteration_done)() = nullptr;
int (*book_probe)(Move &chosen) = nullptr;
int (*root_moves_filter)(int last) = nullptr;
void (*show_root_position)() = nullptr;
void (*quiet_depth_limit_reached)() = nullptr;
void (*quiet_search_prompt)() = nullptr;
void (*root_move_started)(int from, int to, int number) = nullptr;
int root_lines_wanted = 1;
int root_line_count = 0;
RootLine root_lines[MAX_ROOT_LINES];
int pv_row_score = 0;
bool pv_row_score_is_lower_bound = false;
int root_static_score = 0;
int searched_depth = 0;
int completed_depth = 0;
int forced_move_depth = 0;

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
int play_root_move(int from, int to, int material, MoveUndo &undo) {
    if (is_castling(from)) {
        make_castling(from);
        compute_keys();
        undo.captured = 0;
        return material;
    }
    return make_search_move_white(from, to, material, undo);
}

// Takes a root move back; castling gets the keys from the root's saved copy.
void take_back_root_move(int from, const MoveUndo &undo, uint64_t key, uint64_t pawns) {
    if (is_castling(from)) {
        unmake_castling(from);
        position_key = key;
        pawn_key = pawns;
        return;
    }
    unmake_search_move_white(undo);
}

void swap_entries(int a, int b) {
    int from = move_from[a], to = move_to[a], score = move_score[a];
    move_from[a] = move_from[b];
    move_to[a] = move_to[b];
    move_score[a] = move_score[b];
    move_from[b] = from;
    move_to[b] = to;
    move_score[b] = score;
}

// Stalemate flag and in_check[1] for the root position: the flag starts 0 in check.
int root_stalemate_flag() {
    if (black_attacks(white_king_square)) {
        in_check[1] = 1;
        return 0;
    }
    return 1;
}

// A root move that became the best: killer slot 1, history unless capture or castling, PV.
void note_root_best(int from, int to, int captured) {
    killer_from[1] = from;
    killer_to[1] = to;
    if (captured == 0 && !is_castling(from)) raise_history(from, to);
    update_pv(from, to);
}

// Sets every entry of first..last equal to the move in killer slot 1 to the best-move score
// and swaps it to first; the other entries keep their order.
void bring_best_to(int first, int last) {
    for (int i = first; i <= last; ++i) {
        if (move_from[i] == killer_from[1] && move_to[i] == killer_to[1]) {
            move_score[i] = BEST_MOVE_BONUS;
            swap_entries(i, first);
        }
    }
}

int search_root_from(int first, int alpha, int beta);

// The PV rows as an iteration starts them.
void clear_pv_rows() {
    int *pv_flat = &pv_from[0][0];
    for (int k = 0; k < PV_CLEARED; ++k) pv_flat[k] = 0;
}

// PV row 1 into a line with the score.
void keep_pv_row(RootLine &line, int score) {
    line.score = score;
    line.length = 0;
    while (line.length < ROOT_LINE_MOVES && pv_from[1][line.length] != 0) {
        line.moves[line.length] = {pv_from[1][line.length], pv_to[1][line.length]};
        ++line.length;
    }
}

// A line back into PV row 1, with its first move in killer slot 1 and its score.
void restore_pv_row(const RootLine &line) {
    for (int j = 0; j < line.length; ++j) {
        pv_from[1][j] = line.moves[j].from;
        pv_to[1][j] = line.moves[j].to;
    }
    pv_from[1][line.length] = pv_to[1][line.length] = 0;
    killer_from[1] = line.moves[0].from;
    killer_to[1] = line.moves[0].to;
    pv_row_score = line.score;
    pv_row_score_is_lower_bound = false;
}

// Lines of the first iteration: the root entries as its scores sorted them, the best one
// carrying the best-move bonus.
void keep_static_lines() {
    keep_pv_row(root_lines[0], root_score);
    root_line_count = 1;
    const int wanted = std::min(root_lines_wanted, root_last - ROOT_FIRST + 1);
    for (; root_line_count < wanted; ++root_line_count) {
        RootLine &line = root_lines[root_line_count];
        const int i = ROOT_FIRST + root_line_count;
        line.score = move_score[i];
        line.length = 1;
        line.moves[0] = {move_from[i], move_to[i]};
    }
}

// Lines of a later iteration. The first is the search's; each further one is the best of
// the root moves not yet in a line, searched with the full window so that its score is
// exact. The lines are then sorted best first (a later line can beat the first, whose
// aspiration window may have cut its score), and the root list's front follows them, with
// the first line back in PV row 1, killer slot 1 and root_score. A stop ends the search for
// lines; the first line stays.
void find_further_lines() {
    keep_pv_row(root_lines[0], root_score);
    root_line_count = 1;
    const int wanted = std::min(root_lines_wanted, root_last - ROOT_FIRST + 1);
    if (wanted <= 1 || search_stop != SEARCH_GOES_ON || root_lines[0].length == 0) return;
    int deepest = sel_depth;
    while (root_line_count < wanted && search_stop == SEARCH_GOES_ON) {
        clear_pv_rows();
        const int score =
            search_root_from(ROOT_FIRST + root_line_count, -SCORE_INFINITY, SCORE_INFINITY);
        deepest = std::max(deepest, sel_depth);
        if (search_stop != SEARCH_GOES_ON || pv_from[1][0] == 0) break;
        keep_pv_row(root_lines[root_line_count++], score);
    }
    for (int k = 1; k < root_line_count; ++k) {
        const RootLine line = root_lines[k];
        int j = k;
        for (; j > 0 && root_lines[j - 1].score < line.score; --j)
            root_lines[j] = root_lines[j - 1];
        root_lines[j] = line;
    }
    for (int k = 0; k < root_line_count; ++k) {
        move_from[ROOT_FIRST + k] = root_lines[k].moves[0].from;
        move_to[ROOT_FIRST + k] = root_lines[k].moves[0].to;
    }
    move_score[ROOT_FIRST] = BEST_MOVE_BONUS;
    restore_pv_row(root_lines[0]);
    root_score = root_lines[0].score;
    sel_depth = deepest;
}

// The first move of PV row 1, 0/0 when the row is empty.
Move pv_first_move() {
    if (pv_from[1][0] == 0) return {0, 0};
    return {pv_from[1][0], pv_to[1][0]};
}

// Prints the line of PV row 1 after a completed iteration.
void print_principal_variation() {
    print("\nTime %.1f secs PV: ", elapsed_time);
    for (int j = 0; j < PV_PRINTED; ++j) {
        if (pv_from[1][j] == 0) {
            print("..");
            break;
        }
        print("%s ", move_to_text(pv_from[1][j], pv_to[1][j]));
    }
    print("\n");
}

// Asks the book; 1 when its move is a root move and should be played.
int book_move_accepted() {
    Move book{0, 0};
    if (quiet || book_probe == nullptr || !book_probe(book)) return 0;
    best_move = book;
    time_pot += think_seconds - BOOK_MOVE_SECONDS;
    for (int i = ROOT_FIRST; i <= root_last; ++i)
        if (move_from[i] == best_move.from && move_to[i] == best_move.to) return 1;
    char book_text[16];
    std::snprintf(book_text, sizeof book_text, "%s", move_to_text(best_move.from, best_move.to));
    for (int i = ROOT_FIRST; i <= root_last; ++i) {
        print("%s (%d, %d) ", book_text, best_move.from, best_move.to);
        print("%s (%d, %d)\n", move_to_text(move_from[i], move_to[i]), move_from[i], move_to[i]);
    }
    print("Illegal move found in book: %s\n", book_text);
    print("Computing move instead...\n");
    return 0;
}

// True when a GUI's search re-searches a mate score with the widest window at once: the
// steps of the staged windows are no mate distances, and bounds at them would be read back
// from the table as mates at plies that no line reaches.
bool opens_fully(int r) { return deepen_until_mate_proven && std::abs(r) > MATE_SCORE; }

// True when the completed iteration's score ends the deepening as a mate.
bool mate_ends_deepening() {
    if (!deepen_until_mate_proven) return std::abs(root_score) > MATE_SCORE;
    const int taken = king_taken_ply(root_score);
    return taken != 0 && taken <= DMAX;
}

// The iterations of the deepening, from DMAX 2 on; returns when the loop ends.
void deepen() {
    int window_low = -SCORE_INFINITY, window_high = SCORE_INFINITY; // unused before iteration 2
    for (;;) {
        // 1. Depth limit while thinking on the human's time.
        if (quiet && DMAX > QUIET_LAST_DMAX) {
            if (quiet_depth_limit_reached != nullptr) quiet_depth_limit_reached();
            return;
        }
        // 2. Prepare the iteration.
        pv_limit = DMAX + 1;
        clear_pv_rows();
        white_move_end = root_last;
        searched_depth = DMAX - 1;
        // 3. Search; from depth 2 on, the soft time limit.
        if (DMAX == 2) {
            root_score = search_root_static(-SCORE_INFINITY);
            keep_static_lines();
            if (search_stop == SEARCH_GOES_ON) completed_depth = DMAX - 1;
        } else {
            root_score = search_root(window_low, window_high);
            find_further_lines();
            if (search_stop == SEARCH_GOES_ON) completed_depth = DMAX - 1;
            if (!quiet && search_stop == SEARCH_GOES_ON && root_score > window_low &&
                soft_time_limit_reached()) {
                settle_time_after_soft_stop();
                search_stop = STOP_AND_PLAY;
                if (pv_from[1][0] != 0) best_move = pv_first_move();
                return;
            }
        }
        // 4. An interrupted iteration keeps the last full result.
        ply = 1;
        if (search_stop != SEARCH_GOES_ON) {
            if (!quiet && DMAX > 3) settle_time_after_interrupt();
            if (pv_from[1][0] != 0) best_move = pv_first_move();
            return;
        }
        // 5. A complete one: its score and line, the killers of its line, the next window and
        // the best move.
        if (DMAX > SILENT_UP_TO_DMAX && !quiet) print(" score %d", root_score);
        seed_killers(pv_limit);
        if (DMAX > SILENT_UP_TO_DMAX && !quiet) print_principal_variation();
        if (iteration_done) iteration_done();
        window_low = root_score - WINDOW_HALF;
        window_high = root_score + WINDOW_HALF;
        best_move = pv_first_move();
        // 6. The next iteration, unless a mate score or a depth limit ends the deepening.
        if (!quiet && mate_ends_deepening()) return;
        if (max_search_depth != 0 && DMAX - 1 >= max_search_depth) return;
        DMAX += 1;
        if (DMAX > LAST_DMAX) return;
    }
}

// v * w / b in 64 bits, bounded by what a bare king against nine queens and every other
// piece gives: set-up positions with several kings must not overflow the values.
int scaled_by_ratio(int v, int w, int b) {
    constexpr long long LIMIT = 120000000;
    return static_cast<int>(std::clamp(static_cast<long long>(v) * w / b, -LIMIT, LIMIT));
}

} // namespace

void reset_root_state() {
    root_material = 0;
    root_score = 0;
    best_move = {0, 0};
    root_last = ROOT_FIRST - 1;
    max_search_depth = 0;
    deepen_until_mate_proven = false;
    iteration_done = nullptr;
    book_probe = nullptr;
    root_moves_filter = nullptr;
    show_root_position = nullptr;
    quiet_depth_limit_reached = nullptr;
    quiet_search_prompt = nullptr;
    root_move_started = nullptr;
    root_lines_wanted = 1;
    root_line_count = 0;
    pv_row_score = 0;
    pv_row_score_is_lower_bound = false;
    root_static_score = 0;
    searched_depth = completed_depth = 0;
    forced_move_depth = 0;
}

int prepare_material() {
    // 1. Base values of the Black pieces.
    for (int p = BLACK_PAWN; p <= BLACK_KING; ++p) piece_value[p] = base_piece_value[p];
    // 2. Material of each side, kings included.
    int w = 0, b = 0;
    for (int s = 21; s <= 99; ++s) {
        int code = board[s];
        if (code < 0 || code > BLACK_KING) continue;
        if (code & WHITE_BIT) w += piece_value[code];
        if (code & BLACK_BIT) b += piece_value[code];
    }
    // 3. Without the kings (one point of each is kept, so the ratio below is defined).
    int w1 = w - (base_piece_value[WHITE_KING] - 1), b1 = b - (base_piece_value[BLACK_KING] - 1);
    // 4. Rescale Black's pieces but its pawns by (3 + W'/B') / 4.
    if (b1 != 0) {
        for (int p = BLACK_ROOK; p <= BLACK_KING; ++p) {
            int v = piece_value[p];
            int t = scaled_by_ratio(v, w1, b1);
            int x = (v + t) / 2;
            piece_value[p] = (v + x) / 2;
        }
    }
    // 5. Material balance without the kings.
    return w1 - b1;
}

void sort_root_moves(int left, int right) {
    // 1. Nothing to sort.
    if (left >= right) return;
    // 2. The middle entry goes first and is the pivot.
    swap_entries(left, (left + right) / 2);
    int pivot = move_score[left];
    // 3. Higher scores to the front.
    int last = left;
    for (int i = left + 1; i <= right; ++i)
        if (move_score[i] > pivot) swap_entries(++last, i);
    // 4. The pivot between the two parts.
    swap_entries(left, last);
    // 5. Each part.
    sort_root_moves(left, last - 1);
    sort_root_moves(last + 1, right);
}

void bring_best_to_front(int last) { bring_best_to(ROOT_FIRST, last); }

int build_root_moves() {
    // 1. White's moves; a king next to Black's or left attacked marks the move illegal.
    generate_white_moves();
    int last = white_move_end;
    if (last > ROOT_ROW_LAST) last = ROOT_ROW_LAST;
    for (int i = ROOT_FIRST; i <= last; ++i) {
        int from = move_from[i], to = move_to[i];
        bool king_move = board[from] == WHITE_KING;
        MoveUndo undo{};
        make_search_move_white(from, to, 0, undo);
        int gap = std::abs(to - black_king_square);
        bool next_to_king = king_move && (gap == 1 || gap == 9 || gap == 10 || gap == 11);
        if (next_to_king || black_attacks(white_king_square)) move_score[i] = ILLEGAL_ROOT_SCORE;
        unmake_search_move_white(undo);
    }
    // 2. Castling, scored by the root material.
    if (castling_allowed) {
        const int first_code = computer_colour == 1 ? CASTLE_E1_G1 : CASTLE_D1_B1;
        for (int code = first_code; code <= first_code + 1; ++code) {
            if (!castling_is_legal(code) || last >= ROOT_ROW_LAST) continue;
            ++last;
            move_from[last] = move_to[last] = code;
            move_score[last] = root_material;
            print("Can castle. Castling score is %d\n", root_material);
        }
    } else {
        print("** (can't castle) **\n");
    }
    // 3. Best ordering score first; the list ends before its first illegal move.
    sort_root_moves(ROOT_FIRST, last);
    for (int i = ROOT_FIRST; i <= last; ++i) {
        if (move_score[i] == ILLEGAL_ROOT_SCORE) {
            last = i - 1;
            break;
        }
    }
    return last;
}

void prepare_root() {
    root_material = prepare_material();
    ply = 1;
    rebuild_piece_lists();
    compute_keys();
    in_check[1] = 0;
    update_endgame_mode();
    for (int &made : null_move_made) made = 0;
}

void compute_move() {
    // 1. Counters and the clock.
    node_count = 0;
    search_stop = SEARCH_GOES_ON;
    ply_limit = PLY_LIMIT;
    last_clock = clock_ticks();
    elapsed_time = 0;
    searched_depth = completed_depth = 0;
    root_line_count = 0;
    // 2. Material values, lists, keys, endgame mode and flags for this search.
    prepare_root();
    // 4. The static score of the root.
    int e = evaluate(0, 0);
    root_static_score = e + root_material;
    print("root score is %d\n", root_static_score);
    // 5. The legal root moves, sorted.
    root_last = build_root_moves();
    if (root_moves_filter != nullptr) root_last = root_moves_filter(root_last);
    // 6. A forced move is played at once, or searched briefly when the front end asks.
    const bool forced = !quiet && root_last == ROOT_FIRST;
    if (forced) {
        print("Only one move..making it straight away..\n");
        time_pot += think_seconds - FORCED_MOVE_SECONDS;
        best_move = {move_from[ROOT_FIRST], move_to[ROOT_FIRST]};
        if (forced_move_depth == 0) return;
    }
    // 7. Count the search's nodes from here; show the board.
    node_count = 0;
    if (show_root_position != nullptr) show_root_position();
    // 8. The book.
    if (!forced && book_move_accepted()) return;
    // 9. The clock for the search.
    last_clock = clock_ticks();
    elapsed_time = 0;
    DMAX = 2;
    // 10. The iterations; a forced move is searched no deeper than forced_move_depth.
    const int depth_limit = max_search_depth;
    if (forced && (max_search_depth == 0 || max_search_depth > forced_move_depth))
        max_search_depth = forced_move_depth;
    deepen();
    max_search_depth = depth_limit;
    // 11. A quiet search stopped at this depth asks for the move.
    if (quiet && DMAX == PROMPT_DMAX && quiet_search_prompt != nullptr) quiet_search_prompt();
}

int search_root_static(int alpha) {
    // 1. Check and stalemate flag.
    ply = 1;
    int stalemate = root_stalemate_flag();
    // 2. Each move scores its evaluation plus what it captures.
    const uint64_t key = position_key, pawns = pawn_key;
    for (int i = ROOT_FIRST; i <= root_last; ++i) {
        int from = move_from[i], to = move_to[i];
        MoveUndo undo{};
        play_root_move(from, to, 0, undo);
        int r = evaluate(position_key, pawn_key) + piece_value[undo.captured];
        if (stalemate && !black_attacks(white_king_square)) stalemate = 0;
        if (search_stop) {
            print("#");
            r = alpha;
        }
        if (r > alpha) {
            alpha = r;
            note_root_best(from, to, undo.captured);
            pv_row_score = alpha;
            pv_row_score_is_lower_bound = false;
        }
        take_back_root_move(from, undo, key, pawns);
        move_score[i] = r;
        if (search_stop) break;
    }
    // 3. No legal move and not in check: stalemate.
    if (stalemate && in_check[1] == 0) alpha = 0;
    // 4. The best move leads the ordering.
    for (int i = ROOT_FIRST; i <= root_last; ++i)
        if (move_from[i] == killer_from[1] && move_to[i] == killer_to[1])
            move_score[i] += BEST_MOVE_BONUS;
    // 5. Sort by these scores.
    sort_root_moves(ROOT_FIRST, root_last);
    return alpha;
}

namespace {

// The root moves from entry first on, searched as search_root searches them all.
int search_root_from(int first, int alpha, int beta) {
    // 1. Stages, flags, keys.
    int fail_high = 0, fail_low = 0;
    const uint64_t key = position_key, pawns = pawn_key;
    ply = 1;
    sel_depth = 0;
    key_history[1] = position_key;
    int stalemate = root_stalemate_flag();
    const int count = root_last - ROOT_FIRST + 1;
    // 2. Each root move; a re-search steps back to the same move.
    for (int i = first; i <= root_last; ++i) {
        const int from = move_from[i], to = move_to[i];
        // 3. Null window after the first move.
        if (fail_high == 0 && i != first) beta = alpha + 1;
        // 4. Progress line.
        if (DMAX > SILENT_UP_TO_DMAX) {
            const char *mark = fail_high ? "!" : fail_low ? "?" : "";
            print("%s(%d/%d) %s%s [%d,%d]", ERASE_LINE, i - ROOT_FIRST + 1, count,
                  move_to_text(from, to), mark, alpha, beta);
            console->flush();
        }
        if (root_move_started != nullptr) root_move_started(from, to, i - ROOT_FIRST + 1);
        // 5. Play it.
        MoveUndo undo{};
        int material = play_root_move(from, to, root_material, undo);
        // 6. A repeated game position is a draw; anything else is searched.
        int r = position_repeated() ? 0 : search_black(beta, alpha, material);
        // 7. Any legal move clears the stalemate flag.
        if (stalemate && ply < DMAX && !black_attacks(white_king_square)) stalemate = 0;
        // 8. A stopped search's result is discarded.
        if (search_stop) {
            print("#");
            r = alpha;
        }
        // 9. Take it back.
        take_back_root_move(from, undo, key, pawns);
        // 10. A new best move, or a first move that failed low.
        if (r > alpha) {
            alpha = r;
            if (DMAX > SILENT_UP_TO_DMAX && alpha < beta) {
                print("%sTime = %.1f secs Best = %s Score = %d\n", ERASE_LINE, elapsed_time,
                      move_to_text(from, to), alpha);
            } else if (DMAX > SILENT_UP_TO_DMAX) {
                print("%sTime = %.1f secs Best = %s Score >= %d\n", ERASE_LINE, elapsed_time,
                      move_to_text(from, to), alpha);
            }
            note_root_best(from, to, undo.captured);
            pv_row_score = alpha;
            pv_row_score_is_lower_bound = alpha >= beta;
        } else if (fail_high == 0 && i == first && fail_low < 3) {
            if (search_stop) break;
            beta = r + 1;
            static constexpr int lowered_by[3] = {28, 175, 0}; // stage 3 opens fully
            alpha = fail_low < 2 && !opens_fully(r) ? r - lowered_by[fail_low] : -SCORE_INFINITY;
            ++fail_low;
            if (DMAX > SILENT_UP_TO_DMAX) {
                print("%sTime = %.1f secs Best = %s Score <= %d\n", ERASE_LINE, elapsed_time,
                      move_to_text(from, to), r);
            }
            --i;
            continue;
        }
        // 11. A fail-high is searched again with a wider window.
        if (search_stop) break;
        if (fail_low != 0 || r < beta || r >= SCORE_INFINITY) {
            fail_high = fail_low = 0;
            continue;
        }
        alpha = r - 1;
        static constexpr int raised_by[2] = {28, 175};
        if (fail_high < 2 && !opens_fully(r))
            beta = r + raised_by[fail_high];
        else
            beta = SCORE_INFINITY;
        if (fail_high < 3) ++fail_high;
        pv_from[1][1] = pv_to[1][1] = 0;
        --i;
    }
    // 12. No legal move and not in check: stalemate.
    if (stalemate && in_check[1] == 0) alpha = 0;
    // 13. The best move to the front.
    bring_best_to(first, root_last);
    // 14. Summary of the iteration.
    if (DMAX > SILENT_UP_TO_DMAX) {
        print("%sBest move after search to depth (%d/%d): %s ", BACKSPACES, DMAX - 1, sel_depth,
              move_to_text(killer_from[1], killer_to[1]));
    }
    // 15. The iteration's score.
    return alpha;
}

} // namespace

int search_root(int alpha, int beta) { return search_root_from(ROOT_FIRST, alpha, beta); }

bool soft_time_limit_reached() {
    return elapsed_time > (time_pot + think_seconds) / 3 || elapsed_time > 2 * max_time;
}

void settle_time_after_soft_stop() {
    print("\nStopped search after %f seconds\n", elapsed_time);
    if (elapsed_time > think_seconds) {
        double overrun = elapsed_time - think_seconds;
        time_pot -= overrun;
        print("subtracted %f from time_pot\n", overrun);
    } else {
        double saved = think_seconds - elapsed_time;
        time_pot += saved;
        print("added %f to time_pot\n", saved);
    }
}

void settle_time_after_interrupt() {
    print("\nStopped search after %f seconds\n", elapsed_time);
    double overrun = elapsed_time - think_seconds;
    print("subtracted %f from time_pot\n", overrun);
    time_pot -= overrun;
}
