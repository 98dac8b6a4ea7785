// Start-up and the game loop of both programs.
#include "ui/game.h"

#include <cstdio>

#include "book/book.h"
#include "book/engine.h"
#include "core/board.h"
#include "core/board_sets.h"
#include "core/game_moves.h"
#include "core/history.h"
#include "core/move_text.h"
#include "core/print.h"
#include "core/version.h"
#include "eval/evaluate.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "movegen/movestack.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/signals.h"
#include "platform/speaker.h"
#include "platform/text.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/timecontrol.h"
#include "ui/console_book.h"
#include "ui/display.h"
#include "ui/game_end.h"
#include "ui/input.h"
#include "ui/move_entry.h"
#include "ui/poll.h"
#include "ui/program_state.h"
#include "ui/record.h"
#include "ui/referee.h"
#include "ui/setup.h"
#include "ui/take_back.h"

int operator_delay = 30;
TimeControl time_control = TimeControl::SecondsPerMove;
const char *first_screen_note = nullptr;

namespace {

// The banner's box, each line 39 characters wide before its line end.
constexpr const char BANNER_RULE[] = "***************************************";
constexpr const char BANNER_CREDIT[] = "  Corvida (v" CORVIDA_VERSION ") - console chess     ";
constexpr const char BANNER_USAGE[] = "  Usage: corv [black]                  ";
static_assert(sizeof BANNER_RULE == 40 && sizeof BANNER_CREDIT == 40 && sizeof BANNER_USAGE == 40);
constexpr int BANNER_BLANK_LINES = 50; // clear the screen before the banner

constexpr int LONGEST_OPERATOR_DELAY = 30;
constexpr int SHORTEST_OPERATOR_DELAY = 5;

// The tournament build's thinking time per move, less the operator delay, by game stage.
constexpr int OPENING_SECONDS = 179;
constexpr int MIDDLE_GAME_SECONDS = 119;
constexpr int LATE_GAME_SECONDS = 59;

// The tournament build's stages begin after these program moves.
constexpr int MIDDLE_GAME_AFTER = 40;
constexpr int LATE_GAME_AFTER = 70;

// The chime after each program move: a rising scale of four tones, then silence.
struct Tone {
    int frequency;    // Hz
    int milliseconds; // duration
};
constexpr Tone CHIME[4] = {{600, 100}, {800, 100}, {900, 100}, {1000, 700}};

void ask_operator_delay(Engine &pos) {
    operator_delay = LONGEST_OPERATOR_DELAY;
    print(pos, "\nEnter operator delay time per move in seconds (e.g. 20)\n");
    char line[LINE_BUFFER_SIZE];
    read_input_line(pos, line, sizeof line);
    int entered = leading_integer(line);
    operator_delay = entered;
    if (operator_delay > LONGEST_OPERATOR_DELAY) {
        operator_delay = LONGEST_OPERATOR_DELAY;
        print(pos, "%d seems a bit long. I've set the operator delay time to 30 seconds\n",
              entered);
    }
    if (operator_delay < SHORTEST_OPERATOR_DELAY) {
        operator_delay = SHORTEST_OPERATOR_DELAY;
        print(pos, "%d seems a bit short. I've set the operator delay time to 5 seconds\n",
              entered);
    }
    print(pos, "Okay. Operator Delay is set to %d\n", operator_delay);
    pos.think_seconds = OPENING_SECONDS - operator_delay;
    print(pos, "Corvida's initial thinking time (per move) is now %d\n", pos.think_seconds + 1);
    pos.max_time = pos.think_seconds;
    print(pos, "max_time is %f\n", pos.max_time);
}

void ask_seconds_per_move(Engine &pos) {
    print(pos, "\nEnter number of seconds/ move\n");
    char line[LINE_BUFFER_SIZE];
    read_input_line(pos, line, sizeof line);
    pos.think_seconds = leading_integer(line);
    pos.max_time = pos.think_seconds;
    print(pos, "max_time is %f\n", pos.max_time);
}

} // namespace

void reset_game_state() {
    operator_delay = LONGEST_OPERATOR_DELAY;
    time_control = TimeControl::SecondsPerMove;
    first_screen_note = nullptr;
}

void apply_time_stage(Engine &pos, int program_move) {
    if (time_control != TimeControl::Tournament) return;
    if (program_move > MIDDLE_GAME_AFTER) pos.think_seconds = MIDDLE_GAME_SECONDS - operator_delay;
    if (program_move > LATE_GAME_AFTER) pos.think_seconds = LATE_GAME_SECONDS - operator_delay;
}

void show_banner(Engine &pos) {
    for (int i = 0; i < BANNER_BLANK_LINES; ++i) print(pos, "\n");
    print(pos, "%s\n%s\n%s\n%s\n\n\n\n\n\n\n\n", BANNER_RULE, BANNER_CREDIT, BANNER_USAGE,
          BANNER_RULE);
    if (first_screen_note) print(pos, "%s", first_screen_note);
    // The key stays unread: it is the first answer of the set-up dialogue.
    console->flush();
    console->wait_for_key();
}

void ask_time_control(Engine &pos, TimeControl control) {
    if (control == TimeControl::Tournament)
        ask_operator_delay(pos);
    else
        ask_seconds_per_move(pos);
}

void start_up(Engine &pos, int argc, char **argv, TimeControl control) {
    // 1. No null move is in progress at any ply.
    for (int &made : pos.null_move_made) made = 0;

    // 2. Command line: "-..." shows the usage, any other argument plays Black.
    if (argc > 1 && argv[1]) {
        if (argv[1][0] == '-') {
            print(pos, "Corvida %s: a chess playing program\n", CORVIDA_VERSION);
            print(pos, "Usage: corv [black]\n");
            end_program(0);
        }
        pos.computer_colour = 2;
    }

    // 3. Banner, then wait for a key.
    show_banner(pos);

    // 4. The program's colour.
    print(pos,
          pos.computer_colour == 1 ? "Computer is to play WHITE\n" : "Computer is to play BLACK\n");

    // 5. Tables in their order: the attack tables need the board's frame, the book needs
    // the keys, the set-up dialogue the finished initial position.
    build_start_up_tables(pos);
    // The book leaves the board as its last line left it; one cut short, the usual position.
    prepare_console_book(pos);
    pos.castling_allowed = 1;
    set_up_playable_position(pos);
    compute_keys(pos);
    // The referee starts from the position the game begins with.
    referee_start_game(pos);

    // 6. Time control of the build.
    ask_time_control(pos, control);
}

namespace {

// The human's record entry for his next move: his reply to the program's move n is entry
// n when the program plays White, his move before the program's move n + 1 when it plays
// Black.
int human_entry(Engine &pos) {
    return pos.computer_colour == 1 ? pos.move_number : pos.move_number + 1;
}

// One rank on the engine's board: a pawn taken en passant stands one rank behind the square
// its taker reaches.
constexpr int RANK_STEP = 10;

// Plays a legal human_move, notes it in the record, and keeps the referee in step.
void play_typed_move(Engine &pos) {
    ChessMove real;
    const bool refereed = referee_human_move(pos, human_move, real);
    char text[RECORD_TEXT_SIZE];
    store_human_move_text(human_entry(pos), human_move_record_text(pos, human_move, text));
    play_human_move(pos, human_move.from, human_move.to);
    if (!refereed) return;
    // The human's pawn moves down the engine's board: the program's pawn behind it goes.
    if (real.flags & MOVE_EN_PASSANT) put_on_square(pos, human_move.to + RANK_STEP, 0);
    referee_play(pos, real);
}

// Records the board's snapshot and notes the referee's plies with it.
void record_game_position(Engine &pos) {
    const int count_before = pos.position_history_count;
    record_position(pos);
    referee_note_snapshot(pos, count_before);
}

// After a move, or at the start: the result when the game is over, else "Check!" when the
// side to move is in check. True when the game is over.
bool announce_position() {
    if (game_is_over()) {
        print_always("%s\n", game_result_text(game_result));
        return true;
    }
    if (referee_in_check()) print_always("Check!\n");
    return false;
}

void print_game_over_line() {
    print_always("The game is over: type undo to take back, or exit to save the game.\n");
}

// While the game is over: exit and quit (and every other way out) end it with its files,
// help helps, and undo or remove returns; any other line is refused.
void wait_for_take_back(Engine &pos) {
    char line[LINE_BUFFER_SIZE];
    for (;;) {
        read_input_line(pos, line, sizeof line);
        if (is_take_back_word(line)) return;
        const char *text = line;
        while (*text == ' ') ++text;
        if (!handle_command(pos, text)) print_game_over_line();
    }
}

// The game is over with the human to move (after the program's move, or at the start). Once
// a take-back puts it back in play, the human replies to that position, prompted as after an
// undo at the prompt; nothing is thought on his time meanwhile.
void game_over_with_human_to_move(Engine &pos) {
    pos.quiet = 1;
    print_game_over_line();
    for (;;) {
        wait_for_take_back(pos);
        if (take_back_moves(pos) && !game_is_over()) break;
        print_game_over_line();
    }
    assumed_move = {0, 0};
    human_move = {0, 0};
    pos.search_stop = SEARCH_GOES_ON;
}

// The human's move ended the game. move_number counts the program's move that would follow,
// as while it thinks on the human's time, so that the record holds the human's last move;
// after the record's last move the game ends here. Returns once that move is taken back,
// with the human to move again.
void game_over_with_program_to_move(Engine &pos) {
    if (pos.move_number > LAST_GAME_MOVE) end_game_and_save(pos);
    const int was_quiet = pos.quiet;
    pos.quiet = 1;
    print_game_over_line();
    for (;;) {
        wait_for_take_back(pos);
        if (take_back_human_move(pos)) break;
        print_game_over_line();
    }
    pos.quiet = was_quiet;
    assumed_move = {0, 0};
    human_move = {0, 0};
    pos.search_stop = SEARCH_GOES_ON;
}

void play_chime() {
    console->flush();
    for (const Tone &t : CHIME) {
        speaker->tone(t.frequency);
        speaker->wait(t.milliseconds);
    }
    speaker->tone(0);
}

// The human moves first from the position as it stands, before the game loop begins.
void human_moves_first(Engine &pos) {
    print_board(pos);
    rebuild_piece_lists(pos);
    build_human_legal_moves(pos);
    record_game_position(pos);
    if (announce_position()) game_over_with_human_to_move(pos); // only a way out ends it
    char line[LINE_BUFFER_SIZE];
    for (;;) {
        print(pos, "\nPlease enter your move\n");
        read_input_line(pos, line, sizeof line);
        human_move = read_human_move(pos, line);
        if (!is_legal_human_move()) {
            // help leaves from-square 0 and no complaint.
            if (human_move.from != 0) print(pos, "Illegal move.\n");
            continue;
        }
        play_typed_move(pos);
        print_board(pos);
        if (!announce_position()) return;
        ++pos.move_number;
        game_over_with_program_to_move(pos);
    }
}

// After a search of the program's own: report it, play and show its move, chime, and get
// ready for the human's move.
void play_program_result(Engine &pos) {
    // 1. The search's figures.
    if (pos.elapsed_time > 1.0) {
        print(pos, "\nTotal Nodes = %ld NPS = %.0f\n", static_cast<long>(pos.node_count),
              pos.node_count / pos.elapsed_time);
    }
    print(pos, "Spare Time Pot = %f\n", pos.time_pot);
    // 2. The move, checked by the referee, which plays its own first legal move when the
    // search found none it accepts (the engine never takes en passant); with no legal move
    // (0/0) the board stays as it is.
    Move move = pos.best_move;
    ChessMove real{};
    bool refereed = referee_holds_game && referee_program_move(pos, move, real);
    if (referee_holds_game && !refereed) {
        if (move.from != 0) ++referee_refused_program_moves;
        if (referee_legal.count > 0) {
            real = referee_legal.moves[0];
            move = engine_move(pos, real);
            refereed = true;
        }
    }
    if (move.from != 0) play_program_move(pos, move.from, move.to);
    if (refereed) {
        // The program's pawn moves up the engine's board: the human's pawn below it goes.
        if (real.flags & MOVE_EN_PASSANT) put_on_square(pos, move.to - RANK_STEP, 0);
        referee_play(pos, real);
    }
    // 3. Show it.
    char text[RECORD_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s", move_to_text(pos, move.from, move.to));
    print(pos, "\n>>>> My move is %s <<<<\n", text);
    print_board(pos);
    print(pos, ">>>> My move is %s <<<<\n\n", text);
    // 4. The piece lists of the new position, and its static score.
    rebuild_piece_lists(pos);
    if (pos.quiet == 0) print(pos, "Static eval is %d\n", evaluate(pos, 0, 0));
    // 5. The record, the chime, the aged history, the position history and keys, and the
    // human's acceptable moves.
    store_computer_move_text(pos.move_number, text);
    play_chime();
    age_history(pos);
    record_game_position(pos);
    compute_keys(pos);
    build_human_legal_moves(pos);
}

// Thinks on the human's time on the board after his assumed move. Returns true on a ponder
// hit (the search became the program's own and quiet is 0 again).
bool think_on_humans_time(Engine &pos) {
    pos.quiet = 1;
    choosing_assumed_move = 1;
    choose_assumed_move(pos);
    choosing_assumed_move = 0;
    human_move = {0, 0}; // stays 0/0 unless the poll or the depth-limit prompt reads a move
    pos.move_number += 1;
    compute_move(pos);
    // A stop while he considered his move ends the game as exit typed then would.
    if (pos.quiet == 1) end_game_if_stop_requested(pos);
    pos.move_number -= 1;
    return pos.quiet == 0;
}

// Reads a line at the prompt; a take-back word asks for a take-back instead of a move.
void read_move_or_take_back(Engine &pos, char *line) {
    print_always("\nPlease enter your move\n");
    read_input_line(pos, line, LINE_BUFFER_SIZE);
    if (is_take_back_word(line))
        pos.search_stop = STOP_AND_TAKE_BACK;
    else
        human_move = read_human_move(pos, line);
}

// The human's move after a search on his time that ended without a hit.
void human_move_input(Engine &pos) {
    restore_assumed_move(pos);
    char line[LINE_BUFFER_SIZE];
    for (;;) {
        // 1. Take moves back while he asks for it.
        if (pos.search_stop == STOP_AND_TAKE_BACK) {
            print_board(pos);
            take_back_moves(pos);
            print_always("\nPlease enter your move\n");
            read_input_line(pos, line, sizeof line);
            if (is_take_back_word(line)) continue;
            human_move = read_human_move(pos, line);
            pos.search_stop = SEARCH_GOES_ON;
        }
        // 2. A legal move is played.
        if (!is_legal_human_move()) {
            // 3. Otherwise ask again.
            if (human_move.from != 0) print_always("Illegal move.\n");
            read_move_or_take_back(pos, line);
            continue;
        }
        // 4. Play it, age the history, and show the board.
        play_typed_move(pos);
        age_history(pos);
        compute_keys(pos);
        print_board(pos);
        // 5. A move that ends the game waits for a take-back of it or the end.
        if (!announce_position()) return;
        ++pos.move_number;
        game_over_with_program_to_move(pos);
    }
}

} // namespace

void game_loop(Engine &pos, TimeControl control) {
    time_control = control;
    // 1. By the parity of the move number the human may begin.
    bool human_first = (pos.computer_colour == 2) == (pos.move_number % 2 == 0);
    if (human_first)
        human_moves_first(pos);
    else if (announce_position())
        game_over_with_program_to_move(pos); // over before the program's first move: no way back

    while (pos.move_number < LAST_GAME_MOVE) {
        end_game_if_stop_requested(pos);
        // 2. The program's next move and, in the tournament build, its stage.
        pos.move_number += 1;
        apply_time_stage(pos, pos.move_number);
        // 3. Its search.
        pos.quiet = 0;
        compute_move(pos);
        // 4. Play it and think on the human's time; a ponder hit plays the next move.
        for (;;) {
            // A stop during the program's own search ends the game before its move.
            end_game_if_stop_requested(pos);
            play_program_result(pos);
            end_game_if_stop_requested(pos);
            // Over after the program's move: no thinking on the human's time.
            if (announce_position()) {
                game_over_with_human_to_move(pos);
                break;
            }
            if (!think_on_humans_time(pos)) break;
            // A ponder hit whose move ended the game: the search was stopped for it.
            if (game_is_over()) {
                print_always("%s\n", game_result_text(game_result));
                game_over_with_program_to_move(pos);
                pos.quiet = 1; // the human's move input, as after a search on his time
                break;
            }
            if (pos.move_number > LAST_GAME_MOVE) break; // no room for a 513th move
        }
        if (pos.move_number > LAST_GAME_MOVE) break;
        // 5. The human's move.
        human_move_input(pos);
    }
    // The game record is full: the game ends as exit ends it.
    end_game_and_save(pos);
}

void run_program(Engine &pos, int argc, char **argv, TimeControl control) {
    install_stop_signals();
    console->start_input();
    install_console_hooks(pos);
    start_up(pos, argc, argv, control);
    game_loop(pos, control);
}
