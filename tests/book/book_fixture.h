// Shared set-up of the book tests: the program's tables, a scratch working directory, the
// platform doubles, and the squares and keys the book files write.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/engine.h"
#include "core/board.h"
#include "core/game_moves.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "movegen/movestack.h"
#include "platform/calendar.h"
#include "platform/doubles.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "tests/support/diagram.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_engine.h"
#include "ui/game.h"
#include "ui/program_state.h"

namespace book_test {

// Internal square of a real square name for the colour the program plays.
inline int internal_square(const char *name, int colour) {
    const int real = test_support::sq(name);
    return colour == 1 ? real : 119 - real;
}

// Low half of the board's position key, as the book files write it.
inline std::string board_key(Engine &pos) {
    compute_keys(pos);
    return std::to_string(static_cast<long>(key_low(pos.position_key)));
}

inline std::vector<int> board_copy(Engine &pos) {
    return std::vector<int>(pos.board, pos.board + BOARD_SIZE);
}

// Every test runs in its own scratch directory with the platform doubles installed.
class BookFixture : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        doubles = std::make_unique<PlatformDoubles>();
    }
    void TearDown() override {
        doubles.reset();
        set_fixed_calendar(-1);
    }

    // The tables that start-up builds before the book, for the colour the program plays; the
    // key generator starts afresh, so every call draws the same keys.
    void set_up_tables(int colour) {
        reset_program_state(pos);
        pos.computer_colour = colour;
        build_start_up_tables(pos);
    }

    std::string output() const { return doubles->console_double.out; }

    ScratchDirectory scratch;
    std::unique_ptr<PlatformDoubles> doubles;
};

} // namespace book_test
