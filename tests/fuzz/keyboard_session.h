// One whole session of the program on arbitrary keyboard bytes, shared by the keyboard fuzz
// target and the test that replays its corpus. The first byte chooses the build, the colour
// and how the console behaves; the rest is typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/board.h"
#include "platform/doubles.h"
#include "platform/program_end.h"
#include "search/timecontrol.h"
#include "tests/support/test_engine.h"
#include "ui/game.h"
#include "ui/program_state.h"

namespace fuzz {

// Longest thinking time a session may ask for, in seconds: the tests need searches that
// end after a few clock readings, not the minutes a person may type.
constexpr int LONGEST_THINK_SECONDS = 1;
// Ticks the manual clock moves on every reading: four seconds.
constexpr int TICKS_PER_READING = 4 * 91;

// How a session runs, from the first byte: bit 0 the tournament build, bit 1 the program
// plays Black, bit 2 a pipe rather than a terminal (keys typed during the program's own
// search then stay in the input), bits 3 to 7 polls that find no key waiting, times 8.
struct SessionOptions {
    TimeControl control = TimeControl::SecondsPerMove;
    bool plays_black = false;
    bool interactive = true;
    int hidden_polls = 0;
};

inline SessionOptions session_options(uint8_t selector) {
    SessionOptions o;
    o.control = selector & 1 ? TimeControl::Tournament : TimeControl::SecondsPerMove;
    o.plays_black = (selector & 2) != 0;
    o.interactive = (selector & 4) == 0;
    o.hidden_polls = (selector >> 3) * 8;
    return o;
}

// True when every square outside the playing area holds what the initial position put
// there and every playing square holds nothing or a piece code.
inline bool board_is_sound(Engine &pos) {
    for (int s = 0; s < BOARD_SIZE; ++s) {
        const int e = pos.board[s];
        if (!is_playing_square(s)) {
            if (e != (s == 129 || s == 131 ? 0 : OFF_BOARD)) return false;
        } else if (e != 0 && !(e >= WHITE_ROOK && e <= WHITE_PAWN) &&
                   !(e >= BLACK_PAWN && e <= BLACK_KING)) {
            return false;
        }
    }
    return true;
}

// What a session ended with.
struct SessionEnd {
    bool ended = false; // through end_program: exit, quit or the end of the input
    int status = 0;     // the status of that end, or run_program's return value
    bool board_sound = true;
    std::string out; // everything printed
};

// Runs start-up and the game loop (as run_program does) from a reset program, with the
// platform doubles, the manual clock and the thinking time bounded after the dialogue.
inline SessionEnd run_keyboard_session(Engine &pos, const uint8_t *data, std::size_t size) {
    SessionEnd end;
    const SessionOptions o = session_options(size > 0 ? data[0] : 0);
    std::string typed;
    if (size > 1) typed.assign(reinterpret_cast<const char *>(data) + 1, size - 1);

    reset_program_state(pos);
    PlatformDoubles doubles(typed);
    doubles.clock_double.step_per_reading = TICKS_PER_READING;
    doubles.console_double.interactive = o.interactive;
    doubles.console_double.hide_input_polls = o.hidden_polls;
    char program[] = "corvsec", black[] = "black";
    char *argv[] = {program, o.plays_black ? black : nullptr, nullptr};
    const int argc = o.plays_black ? 2 : 1;
    try {
        start_up(pos, argc, argv, o.control);
        if (pos.think_seconds > LONGEST_THINK_SECONDS) {
            pos.think_seconds = LONGEST_THINK_SECONDS;
            pos.max_time = pos.think_seconds;
        }
        game_loop(pos, o.control);
    } catch (const ProgramEnded &e) {
        end.ended = true;
        end.status = e.status;
    }
    end.board_sound = board_is_sound(pos);
    end.out = doubles.console_double.out;
    return end;
}

} // namespace fuzz
