// Small hand-built positions for the evaluation tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/board.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "tests/support/diagram.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

struct Placed {
    int square;
    int code;
};

using test_support::mirror_square;
using test_support::sq;
using test_support::square_name;

// Empties the playing squares of the current board, puts the pieces down and rebuilds the lists.
inline void place_pieces(Engine &pos, std::initializer_list<Placed> pieces) {
    test_support::clear_playing_squares(pos);
    for (const Placed &p : pieces) pos.board[p.square] = p.code;
    rebuild_piece_lists(pos);
}

// Fresh program state with the board frame, the attack tables and the distance tables.
class EvalFixture : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        set_up_initial_position(pos);
        build_attack_tables(pos);
        build_distance_tables();
    }
};
