// Fuzz target of the opening book. The bytes are compiled as "book.txt" for both colours and
// the result is looked up; then the same bytes stand as the compiled "book.w" and "book.b"
// and are looked up directly. Exit and quit lines end the program as at any prompt.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "book/book.h"
#include "core/board.h"
#include "eval/tables.h"
#include "platform/doubles.h"
#include "platform/program_end.h"
#include "search/keys.h"
#include "search/root.h"
#include "tests/fuzz/fuzz_support.h"
#include "ui/display.h"
#include "ui/move_entry.h"
#include "ui/record.h"

namespace {

// What a compilation or a lookup changes, put back before every run; the fixed tables stay.
void reset_book_run() {
    reset_board_state();
    reset_table_state();
    reset_key_state();
    reset_book_state();
    reset_record_state();
    reset_move_entry_state();
}

// Runs one step of the program; an end of the program is a normal way out of it.
template <typename Step> bool survives(Step step) {
    try {
        step();
        return true;
    } catch (const ProgramEnded &) { return false; }
}

// True while every square outside the playing area holds what the initial position put
// there: the frame, and the two spare entries 129 and 131 that stay 0.
bool frame_intact() {
    for (int s = 0; s < BOARD_SIZE; ++s) {
        if (is_playing_square(s)) continue;
        const int expected = s == 129 || s == 131 ? 0 : OFF_BOARD;
        if (board[s] != expected) return false;
    }
    return true;
}

// Asks the book as the root search would, until it has left the book. A lookup only reads:
// the board must come out of it as it went in.
void look_up() {
    for (int i = 0; i < 3 && book_misses_left != 0; ++i) {
        int before[BOARD_SIZE];
        std::memcpy(before, board, sizeof board);
        book_lookup();
        if (std::memcmp(before, board, sizeof board) != 0) __builtin_trap();
    }
}

// "book.txt" holds the bytes: compile, look up where compilation left the board, and look up
// the initial position.
void compile_and_look_up(int colour, const uint8_t *data, std::size_t size) {
    fuzz::remove_program_files();
    fuzz::write_file("book.txt", data, size);
    reset_book_run();
    fuzz::set_up_colour(colour);
    const bool compiled = survives(compile_book);
    // Whatever the lines held, the moves replayed stayed on the playing squares.
    if (!frame_intact()) __builtin_trap();
    if (!compiled) return;
    castling_allowed = 1;
    if (!survives(look_up)) return;
    set_up_initial_position();
    book_misses_left = 2;
    survives(look_up);
}

// The compiled book of the colour holds the bytes.
void look_up_compiled(int colour, const uint8_t *data, std::size_t size) {
    fuzz::remove_program_files();
    fuzz::write_file(colour == 1 ? "book.w" : "book.b", data, size);
    reset_book_run();
    fuzz::set_up_colour(colour);
    survives(look_up);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    static const fuzz::PrivateDirectory directory;
    static const bool tables_built = (fuzz::build_fixed_tables(), true);
    (void)tables_built;
    directory.enter();
    {
        PlatformDoubles doubles;
        for (int colour = 1; colour <= 2; ++colour) {
            compile_and_look_up(colour, data, size);
            look_up_compiled(colour, data, size);
        }
    }
    directory.leave();
    return 0;
}
