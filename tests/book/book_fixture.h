// Shared set-up of the book tests: the program's tables, a fresh working directory, the
// platform doubles, and helpers to write and read the book files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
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
#include "ui/game.h"
#include "ui/program_state.h"

namespace book_test {

// Internal square of a real square name for the colour the program plays.
inline int internal_square(const char *name, int colour) {
    const int real = test_support::sq(name);
    return colour == 1 ? real : 119 - real;
}

// Low half of the board's position key, as the book files write it.
inline std::string board_key() {
    compute_keys();
    return std::to_string(static_cast<long>(key_low(position_key)));
}

inline std::vector<int> board_copy() { return std::vector<int>(board, board + BOARD_SIZE); }

// Every test runs in its own temporary directory with the tables of the start-up built.
class BookFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_program_state();
        char *cwd = getcwd(nullptr, 0);
        previous_directory = cwd ? cwd : "/";
        std::free(cwd);
        char pattern[] = "/tmp/corv_book_XXXXXX";
        const char *made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        directory = made;
        ASSERT_EQ(chdir(directory.c_str()), 0);
        doubles = std::make_unique<PlatformDoubles>();
    }
    void TearDown() override {
        doubles.reset();
        set_fixed_calendar(-1);
        [[maybe_unused]] int ignored = chdir(previous_directory.c_str());
        std::error_code error;
        std::filesystem::remove_all(directory, error);
    }

    // The tables that start-up builds before the book, for the colour the program plays; the
    // key generator starts afresh, so every call draws the same keys.
    void set_up_tables(int colour) {
        reset_program_state();
        computer_colour = colour;
        build_start_up_tables();
    }

    void write(const std::string &name, const std::string &text) {
        std::ofstream out(name, std::ios::binary);
        out << text;
    }
    // The whole file, or "<missing>".
    std::string read(const std::string &name) const {
        std::ifstream in(name, std::ios::binary);
        if (!in) return "<missing>";
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string output() const { return doubles->console_double.out; }

    std::string directory;
    std::string previous_directory;
    std::unique_ptr<PlatformDoubles> doubles;
};

} // namespace book_test
