// Shared set-up for the search tests: diagrams, root-like globals, and table helpers that
// give chosen positions chosen scores so a node's behaviour can be read off exactly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "book/engine.h"
#include "core/board.h"
#include "eval/evaluate.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "platform/doubles.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/tt.h"
#include "tests/support/diagram.h"
#include "tests/support/test_engine.h"
#include "ui/game.h"
#include "ui/program_state.h"

namespace search_test {

constexpr int WHITE_TO_MOVE = 1, BLACK_TO_MOVE = 2;
constexpr int EXACT = 1, UPPER = 2, LOWER = 3;
constexpr int UNSET = -99999; // marks a probe output that was not written

using test_support::code_of_letter;
using test_support::mirrored;
using test_support::sq;

// Places a diagram (rank 8 first, '/' between ranks, digits for empty runs) on the frame of
// the initial position and rebuilds the piece lists and keys.
inline void place_diagram(Engine &pos, const std::string &diagram) {
    test_support::place_diagram_pieces(pos, diagram);
    rebuild_piece_lists(pos);
    compute_keys(pos);
}

// White king e1 and knight g1 against the Black king: quiet moves only, no capture for either
// side and no castling rook.
constexpr const char *KNIGHT = "4k3/8/8/8/8/8/8/4K1N1";

// +1 for White, -1 for Black: turns a White-side expectation into its mirror.
constexpr int sign_of(int side) { return side == WHITE_TO_MOVE ? 1 : -1; }

// The diagram as given for White, its mirror for Black.
inline std::string for_side(int side, const std::string &diagram) {
    return side == WHITE_TO_MOVE ? diagram : mirrored(diagram);
}

// A full-width node of the side to move, called with its own bound first.
inline int node(Engine &pos, int side, int own, int other, int material) {
    return side == WHITE_TO_MOVE ? search_white(pos, own, other, material)
                                 : search_black(pos, own, other, material);
}

// A capture-search node of the side to move, called with its own bound first.
inline int quiesce(Engine &pos, int side, int own, int other, int material) {
    return side == WHITE_TO_MOVE ? quiesce_white(pos, own, other, material)
                                 : quiesce_black(pos, own, other, material);
}

struct Probe {
    int bound, score, from, to;
};

// Probes the table at remaining depth 0, so any stored draft that is not negative answers.
inline Probe probe(Engine &pos, int side, uint64_t key) {
    Probe p{0, UNSET, UNSET, UNSET};
    p.bound = static_cast<int>(
        side == WHITE_TO_MOVE ? tt_probe_white(key, 0, 0, pos.quiet != 0, p.score, p.from, p.to)
                              : tt_probe_black(key, 0, 0, pos.quiet != 0, p.score, p.from, p.to));
    return p;
}

// Stores an entry of the given bound kind and draft through the side's own store.
inline void store(int side, uint64_t key, int bound, int score, int draft, int from = 0,
                  int to = 0) {
    if (side == WHITE_TO_MOVE) {
        const int alpha = bound == UPPER ? score : -32000;
        const int beta = bound == LOWER ? score : 32000;
        tt_store_white(key, draft, 0, from, to, alpha, beta, score);
    } else {
        const int upper = bound == LOWER ? score : 32000;
        const int lower = bound == UPPER ? score : -32000;
        tt_store_black(key, draft, 0, from, to, upper, lower, score);
    }
}

// Position key after the side's move (from, to), the board left as it was.
inline uint64_t key_after(Engine &pos, int side, int from, int to) {
    MoveUndo undo;
    if (side == WHITE_TO_MOVE)
        make_search_move_white(pos, from, to, 0, undo);
    else
        make_search_move_black(pos, from, to, 0, undo);
    const uint64_t key = pos.position_key;
    if (side == WHITE_TO_MOVE)
        unmake_search_move_white(pos, undo);
    else
        unmake_search_move_black(pos, undo);
    return key;
}

// Every move of the side (full list, and White's legal castlings), generated at ply.
inline std::vector<Move> all_moves(Engine &pos, int side) {
    std::vector<Move> moves;
    if (side == WHITE_TO_MOVE)
        generate_white_moves(pos);
    else
        generate_black_moves(pos);
    const int last = side == WHITE_TO_MOVE ? pos.white_move_end : pos.black_move_end;
    for (int i = pos.ply * MOVE_ROW_SIZE; i <= last; ++i)
        moves.push_back({pos.move_from[i], pos.move_to[i]});
    if (side == WHITE_TO_MOVE && pos.castling_allowed) {
        const int first = pos.computer_colour == 2 ? 131 : 129;
        for (int code = first; code <= first + 1; ++code)
            if (castling_is_legal(pos, code)) moves.push_back({code, code});
    }
    return moves;
}

// Gives every child of the side's node an exact deep entry: score, or the score listed for
// that move. The children are then settled by their first probe.
inline void score_children(Engine &pos, int side, int score,
                           const std::vector<std::pair<Move, int>> &special = {}) {
    const int other_side = side == WHITE_TO_MOVE ? BLACK_TO_MOVE : WHITE_TO_MOVE;
    for (Move m : all_moves(pos, side)) {
        int s = score;
        for (const auto &[move, value] : special)
            if (move == m) s = value;
        store(other_side, key_after(pos, side, m.from, m.to), EXACT, s, 40);
    }
}

// Makes the evaluation of the board's position answer score, through its cache.
inline void fix_evaluation(Engine &pos, int score) {
    pos.eval_cache[pos.position_key & EVAL_CACHE_MASK] =
        EvalCacheEntry::of(pos.position_key, static_cast<int16_t>(score));
}

class SearchFixture : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    PlatformDoubles platform;

    void SetUp() override {
        start_afresh();
        platform.console_double.hide_input_polls = 1000000; // no key, and no end of input
    }

    // The program as at start-up: every global reset, the start-up tables built.
    void start_afresh() {
        reset_program_state(pos);
        build_start_up_tables(pos);
    }

    // Starts afresh, then sets up the diagram and the globals as the root does before
    // calling a node: the caller's ply, DMAX, the caller's in_check and key_history
    // entries, pv_limit.
    void set_up(const std::string &diagram, int caller_ply, int dmax) {
        start_afresh();
        place_diagram(pos, diagram);
        pos.ply = caller_ply;
        pos.DMAX = dmax;
        pos.in_check[caller_ply] = 0;
        pos.key_history[caller_ply] = pos.position_key;
        pos.pv_limit = dmax + 1;
        pos.node_count = 0;
    }
};

} // namespace search_test
