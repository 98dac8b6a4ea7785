// One run of the opening book on arbitrary bytes, shared by the book fuzz target and the
// test that replays its corpus: the bytes are compiled as "book.txt" for both colours and
// the result is looked up; then the same bytes stand as the compiled "book.w" and "book.b"
// and are looked up directly. Exit and quit lines end the program as at any prompt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "book/book.h"
#include "core/board.h"
#include "eval/tables.h"
#include "platform/doubles.h"
#include "platform/program_end.h"
#include "search/keys.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_engine.h"
#include "ui/move_entry.h"
#include "ui/record.h"

namespace fuzz {
namespace book_run {

// What a compilation or a lookup changes, put back before every run; the fixed tables stay.
inline void reset_book_run(Engine &pos) {
    reset_engine_state(pos);
    reset_table_state();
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
inline bool frame_intact(Engine &pos) {
    for (int s = 0; s < BOARD_SIZE; ++s) {
        if (is_playing_square(s)) continue;
        const int expected = s == 129 || s == 131 ? 0 : OFF_BOARD;
        if (pos.board[s] != expected) return false;
    }
    return true;
}

// Asks the book as the root search would, until it has left the book. A lookup only reads:
// false when the board came out of one otherwise than it went in.
inline bool look_up(Engine &pos) {
    bool unchanged = true;
    for (int i = 0; i < 3 && pos.book_misses_left != 0; ++i) {
        int before[BOARD_SIZE];
        std::memcpy(before, pos.board, sizeof pos.board);
        Move chosen{0, 0};
        book_lookup(pos, chosen);
        if (std::memcmp(before, pos.board, sizeof pos.board) != 0) unchanged = false;
    }
    return unchanged;
}

// "book.txt" holds the bytes: compile, look up where compilation left the board, and look up
// the initial position. False when the replayed lines wrote outside the playing squares.
inline bool compile_and_look_up(Engine &pos, int colour, const uint8_t *data, std::size_t size) {
    remove_program_files();
    write_file("book.txt", data, size);
    reset_book_run(pos);
    set_up_colour(pos, colour);
    const bool compiled = survives([&] { compile_book(pos); });
    if (!frame_intact(pos)) return false;
    if (!compiled) return true;
    pos.castling_allowed = 1;
    bool sound = true;
    if (!survives([&] { sound = look_up(pos); })) return sound;
    set_up_initial_position(pos);
    pos.book_misses_left = 2;
    survives([&] { sound = look_up(pos) && sound; });
    return sound;
}

// The compiled book of the colour holds the bytes.
inline bool look_up_compiled(Engine &pos, int colour, const uint8_t *data, std::size_t size) {
    remove_program_files();
    write_file(colour == 1 ? "book.w" : "book.b", data, size);
    reset_book_run(pos);
    set_up_colour(pos, colour);
    bool sound = true;
    survives([&] { sound = look_up(pos); });
    return sound;
}

} // namespace book_run

// The four book runs of the bytes in the working directory, on tables that
// build_fixed_tables has built. False when a run broke the board's frame or a lookup
// changed the board.
inline bool run_book_session(Engine &pos, const uint8_t *data, std::size_t size) {
    PlatformDoubles doubles;
    bool sound = true;
    for (int colour = 1; colour <= 2; ++colour) {
        sound = book_run::compile_and_look_up(pos, colour, data, size) && sound;
        sound = book_run::look_up_compiled(pos, colour, data, size) && sound;
    }
    return sound;
}

} // namespace fuzz
