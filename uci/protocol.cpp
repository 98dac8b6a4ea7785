// The protocol loop and its commands.
#include "uci/protocol.h"

#include <cstring>

#include "book/engine.h"
#include "core/engine_position.h"
#include "core/fen.h"
#include "core/version.h"
#include "search/tt.h"
#include "uci/book_files.h"
#include "uci/game.h"
#include "uci/go.h"
#include "uci/input.h"
#include "uci/options.h"
#include "uci/output.h"

namespace {

QueuedLine current_line; // the line being served (main thread)

// A new game for the engine: every subsystem reset, the start-up tables built again, the
// table's size kept; then the start position.
void start_new_game() {
    reset_engine_state();
    build_start_up_tables();
    forget_search_colour();
    reset_uci_game_state();
}

void answer_uci() {
    send("id name Corvida %s", CORVIDA_VERSION);
    send("id author %s", PROGRAM_AUTHOR);
    send_option_lines();
    send("uciok");
}

// perft N: the legal move paths of the position, per move and in all; a stop ends it
// between two moves.
void run_perft(Tokens &words) {
    long long depth = 0;
    if (!read_number(words.next(), depth) || depth < 1 || depth > DEEPEST_PERFT) {
        send("info string perft needs a depth from 1 to %d", DEEPEST_PERFT);
        return;
    }
    ChessMoveList legal;
    generate_legal_moves(game_position, legal);
    unsigned long long total = 0;
    begin_search(false);
    bool stopped = false;
    for (int i = 0; i < legal.count && !stopped; ++i) {
        ChessPosition next = game_position;
        play_move(next, legal.moves[i]);
        const unsigned long long n = perft(next, static_cast<int>(depth) - 1);
        stopped = search_requests.load() & STOP_REQUESTED;
        if (stopped) break;
        send("info string perft %s %llu", move_name(legal.moves[i]).text, n);
        total += n;
    }
    end_search();
    if (stopped)
        send("info string perft stopped");
    else
        send("info string perft depth %lld nodes %llu", depth, total);
}

void send_fen() {
    char text[FEN_TEXT_SIZE];
    write_fen(game_position, text, sizeof text);
    send("info string fen %s", text);
}

// One command of the main thread; false for quit.
bool handle_command(const QueuedLine &line) {
    if (line.cut)
        send("info string the line was longer than %d characters: its end was dropped",
             INPUT_LINE_SIZE - 1);
    Tokens words(line.text);
    const std::string_view command = words.next();
    if (command == "uci") {
        answer_uci();
    } else if (command == "setoption") {
        set_option(words);
    } else if (command == "ucinewgame") {
        start_new_game();
    } else if (command == "position") {
        set_up_game(words);
    } else if (command == "go") {
        run_search(read_limits(words));
    } else if (command == "perft") {
        run_perft(words);
    } else if (command == "fen") {
        send_fen();
    }
    return true;
}

} // namespace

void start_front_end() {
    reset_option_state();
    reset_book_file_state();
    reset_go_state();
    tt_resize(hash_megabytes);
    start_new_game();
}

bool serve_next_line() {
    QueuedLine &line = current_line;
    take_line(line);
    bool go_on = true;
    // A ponder or infinite search that ended on its own sends its move first.
    switch (line.kind) {
    case LineKind::IsReady: send("readyok"); break;
    case LineKind::Stop:
    case LineKind::PonderHit: send_pending_bestmove(); break;
    case LineKind::Command:
        send_pending_bestmove();
        go_on = handle_command(line);
        break;
    case LineKind::Quit:
        send_pending_bestmove();
        go_on = false;
        break;
    case LineKind::Ignored: break;
    }
    return go_on && !output_broken;
}

void run_protocol() {
    while (serve_next_line()) {}
}
