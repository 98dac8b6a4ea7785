// Thinking on the human's time and the search poll.
#include "ui/poll.h"

#include <cstdio>

#include "book/book.h"
#include "core/board_sets.h"
#include "core/game_moves.h"
#include "core/move_text.h"
#include "core/print.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/signals.h"
#include "search/ordering.h"
#include "search/score.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/timecontrol.h"
#include "search/tt.h"
#include "ui/game.h"
#include "ui/game_end.h"
#include "ui/input.h"
#include "ui/move_entry.h"
#include "ui/record.h"
#include "ui/referee.h"

Move assumed_move;
int assumed_from_piece;
int assumed_to_piece;
unsigned char poll_count;
int choosing_assumed_move;

namespace {

constexpr int ESCAPE_KEY = 27;
constexpr int MIN_TIME_STEP = 10;    // ticks; shorter intervals are left to add up
constexpr int SMALL_SEARCH_DMAX = 5; // depth limit of the search that picks the assumed move
// poll_count's step per poll: it wraps to 0, when the clock and the keyboard are read, on
// every 16th poll.
constexpr int POLL_COUNT_STEP = 16;

// Reads the clock: a restart drops the interval, a step of 10 ticks or more is added to
// elapsed_time and checked against the hard limit.
void measure_time(Engine &pos) {
    int now = clock_ticks();
    if (now < pos.last_clock) {
        print(pos, "Clock() cycle detected - coping..\n");
        pos.last_clock = now;
    } else if (now - pos.last_clock >= MIN_TIME_STEP) {
        pos.elapsed_time += (now - pos.last_clock) / static_cast<double>(TICKS_PER_SECOND);
        pos.last_clock = now;
        if (pos.elapsed_time > pos.time_pot + pos.think_seconds) pos.search_stop = STOP_AND_PLAY;
    }
}

// Takes one waiting key: Escape aborts the search, any other key is dropped. From a pipe
// only an Escape is taken, so that lines typed ahead for the prompts stay in the input. The
// end of input ends the game at once, as it does at a prompt.
void handle_waiting_key(Engine &pos) {
    int key;
    if (console->is_interactive()) {
        key = console->read_key();
    } else {
        key = console->peek_key();
        if (key >= 0 && key != ESCAPE_KEY) return;
        if (key >= 0) console->read_key();
    }
    if (key < 0) end_game_and_save(pos);
    if (key == ESCAPE_KEY && choosing_assumed_move == 0) {
        print(pos, "\nEscape - search aborted\n");
        pos.search_stop = STOP_AND_PLAY;
    }
}

// The poll during the program's own search: clock and keyboard on every 16th call.
void poll_own_search(Engine &pos) {
    if (poll_count == 0) {
        measure_time(pos);
        if (console->key_waiting()) handle_waiting_key(pos);
    }
    poll_count = static_cast<unsigned char>(poll_count + POLL_COUNT_STEP);
}

// A small search of Black's replies: 5 plies from here, no null move at its first node.
// Returns its best move (the first entry of its own PV row).
Move small_search_move(Engine &pos) {
    pos.null_move_made[pos.ply] = 1;
    pos.search_stop = SEARCH_GOES_ON;
    search_black(pos, SCORE_INFINITY, -SCORE_INFINITY, 0);
    pos.null_move_made[pos.ply] = 0;
    age_history(pos);
    return {pos.pv_from[pos.ply + 1][0], pos.pv_to[pos.ply + 1][0]};
}

// The human's line while the program thinks on his time, read when a key is waiting.
void poll_humans_time(Engine &pos) {
    // 1. Nothing to do until a key comes (and never inside choose_assumed_move).
    if (choosing_assumed_move != 0 || pos.search_stop != SEARCH_GOES_ON || !console->key_waiting())
        return;
    char line[LINE_BUFFER_SIZE];
    for (;;) {
        // 2. The whole line; the search stands still meanwhile.
        read_input_line(pos, line, sizeof line);
        // 3. Enter alone plays the assumed move.
        if (line[0] == '\0' && assumed_move.from != 0) {
            std::snprintf(line, sizeof line, "%s",
                          move_to_text(pos, assumed_move.from, assumed_move.to));
            print_always("You're playing %s? Ok..\n", line);
        }
        // 4. A take-back stops the search.
        if (is_take_back_word(line)) {
            pos.search_stop = STOP_AND_TAKE_BACK;
            return;
        }
        // 5. The move, or the next line after a refused one.
        human_move = read_human_move(pos, line);
        if (is_legal_human_move()) break;
        if (human_move.from != 0) print_always("Corv says: Illegal!!\n");
    }
    // 6. The human's record entry: move_number already counts the program's next move.
    char text[RECORD_TEXT_SIZE];
    store_human_move_text(pos.computer_colour == 1 ? pos.move_number - 1 : pos.move_number,
                          human_move_record_text(pos, human_move, text));
    // 7. Ponder hit: the running search becomes the program's own timed search.
    if (human_move == assumed_move && pos.promotion_piece == BLACK_QUEEN) {
        pos.quiet = 0;
        pos.move_number += 1;
        // The game loop's stage step, skipped on this path, for the move now searched (the
        // game loop lowers move_number by one when the search returns).
        apply_time_stage(pos, pos.move_number - 1);
        int now = clock_ticks();
        if (pos.think_seconds < (now - pos.last_clock) / TICKS_PER_SECOND) {
            print_always("making move straight away..\n");
            pos.search_stop = STOP_AND_PLAY;
        }
        // The record has no room for a move after the 512th: the game loop ends instead.
        if (pos.move_number - 1 > LAST_GAME_MOVE) pos.search_stop = STOP_AND_PLAY;
        pos.last_clock = now;
        pos.node_count = 0;
        pos.elapsed_time = 0;
        // The move is the game's now. If it ends the game, the search stops and the game
        // loop announces the result; nothing more is read here.
        ChessMove real;
        if (referee_human_move(pos, human_move, real)) referee_play(pos, real);
        if (game_is_over())
            pos.search_stop = STOP_AND_PLAY;
        else if (referee_in_check())
            print_always("Check!\n");
        return;
    }
    // 8. Another move: stop; the game loop takes the assumed move back and plays this one.
    pos.search_stop = STOP_AND_PLAY;
}

} // namespace

void reset_poll_state() {
    assumed_move = {0, 0};
    assumed_from_piece = assumed_to_piece = 0;
    poll_count = 0;
    choosing_assumed_move = 0;
}

void search_poll(Engine &pos) {
    // A stop signal or a broken output: the search unwinds, and the game loop ends the game.
    if (stop_requested()) {
        pos.search_stop = STOP_AND_PLAY;
        return;
    }
    if (pos.quiet == 0)
        poll_own_search(pos);
    else
        poll_humans_time(pos);
}

void choose_assumed_move(Engine &pos) {
    // 1. The human's reply in the last principal variation.
    assumed_move = {0, 0};
    // The small searches' time, read only by capture_search_poll; the root search starts
    // its own count afterwards.
    pos.last_clock = clock_ticks();
    pos.elapsed_time = 0;
    if (pos.pv_from[1][1] != 0) {
        assumed_move = {pos.pv_from[1][1], pos.pv_to[1][1]};
        print(pos, "picked assumed move %s from PV\n",
              move_to_text(pos, assumed_move.from, assumed_move.to));
    }
    // 2. Unless it is a valid move here, a small search picks one (a second time on a
    // cleared table when the first finds nothing).
    if (assumed_move.from == 0 || !black_move_is_valid(pos, assumed_move.from, assumed_move.to)) {
        int saved_dmax = pos.DMAX;
        pos.DMAX = SMALL_SEARCH_DMAX;
        assumed_move = small_search_move(pos);
        print(pos, "picked assumed move %s from small search\n",
              move_to_text(pos, assumed_move.from, assumed_move.to));
        if (assumed_move.from == 0) {
            tt_clear();
            assumed_move = small_search_move(pos);
            print(pos, "picked assumed move %s from small search\n",
                  move_to_text(pos, assumed_move.from, assumed_move.to));
        }
        pos.DMAX = saved_dmax;
    }
    // Only a move between two playing squares can be put back by restore_assumed_move.
    if (!is_playing_square(assumed_move.from) || !is_playing_square(assumed_move.to))
        assumed_move = {0, 0};
    // 3. Play it, keeping what stood on its squares. A pawn becomes a queen, as the only
    // promotion that makes a hit.
    const bool acceptable = !referee_holds_game || is_listed_human_move(assumed_move);
    if (assumed_move.from != 0) {
        assumed_to_piece = pos.board[assumed_move.to];
        assumed_from_piece = pos.board[assumed_move.from];
        if (assumed_from_piece == BLACK_KING) pos.black_king_square = assumed_move.to;
        pos.promotion_piece = BLACK_QUEEN;
        play_human_move(pos, assumed_move.from, assumed_move.to);
    }
    // 4. It stands once the book is left, it does not leave the king attacked, and it is
    // one of the human's acceptable moves.
    if (pos.book_misses_left == 0 && white_attacks(pos, pos.black_king_square) == 0 && acceptable) {
        print_always("Assumed %s\n", move_to_text(pos, assumed_move.from, assumed_move.to));
    } else {
        if (pos.book_misses_left != 0) print(pos, "(still in book - assuming nothing)\n");
        restore_assumed_move(pos);
        assumed_move = {0, 0};
    }
    // 5. The prompt.
    print_always("\nPlease enter your move (or just enter to play %s)\n",
                 move_to_text(pos, assumed_move.from, assumed_move.to));
}

void capture_search_poll(Engine &pos) {
    // The small searches ignore keys; they stop only once they have used the move's time,
    // or on a stop request.
    if (stop_requested())
        pos.search_stop = STOP_AND_PLAY;
    else if (choosing_assumed_move != 0)
        measure_time(pos);
    else
        search_poll(pos);
}

void end_quiet_search_at_depth_limit() {
    print_always("Erk! Max search depth reached...\n");
    human_move = {0, 0};
}

void restore_assumed_move(Engine &pos) {
    if (assumed_move.from == 0) return;
    put_on_square(pos, assumed_move.from, assumed_from_piece);
    put_on_square(pos, assumed_move.to, assumed_to_piece);
    if (assumed_from_piece == BLACK_KING) pos.black_king_square = assumed_move.from;
}
