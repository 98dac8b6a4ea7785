// Start-up and the game loop of both programs.
#include "ui/game.h"

#include <cstring>

#include "book/book.h"
#include "core/board.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "movegen/movestack.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/text.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "search/search_state.h"
#include "search/timecontrol.h"
#include "ui/input.h"
#include "ui/output.h"
#include "ui/setup.h"

int operator_delay = 30;

namespace {

constexpr const char *VERSION = "0.68d";

// The banner's box, each line 39 characters wide before its line end.
constexpr const char BANNER_RULE[] = "***************************************";
constexpr const char BANNER_CREDIT[] = "  Corvida (v0.68d) - console chess     ";
constexpr const char BANNER_USAGE[] = "  Usage: corv [black]                  ";
static_assert(sizeof BANNER_RULE == 40 && sizeof BANNER_CREDIT == 40 && sizeof BANNER_USAGE == 40);

constexpr int LONGEST_OPERATOR_DELAY = 30;
constexpr int SHORTEST_OPERATOR_DELAY = 5;

// The tournament build's thinking time per move, less the operator delay, by game stage.
constexpr int OPENING_SECONDS = 179;
constexpr int MIDDLE_GAME_SECONDS = 119;
constexpr int LATE_GAME_SECONDS = 59;

void ask_operator_delay() {
    operator_delay = LONGEST_OPERATOR_DELAY;
    print("\nEnter operator delay time per move in seconds (e.g. 20)\n");
    char line[LINE_BUFFER_SIZE];
    read_input_line(line, sizeof line);
    int entered = leading_integer(line);
    operator_delay = entered;
    if (operator_delay > LONGEST_OPERATOR_DELAY) {
        operator_delay = LONGEST_OPERATOR_DELAY;
        print("%d seems a bit long. I've set the operator delay time to 30 seconds\n", entered);
    }
    if (operator_delay < SHORTEST_OPERATOR_DELAY) {
        operator_delay = SHORTEST_OPERATOR_DELAY;
        print("%d seems a bit short. I've set the operator delay time to 5 seconds\n", entered);
    }
    print("Okay. Operator Delay is set to %d\n", operator_delay);
    think_seconds = OPENING_SECONDS - operator_delay;
    print("Corvida's initial thinking time (per move) is now %d\n", think_seconds + 1);
    max_time = think_seconds;
    print("max_time is %f\n", max_time);
}

void ask_seconds_per_move() {
    print("\nEnter number of seconds/ move\n");
    char line[LINE_BUFFER_SIZE];
    read_input_line(line, sizeof line);
    think_seconds = leading_integer(line);
    max_time = think_seconds;
    print("max_time is %f\n", max_time);
}

} // namespace

void reset_game_state() { operator_delay = LONGEST_OPERATOR_DELAY; }

void show_banner() {
    for (int i = 0; i < 50; ++i) print("\n");
    print("%s\n%s\n%s\n%s\n\n\n\n\n\n\n\n", BANNER_RULE, BANNER_CREDIT, BANNER_USAGE, BANNER_RULE);
    // The key stays unread: it is the first answer of the set-up dialogue.
    console->flush();
    console->wait_for_key();
}

void ask_time_control(TimeControl control) {
    if (control == TimeControl::Tournament)
        ask_operator_delay();
    else
        ask_seconds_per_move();
}

void start_up(int argc, char **argv, TimeControl control) {
    // 1. No null move is in progress at any ply.
    for (int &made : null_move_made) made = 0;

    // 2. Command line: "-..." shows the usage, any other argument plays Black.
    if (argc > 1 && argv[1]) {
        if (argv[1][0] == '-') {
            print("Corvida %s: a chess playing program\n", VERSION);
            print("Usage: corv [black]\n");
            end_program(0);
        }
        computer_colour = 2;
    }

    // 3. Banner, then wait for a key.
    show_banner();

    // 4. The program's colour.
    print(computer_colour == 1 ? "Computer is to play WHITE\n" : "Computer is to play BLACK\n");

    // 5. Tables in their order: the attack tables need the board's frame, the book needs
    // the keys, the set-up dialogue the finished initial position.
    build_distance_tables();
    fill_capture_scores();
    fill_history_increments();
    set_up_initial_position();
    build_attack_tables();
    fill_key_table();
    compile_book();
    castling_allowed = 1;
    set_up_position();
    compute_keys();

    // 6. Time control of the build.
    ask_time_control(control);
}

void game_loop(TimeControl control) { (void)control; }

int run_program(int argc, char **argv, TimeControl control) {
    start_up(argc, argv, control);
    game_loop(control);
    return 0;
}
