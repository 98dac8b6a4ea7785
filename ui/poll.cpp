// Thinking on the human's time and the search poll.
#include "ui/poll.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "search/search_state.h"
#include "search/timecontrol.h"
#include "ui/output.h"

Move assumed_move;
int assumed_from_piece;
int assumed_to_piece;
unsigned char poll_count;
int choosing_assumed_move;

namespace {

constexpr int ESCAPE_KEY = 27;
constexpr int MIN_TIME_STEP = 10; // ticks; shorter intervals are left to add up

// Reads the clock: a restart drops the interval, a step of 10 ticks or more is added to
// elapsed_time and checked against the hard limit.
void measure_time() {
    int now = clock_ticks();
    if (now < last_clock) {
        print("Clock() cycle detected - coping..\n");
        last_clock = now;
    } else if (now - last_clock >= MIN_TIME_STEP) {
        elapsed_time += (now - last_clock) / static_cast<double>(TICKS_PER_SECOND);
        last_clock = now;
        if (elapsed_time > time_pot + think_seconds) search_stop = 1;
    }
}

// Takes one waiting key: Escape aborts the search, any other key is dropped. From a pipe
// only an Escape is taken, so that lines typed ahead for the prompts stay in the input.
void handle_waiting_key() {
    int key;
    if (console->is_interactive()) {
        key = console->read_key();
    } else {
        key = console->peek_key();
        if (key != ESCAPE_KEY) return;
        console->read_key();
    }
    if (key == ESCAPE_KEY && choosing_assumed_move == 0) {
        print("\nEscape - search aborted\n");
        search_stop = 1;
    }
}

// The poll during the program's own search: clock and keyboard on every 16th call.
void poll_own_search() {
    if (poll_count == 0) {
        measure_time();
        if (console->key_waiting()) handle_waiting_key();
    }
    poll_count = static_cast<unsigned char>(poll_count + 16);
}

} // namespace

void reset_poll_state() {
    assumed_move = {0, 0};
    assumed_from_piece = assumed_to_piece = 0;
    poll_count = 0;
    choosing_assumed_move = 0;
}

void search_poll() {
    if (quiet == 0) {
        poll_own_search();
        return;
    }
    // ---- Thinking on the human's time (quiet 1): reading the human's line, the ponder
    // ---- hit and the stop are added here with the game loop.
}

void choose_assumed_move() {}
void restore_assumed_move() {}
