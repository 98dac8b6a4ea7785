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
#include "ui/game.h"
#include "ui/program_state.h"

namespace root_test {

using test_support::put_diagram;
using test_support::sq;

// The tables that start-up builds, and the initial position for computer_colour.
inline void set_up_tables() { build_start_up_tables(); }

// The engine's root preparation, then the root list as compute_move builds it.
inline void prepare_root_list() {
    prepare_root();
    root_last = build_root_moves();
}

// Number of root moves.
inline int root_count() { return root_last - ROOT_FIRST + 1; }

// True when the root list holds the move.
inline bool root_has(int from, int to) {
    for (int i = ROOT_FIRST; i <= root_last; ++i)
        if (move_from[i] == from && move_to[i] == to) return true;
    return false;
}

// A fresh program with the platform doubles, no time limit and no book.
class RootFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        fresh_program();
        platform.console_double.hide_input_polls = 1000000; // no key unless a test types one
    }
    // Start-of-program state, the start-up tables, no book and no time limit to speak of.
    void fresh_program() {
        reset_program_state();
        set_up_tables();
        book_misses_left = 0;
        think_seconds = 1000000;
        max_time = 1000000;
    }
    // Everything written to standard output so far.
    const std::string &out() const { return platform.console_double.out; }

    PlatformDoubles platform;
};

} // namespace root_test
