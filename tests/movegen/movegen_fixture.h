// Shared set-up for the move generation tests: diagrams, square names, list reading.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/board_sets.h"
#include "core/piece_list.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "search/ordering.h"
#include "search/search_state.h"
#include "tests/support/diagram.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace movegen_test {

using test_support::code_of_letter;
using test_support::mirrored;
using test_support::sq;
using test_support::square_name;

// Puts a diagram of the internal board on an empty board (rank 8 first, ranks split by '/',
// digits for runs of empty squares) and rebuilds the piece lists.
inline void set_up_diagram(Engine &pos, const char *diagram) {
    test_support::place_diagram_pieces(pos, diagram);
    rebuild_piece_lists(pos);
}

// Whether a piece of this code on a would reach t on an empty board, by file and rank.
inline bool reaches_on_empty_board(int code, int a, int t) {
    const int df = t % 10 - a % 10, dr = t / 10 - a / 10;
    const int adf = std::abs(df), adr = std::abs(dr);
    const bool straight = (df == 0) != (dr == 0);
    const bool diagonal = adf == adr && adf != 0;
    switch (code) {
    case WHITE_ROOK:
    case BLACK_ROOK: return straight;
    case WHITE_BISHOP:
    case BLACK_BISHOP: return diagonal;
    case WHITE_QUEEN:
    case BLACK_QUEEN: return straight || diagonal;
    case WHITE_KNIGHT:
    case BLACK_KNIGHT: return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
    case WHITE_KING:
    case BLACK_KING: return std::max(adf, adr) == 1;
    case WHITE_PAWN: return dr == 1 && adf == 1;
    case BLACK_PAWN: return dr == -1 && adf == 1;
    default: return false;
    }
}

struct Entry {
    int from, to, score;
    bool operator==(const Entry &) const = default;
    bool operator<(const Entry &o) const {
        return from != o.from ? from < o.from : to != o.to ? to < o.to : score < o.score;
    }
};

inline std::string entry_text(const Entry &e) {
    return square_name(e.from) + square_name(e.to) + ":" + std::to_string(e.score);
}

// The entries first .. last inclusive of the move stack.
inline std::vector<Entry> entries(Engine &pos, int first, int last) {
    std::vector<Entry> out;
    for (int i = first; i <= last; ++i)
        out.push_back({pos.move_from[i], pos.move_to[i], pos.move_score[i]});
    return out;
}

enum class Gen { WhiteFull, WhiteCaptures, WhiteQuiet, BlackFull, BlackCaptures, BlackQuiet };

inline bool is_white(Gen g) { return g <= Gen::WhiteQuiet; }

inline const char *gen_name(Gen g) {
    switch (g) {
    case Gen::WhiteFull: return "WhiteFull";
    case Gen::WhiteCaptures: return "WhiteCaptures";
    case Gen::WhiteQuiet: return "WhiteQuiet";
    case Gen::BlackFull: return "BlackFull";
    case Gen::BlackCaptures: return "BlackCaptures";
    case Gen::BlackQuiet: return "BlackQuiet";
    }
    return "?";
}

// Runs a whole-side generator and returns its list (row ply up to the side's cursor).
inline std::vector<Entry> generate(Engine &pos, Gen g) {
    switch (g) {
    case Gen::WhiteFull: generate_white_moves(pos); break;
    case Gen::WhiteCaptures: generate_white_captures(pos); break;
    case Gen::WhiteQuiet: generate_white_quiet(pos); break;
    case Gen::BlackFull: generate_black_moves(pos); break;
    case Gen::BlackCaptures: generate_black_captures(pos); break;
    case Gen::BlackQuiet: generate_black_quiet(pos); break;
    }
    return entries(pos, pos.ply * MOVE_ROW_SIZE,
                   is_white(g) ? pos.white_move_end : pos.black_move_end);
}

// Quiet moves score their history entry; this pattern tells every (from, to) apart and
// stays below every capture score.
constexpr int history_pattern(int from, int to) { return from * 100 + to; }

class MovegenFixture : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        set_up_initial_position(pos);
        fill_capture_scores();
        build_attack_tables(pos);
        rebuild_piece_lists(pos);
        for (int f = 0; f < 128; ++f)
            for (int t = 0; t < 128; ++t) pos.history_table[f][t] = history_pattern(f, t);
        pos.ply = 3;
        pos.DMAX = 8;
    }
};

// A move played on the board, its sets and the mover's piece list, as the search plays it: a pawn
// reaching the last rank becomes a queen.
struct Played {
    int from, to, moving, captured;
};

inline Played play(Engine &pos, bool white, int from, int to) {
    Played p{from, to, pos.board[from], pos.board[to]};
    if (white)
        move_white_piece(pos, from, to);
    else
        move_black_piece(pos, from, to);
    int placed = p.moving;
    if (p.moving == WHITE_PAWN && to > 90) placed = WHITE_QUEEN;
    if (p.moving == BLACK_PAWN && to < 31) placed = BLACK_QUEEN;
    put_on_square(pos, from, 0);
    put_on_square(pos, to, placed);
    return p;
}

inline void take_back(Engine &pos, bool white, const Played &p) {
    if (white)
        move_white_piece(pos, p.to, p.from);
    else
        move_black_piece(pos, p.to, p.from);
    put_on_square(pos, p.to, p.captured);
    put_on_square(pos, p.from, p.moving);
}

} // namespace movegen_test
