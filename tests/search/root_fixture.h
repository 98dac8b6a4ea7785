// Shared set-up for the root search tests: the start-up tables, diagrams of the internal
// board, and the root preparation that compute_move does before it searches.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "book/book.h"
#include "book/engine.h"
#include "core/board.h"
#include "core/print.h"
#include "eval/endgame.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "movegen/movestack.h"
#include "platform/doubles.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/timecontrol.h"
#include "tests/support/diagram.h"
#include "tests/support/test_engine.h"
#include "ui/game.h"
#include "ui/program_state.h"

namespace root_test {

using test_support::put_diagram;
using test_support::sq;

// The tables that start-up builds, and the initial position for computer_colour.
inline void set_up_tables(Engine &pos) { build_start_up_tables(pos); }

// The engine's root preparation, then the root list as compute_move builds it.
inline void prepare_root_list(Engine &pos) {
    prepare_root(pos);
    pos.root_last = build_root_moves(pos);
}

// Number of root moves.
inline int root_count(Engine &pos) { return pos.root_last - ROOT_FIRST + 1; }

// True when the root list holds the move.
inline bool root_has(Engine &pos, int from, int to) {
    for (int i = ROOT_FIRST; i <= pos.root_last; ++i)
        if (pos.move_from[i] == from && pos.move_to[i] == to) return true;
    return false;
}

// A fresh program with the platform doubles, no time limit and no book.
class RootFixture : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        fresh_program();
        platform.console_double.hide_input_polls = 1000000; // no key unless a test types one
    }
    // Start-of-program state, the start-up tables, no book and no time limit to speak of.
    void fresh_program() {
        reset_program_state(pos);
        set_up_tables(pos);
        pos.book_misses_left = 0;
        pos.think_seconds = 1000000;
        pos.max_time = 1000000;
    }
    // Everything written to standard output so far.
    const std::string &out() const { return platform.console_double.out; }

    PlatformDoubles platform;
};

} // namespace root_test
