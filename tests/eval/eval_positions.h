// Small hand-built positions for the evaluation tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/board.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "tests/support/diagram.h"
#include "ui/program_state.h"

struct Placed {
    int square;
    int code;
};

using test_support::mirror_square;
using test_support::sq;
using test_support::square_name;

// Empties the playing squares of the current board, puts the pieces down and rebuilds the lists.
inline void place_pieces(std::initializer_list<Placed> pieces) {
    test_support::clear_playing_squares();
    for (const Placed &p : pieces) board[p.square] = p.code;
    rebuild_piece_lists();
}

// Fresh program state with the board frame, the attack tables and the distance tables.
class EvalFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_program_state();
        set_up_initial_position();
        build_attack_tables();
        build_distance_tables();
    }
};
