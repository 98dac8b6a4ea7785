// The full-width alpha-beta search: playing moves inside it, the two node routines, the
// transposition look-ahead, the principal variation, and the debug consistency check.
#include "search/search.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/board.h"
#include "core/board_sets.h"
#include "core/game_moves.h"
#include "core/piece_list.h"
#include "eval/endgame.h"
#include "eval/evaluate.h"
#include "eval/tables.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "search/search_side.h"
#include "search/search_state.h"
#include "search/tt.h"

#ifndef NDEBUG
int board_material(SearchThread &pos) {
    int sum = 0;
    for (int s = 21; s <= 98; ++s) {
        const int code = pos.board[s];
        if (code <= 0 || code > 22) continue;
        if (code & WHITE_BIT)
            sum += pos.piece_value[code];
        else if (code & BLACK_BIT)
            sum -= pos.piece_value[code];
    }
    return sum;
}
#endif

namespace {

// How trying a move in a full-width node ended: searched, a cut-off, or not worth searching
// at the horizon.
enum class Tried { Searched, CutOff, Futile };

// Remaining-depth margins of the near-horizon cut-offs, indexed by DMAX - ply (0 to 3).
constexpr int horizon_margin[4] = {EVALUATION_MARGIN, 50, 500, 900};

// A side in check further behind in material than this gets no check extension.
constexpr int EXTENSION_DEFICIT = 500;

} // namespace

// ---- The full-width node ----------------------------------------------------------------

// A full-width node in two parts: its entry (steps 1 to 7), written out in the caller so that
// the many nodes that end there cost no call, and the rest (from step 8) as a routine of its
// own, entered with the node's ply, window, material and check extension in place.
template <Side S>
int search_moves(SearchThread &pos, int own_bound, int other_bound, int material, int extension);

template <Side S>
__attribute__((always_inline)) inline int enter_search_node(SearchThread &pos, int own_bound,
                                                            int other_bound, int material) {
    // 1. Ply limit: hand back the second argument, count nothing. A front end that stops a
    // search lowers the limit so that the search unwinds at once (the root discards the move).
    if (pos.ply > pos.ply_limit) return other_bound;
    // 2. Enter the node.
    pos.white_captures_king = pos.black_captures_king = 0;
    ++pos.ply;
    ++pos.node_count;
    // A node budget that has run out stops the search (never without a budget). White's nodes
    // are enough to see it: every line of Black's moves reaches one within a capture search.
    if constexpr (S == Side::White)
        if (pos.node_count >= pos.node_limit) [[unlikely]]
            cut_search_short(pos);
    pos.pv_from[pos.ply][0] = 0;
    const uint64_t key = pos.position_key;
    int extension = 0;
    auto leave = [&](int v) __attribute__((always_inline)) {
        pos.DMAX -= extension;
        --pos.ply;
        return v;
    };
    // 3. Illegal parent move: the other side was in check and still is.
    if (pos.in_check[pos.ply - 1] == 1 && attacks_enemy_king<S>(pos))
        return leave(king_capture_score<S>(pos));
    // 4. Per-ply state.
    pos.in_check[pos.ply] = 0;
    pos.key_history[pos.ply] = key;
    // 5. Repetition: erase this position's and the parent's entries, score a draw.
    for (int i = pos.ply - 4; i > 0; i -= 2) {
        if (pos.key_history[i] == key) [[unlikely]] {
            tt_remove(key, S);
            tt_remove(pos.key_history[pos.ply - 1], other<S>);
            return leave(0);
        }
    }
    // 6. Check extension, refused when the side is more than 500 behind.
    if (!pos.null_move_made[pos.ply - 1] && own_king_attacked<S>(pos)) {
        pos.in_check[pos.ply] = 1;
        if (at_least<S>(material, -sign<S> * EXTENSION_DEFICIT)) {
            ++pos.DMAX;
            extension = 1;
        }
    }
    // 7. Near-horizon cut-offs on material alone.
    const int depth_left = pos.DMAX - pos.ply;
    if (depth_left >= 0 && depth_left <= 3 &&
        at_least<S>(material - sign<S> * horizon_margin[depth_left], other_bound) &&
        (depth_left == 0 || (!pos.in_check[pos.ply] && !pos.null_move_made[pos.ply - 1])))
        [[likely]]
        return leave(material);
    return search_moves<S>(pos, own_bound, other_bound, material, extension);
}

template <Side S> int search_node(SearchThread &pos, int own_bound, int other_bound, int material) {
    return enter_search_node<S>(pos, own_bound, other_bound, material);
}

template <Side S>
[[gnu::noinline]] int search_moves(SearchThread &pos, int own_bound, int other_bound, int material,
                                   int extension) {
    constexpr Side O = other<S>;
    const int own_at_entry = own_bound;
    const uint64_t key = pos.position_key;
    // Stalemate flag: 1 until a move was seen to be legal; a side in check cannot be stalemated.
    int no_legal_move = pos.in_check[pos.ply] ? 0 : 1;
    int &alpha = S == Side::White ? own_bound : other_bound;
    int &beta = S == Side::White ? other_bound : own_bound;
    // The node's helpers are written out where they are used: a helper left as a call makes
    // the node build its closure and keep the bounds it captures in memory.
    auto leave = [&](int v) __attribute__((always_inline)) {
        pos.DMAX -= extension;
        --pos.ply;
        return v;
    };
    auto store = [&](Move m, int v) __attribute__((always_inline)) {
        // Nothing is written while the search is being stopped.
        if (pos.search_stop == SEARCH_GOES_ON)
            tt_store<S>(key, pos.DMAX - pos.ply, pos.ply, m.from, m.to, own_at_entry, other_bound,
                        v);
        return v;
    };
    // After a searched move: a move that leaves the own king safe clears the stalemate flag.
    auto note_legal = [&]() __attribute__((always_inline)) {
        if (no_legal_move && !own_king_attacked<S>(pos)) no_legal_move = 0;
    };

    // 8. Table probe; its move is the hash move whatever the bound.
    Move hash{0, 0};
    int score = 0;
    const Bound bound =
        tt_probe<S>(key, pos.DMAX - pos.ply, pos.ply, pos.quiet != 0, score, hash.from, hash.to);
    if (hash.from == 0) hash = {0, 0};
    if (probe_answers(bound, score, alpha, beta)) [[unlikely]]
        return leave(score);
    // 9. Transposition look-ahead over all children when more than four plies remain.
    if (pos.ply < pos.DMAX - 4) {
        generate_moves<S>(pos);
        if (captures_king<S>(pos)) return leave(king_capture_score<S>(pos));
        const int last = move_end<S>(pos);
        for (int i = pos.ply * MOVE_ROW_SIZE; i <= last; ++i) {
            MoveUndo undo;
            make_search_move<S>(pos, pos.move_from[i], pos.move_to[i], material, undo);
            const int r = lookahead_node<O>(pos, other_bound, own_bound);
            unmake_search_move<S>(pos, undo);
            if (at_least<S>(r, other_bound)) return leave(r);
        }
    }
    // 10. Stand pat at the horizon.
    if (pos.ply == pos.DMAX) {
        if (at_least<S>(material - sign<S> * EVALUATION_MARGIN, other_bound))
            return leave(material);
        if (better<S>(material + sign<S> * EVALUATION_MARGIN, own_bound)) {
            const int e = material + evaluate(pos, pos.position_key, pos.pawn_key);
            if (at_least<S>(e, other_bound)) return leave(e);
            if (better<S>(e, own_bound)) own_bound = e;
        }
    }
    // 11. Null move, searched two plies shallower.
    bool null_ok = !pos.null_move_made[pos.ply - 1] && !pos.in_check[pos.ply] &&
                   pos.ply <= pos.DMAX - 1 &&
                   better<S>(material + sign<S> * EVALUATION_MARGIN, own_bound);
    if (null_ok && pos.endgame_mode) null_ok = endgame_null_move_ok<S>(pos);
    if (null_ok) {
        const int d = pos.DMAX;
        pos.DMAX = d - 2;
        pos.null_move_made[pos.ply] = 1;
        const int r = pos.ply <= d - 3 ? enter_search_node<O>(pos, other_bound, own_bound, material)
                                       : quiesce_node<O>(pos, other_bound, own_bound, material);
        pos.null_move_made[pos.ply] = 0;
        pos.DMAX = d;
        if (better<S>(r, own_bound)) {
            own_bound = r;
            if (at_least<S>(own_bound, other_bound)) return leave(own_bound);
        }
    }
    const int row = pos.ply * MOVE_ROW_SIZE;
    const bool horizon = pos.ply >= pos.DMAX; // the moves' replies go to the capture search
    Move best{0, 0};
    // Plays mv, scores it and takes it back: below the horizon by a full-width search of the
    // reply (which, when the own king is then safe and the stage allows, clears the stalemate
    // flag), at the horizon by the capture search unless even the evaluation margin on top
    // of the move's material cannot raise own_bound (Futile). A better score raises own_bound
    // and, after remember(captured code), makes mv the best move with its line; CutOff when
    // it reaches the other bound, which the caller stores and returns.
    auto try_move = [&](Move mv, bool at_horizon, bool clears_stalemate, auto &&remember)
        __attribute__((always_inline)) {
        // A futile move is not played (its material is read from the board), only its trace
        // in the piece list is left.
        if (at_horizon && !better<S>(material_after_move<S>(pos, mv.from, mv.to, material) +
                                         sign<S> * EVALUATION_MARGIN,
                                     own_bound)) {
            play_and_take_back_in_list<S>(pos, mv.from, mv.to);
            return Tried::Futile;
        }
        MoveUndo undo;
        const int m = make_search_move<S>(pos, mv.from, mv.to, material, undo);
        int r;
        if (!at_horizon) {
            r = enter_search_node<O>(pos, other_bound, own_bound, m);
            if (clears_stalemate) note_legal();
        } else {
            r = quiesce_node<O>(pos, other_bound, own_bound, m);
        }
        unmake_search_move<S>(pos, undo);
        if (!better<S>(r, own_bound)) [[likely]]
            return Tried::Searched;
        own_bound = r;
        remember(undo.captured);
        if (at_least<S>(own_bound, other_bound)) return Tried::CutOff;
        update_pv(pos, mv.from, mv.to);
        best = mv;
        return Tried::Searched;
    };
    auto set_killer = [&](Move mv) {
        pos.killer_from[pos.ply] = mv.from;
        pos.killer_to[pos.ply] = mv.to;
    };
    // 12. Hash move, when it is a generated move of the side's piece on its from-square; one
    // that captures nothing becomes the killer and gains history.
    if (hash.from >= 21 && hash.from <= 98 && hash.to >= 21 && hash.to <= 98 &&
        move_is_valid<S>(pos, hash.from, hash.to)) {
        if (captures_king<S>(pos)) return leave(king_capture_score<S>(pos));
        pos.move_from[row] = hash.from;
        pos.move_to[row] = hash.to;
        const Tried tried = try_move(hash, horizon, true, [&](int captured) {
            if (captured != 0) return;
            set_killer(hash);
            raise_history(pos, hash.from, hash.to);
        });
        if (tried == Tried::CutOff) return leave(store(hash, own_bound));
    }
    // 13. Captures and promotion pushes; at the horizon only while they reach the window.
    generate_captures<S>(pos);
    if (captures_king<S>(pos)) return leave(king_capture_score<S>(pos));
    {
        const int last = move_end<S>(pos);
        const int count = last - row + 1;
        for (int n = 0; n < count; ++n) {
            const int i = pick_in_row(pos, row, last);
            const Move mv{pos.move_from[i], pos.move_to[i]};
            if (hash.from != 0 && mv == hash) continue;
            const Tried tried = try_move(mv, horizon, true, [](int) {});
            if (tried == Tried::CutOff) return leave(store(mv, own_bound));
            if (tried == Tried::Futile) break;
        }
    }
    // 14. A horizon node has no killer, castling or quiet stage.
    if (!horizon) {
        // 15. Killer move, unless it shares a square with the hash move; it gains history.
        Move tried_killer{0, 0};
        const Move killer{pos.killer_from[pos.ply], pos.killer_to[pos.ply]};
        // A castling killer fails the range test: its codes lie above the board's entries.
        if (killer.from > 0 && killer.from < BOARD_SIZE && killer.to >= 0 &&
            killer.to < BOARD_SIZE && pos.board[killer.to] == 0 &&
            (hash.from == 0 || (killer.from != hash.from && killer.to != hash.to)) &&
            quiet_move_is_valid<S>(pos, killer.from, killer.to)) {
            pos.move_from[row] = killer.from;
            pos.move_to[row] = killer.to;
            tried_killer = killer;
            const Tried tried = try_move(killer, false, true,
                                         [&](int) { raise_history(pos, killer.from, killer.to); });
            if (tried == Tried::CutOff) return leave(store(killer, own_bound));
        }
        // 16. Castling, White only; it becomes the killer, and does not clear the stalemate
        // flag.
        if constexpr (S == Side::White) {
            if (pos.castling_allowed) {
                const int first = pos.computer_colour == 2 ? CASTLE_D1_B1 : CASTLE_E1_G1;
                for (int code = first; code <= first + 1; ++code) {
                    if (!castling_is_legal(pos, code)) continue;
                    const Move castle{code, code};
                    const Tried tried =
                        try_move(castle, false, false, [&](int) { set_killer(castle); });
                    if (tried == Tried::CutOff) return leave(store(castle, own_bound));
                }
            }
        }
        // 17. Quiet moves by history, each that raises own_bound the killer with more history;
        // a stop ends the loop after the current move.
        generate_quiet<S>(pos);
        const int last = move_end<S>(pos);
        const int count = last - row + 1;
        for (int n = 0; n < count; ++n) {
            const int i = pick_in_row(pos, row, last);
            const Move mv{pos.move_from[i], pos.move_to[i]};
            if (mv == hash || mv == tried_killer) continue;
            const Tried tried = try_move(mv, false, true, [&](int) {
                set_killer(mv);
                raise_history(pos, mv.from, mv.to);
            });
            if (tried == Tried::CutOff) return leave(store(mv, own_bound));
            if (pos.search_stop) break;
        }
    }
    // 18. End of node: stalemate scores a draw unstored; otherwise store and return.
    if (no_legal_move && pos.ply < pos.DMAX && !pos.in_check[pos.ply]) return leave(0);
    return leave(store(own_bound != own_at_entry ? best : Move{0, 0}, own_bound));
}

// ---- The transposition look-ahead -------------------------------------------------------

template <Side S> int lookahead_node(SearchThread &pos, int own_bound, int other_bound) {
    // 1. Enter the node.
    pos.white_captures_king = pos.black_captures_king = 0;
    ++pos.ply;
    ++pos.node_count;
    pos.pv_from[pos.ply][0] = 0;
    int extension = 0;
    const int &alpha = S == Side::White ? own_bound : other_bound;
    const int &beta = S == Side::White ? other_bound : own_bound;
    auto leave = [&](int v) __attribute__((always_inline)) {
        pos.DMAX -= extension;
        --pos.ply;
        return v;
    };
    const uint64_t key = pos.position_key;
    // 2. Illegal parent move, after a White move only.
    if constexpr (S == Side::Black) {
        if (pos.in_check[pos.ply - 1] == 1 && attacks_enemy_king<S>(pos))
            return leave(king_capture_score<S>(pos));
    }
    // 3. Per-ply state.
    pos.in_check[pos.ply] = 0;
    pos.key_history[pos.ply] = key;
    // 4. Repetition: a draw, with nothing removed from the table.
    for (int i = pos.ply - 4; i > 0; i -= 2)
        if (pos.key_history[i] == key) return leave(0);
    // 5. Check extension, whatever the material.
    if (!pos.null_move_made[pos.ply - 1] && own_king_attacked<S>(pos)) {
        pos.in_check[pos.ply] = 1;
        ++pos.DMAX;
        extension = 1;
    }
    // 6. The table's answer if it is usable, else a value that never cuts.
    int score = 0, from = 0, to = 0;
    const Bound bound =
        tt_probe<S>(key, pos.DMAX - pos.ply, pos.ply, pos.quiet != 0, score, from, to);
    if (bound == Bound::Exact || (bound == Bound::Upper && score <= alpha) ||
        (bound == Bound::Lower && score >= beta))
        return leave(score);
    return leave(sign<S> * SCORE_INFINITY);
}

template int search_node<Side::White>(SearchThread &pos, int own_bound, int other_bound,
                                      int material);
template int search_node<Side::Black>(SearchThread &pos, int own_bound, int other_bound,
                                      int material);
template int lookahead_node<Side::White>(SearchThread &pos, int own_bound, int other_bound);
template int lookahead_node<Side::Black>(SearchThread &pos, int own_bound, int other_bound);

// ---- The principal variation -------------------------------------------------------------

void update_pv(SearchThread &pos, int from, int to) {
    // Row ply + 1 must exist (rows 0 to 62), and a row holds 65 entries.
    if (pos.ply < 0 || pos.ply > 61) return;
    pos.pv_from[pos.ply][0] = from;
    pos.pv_to[pos.ply][0] = to;
    const int n = std::min(pos.pv_limit - pos.ply, 64);
    for (int i = 1; i <= n; ++i) {
        pos.pv_from[pos.ply][i] = pos.pv_from[pos.ply + 1][i - 1];
        pos.pv_to[pos.ply][i] = pos.pv_to[pos.ply + 1][i - 1];
    }
}

// ---- Debug consistency check ------------------------------------------------------------

#ifndef NDEBUG
namespace {

[[noreturn]] void consistency_failure(SearchThread &pos) {
    std::fprintf(stderr, "search consistency check failed at ply %d\n", pos.ply);
    std::abort();
}

// Every square holding one of the side's pieces is listed, every listed square is a board
// square, the list ends with -1, and the king square holds the king if the side has one.
template <Side S> bool pieces_consistent(SearchThread &pos, const char *name) {
    const int *list = pieces<S>(pos);
    const int end = pieces_end<S>(pos);
    bool ok = true;
    if (end < 0 || end >= PIECE_LIST_SIZE) {
        std::fprintf(stderr, "%s list end %d outside 0..31\n", name, end);
        return false;
    }
    if (list[end] != -1) {
        std::fprintf(stderr, "%s list entry %d at the end is %d, not -1\n", name, end, list[end]);
        ok = false;
    }
    for (int i = 0; i < end; ++i) {
        if (list[i] < 21 || list[i] > 98) {
            std::fprintf(stderr, "%s list entry %d holds square %d\n", name, i, list[i]);
            ok = false;
        }
    }
    bool has_king = false;
    for (int s = 21; s <= 98; ++s) {
        if (!(pos.board[s] & own_bit<S>)) continue;
        if (pos.board[s] == king_code<S>) has_king = true;
        // A full list (a set-up with more than 31 pieces) cannot hold every piece.
        if (end < PIECE_LIST_SIZE - 1 && std::find(list, list + end, s) == list + end) {
            std::fprintf(stderr, "%s piece %d on square %d is not listed\n", name, pos.board[s], s);
            ok = false;
        }
    }
    const int ks = king_square<S>(pos);
    if (has_king && (ks < 0 || ks >= BOARD_SIZE || pos.board[ks] != king_code<S>)) {
        std::fprintf(stderr, "%s king square %d does not hold the king\n", name, ks);
        ok = false;
    }
    return ok;
}

bool keys_consistent(SearchThread &pos) {
    uint64_t key = 0, pawns = 0;
    for (int s = 21; s <= 98; ++s) {
        const int c = pos.board[s];
        if (c <= 0 || c > 22 || !(c & (WHITE_BIT | BLACK_BIT))) continue;
        key ^= key_table[c][s];
        if (c == WHITE_PAWN || c == BLACK_PAWN) pawns ^= key_table[c][s];
    }
    bool ok = true;
    if (key != pos.position_key) {
        std::fprintf(stderr, "position key %016llx, from the board %016llx\n",
                     static_cast<unsigned long long>(pos.position_key),
                     static_cast<unsigned long long>(key));
        ok = false;
    }
    if (pawns != pos.pawn_key) {
        std::fprintf(stderr, "pawn key %016llx, from the board %016llx\n",
                     static_cast<unsigned long long>(pos.pawn_key),
                     static_cast<unsigned long long>(pawns));
        ok = false;
    }
    return ok;
}

// The lists' square index is that of the lists.
bool list_index_consistent(SearchThread &pos) {
    if (piece_list_index_consistent(pos)) return true;
    std::fprintf(stderr, "the piece lists' square index differs from the lists\n");
    return false;
}

// The board's sets are those of the board.
bool sets_consistent(SearchThread &pos) {
    if (board_sets_consistent(pos)) return true;
    std::fprintf(stderr, "the board's square sets differ from the board\n");
    return false;
}

} // namespace

void check_search_consistency(SearchThread &pos, int) {
    const bool white_ok = pieces_consistent<Side::White>(pos, "White");
    const bool black_ok = pieces_consistent<Side::Black>(pos, "Black");
    if (!(white_ok && black_ok && keys_consistent(pos) && sets_consistent(pos) &&
          list_index_consistent(pos)))
        consistency_failure(pos);
}

void check_search_consistency(SearchThread &pos, int material, int material_offset) {
    bool ok = pieces_consistent<Side::White>(pos, "White");
    ok = pieces_consistent<Side::Black>(pos, "Black") && ok;
    ok = keys_consistent(pos) && ok;
    ok = sets_consistent(pos) && ok;
    ok = list_index_consistent(pos) && ok;
    const int offset = material - board_material(pos);
    if (offset != material_offset) {
        std::fprintf(stderr, "material %d differs from the board's by %d, expected %d\n", material,
                     offset, material_offset);
        ok = false;
    }
    if (!ok) consistency_failure(pos);
}
#else
void check_search_consistency(SearchThread &, int) {}
void check_search_consistency(SearchThread &, int, int) {}
#endif
