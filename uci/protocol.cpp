// The protocol loop and its commands.
#include "uci/protocol.h"

#include "book/engine.h"
#include "core/version.h"
#include "search/tt.h"
#include "uci/book_files.h"
#include "uci/debug_commands.h"
#include "uci/game.h"
#include "uci/go.h"
#include "uci/input.h"
#include "uci/options.h"
#include "uci/output.h"
#include "uci/threads.h"

namespace {

QueuedLine current_line; // the line being served (main thread)
int held_search = 0;     // the search command whose bestmove waits in pending_bestmove

// A new game for the engine: every subsystem reset, the start-up tables built again, the
// table's size kept; then the start position. A refused position stays refused: the GUI
// has not sent one since.
void start_new_game(Engine &pos) {
    const bool refused = game_refused;
    reset_engine_state(pos);
    build_start_up_tables(pos);
    renew_helpers();
    forget_search_colour();
    reset_uci_game_state();
    game_refused = refused;
}

void answer_uci() {
    send("id name Corvida %s", CORVIDA_VERSION);
    send("id author %s", PROGRAM_AUTHOR);
    send_option_lines();
    send("uciok");
}

// One command of the main thread.
void handle_command(Engine &pos, const QueuedLine &line) {
    if (line.cut)
        send("info string the line was longer than %d characters: its end was dropped",
             INPUT_LINE_SIZE - 1);
    Tokens words(line.text);
    const std::string_view command = words.next();
    if (command == "uci") {
        answer_uci();
    } else if (command == "setoption") {
        if (set_option(words)) prepare_wanted_book(pos);
    } else if (command == "ucinewgame") {
        start_new_game(pos);
        prepare_wanted_book(pos);
    } else if (command == "position") {
        // A cut line lost moves at its end: its position is not the GUI's.
        if (line.cut) {
            send("info string position refused (its line lost its end): go answers 0000 until a "
                 "position is accepted");
            game_refused = true;
        } else {
            set_up_game(words);
        }
    } else if (command == "go") {
        SearchLimits limits = read_limits(words);
        limits.arrival_ms = line.arrival_ms;
        run_search(pos, limits);
    } else if (command == "perft") {
        run_perft(words);
    } else if (command == "bench") {
        run_bench(pos, words);
    } else if (command == "fen") {
        send_fen();
    } else if (command == "d") {
        show_position(pos);
    } else if (command == "eval") {
        show_evaluation(pos);
    }
}

// The bestmove of a ponder or infinite search that ended on its own, once it may go.
void send_held_bestmove() {
    if (pending_bestmove[0] == '\0') return;
    send_pending_bestmove();
    search_answered(held_search);
    held_search = 0;
}

} // namespace

void start_front_end(Engine &pos) {
    reset_option_state();
    reset_book_file_state();
    reset_go_state();
    tt_resize(hash_megabytes);
    start_new_game(pos);
    game_refused = false;
    held_search = 0;
    prepare_wanted_book(pos);
}

bool serve_next_line(Engine &pos) {
    QueuedLine &line = current_line;
    take_line(line);
    switch (line.kind) {
    case LineKind::PrepareBook: prepare_wanted_book(pos); return !output_broken;
    case LineKind::Release: send_held_bestmove(); return !output_broken;
    case LineKind::Quit: send_held_bestmove(); return false;
    case LineKind::Command: break;
    default: return !output_broken;
    }
    // A held bestmove goes before any command.
    send_held_bestmove();
    handle_command(pos, line);
    if (line.search_number == 0) command_served();
    if (line.search_number != 0) {
        if (pending_bestmove[0] != '\0') {
            held_search = line.search_number;
            hold_answer(held_search, !search_limits.infinite);
        } else {
            search_answered(line.search_number);
        }
    }
    return !output_broken;
}

void run_protocol(Engine &pos) {
    while (serve_next_line(pos)) {}
}
