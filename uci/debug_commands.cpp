// perft, fen, d, eval and bench.
#include "uci/debug_commands.h"

#include <cstdio>

#include "book/bench_suite.h"
#include "book/engine.h"
#include "core/board.h"
#include "core/engine_position.h"
#include "core/fen.h"
#include "eval/endgame.h"
#include "eval/evaluate.h"
#include "search/keys.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/tt.h"
#include "uci/game.h"
#include "uci/go.h"
#include "uci/input.h"
#include "uci/options.h"
#include "uci/output.h"

namespace {

constexpr int BOARD_TEXT_SIZE = 32; // one rank of the board picture

bool stop_came() { return search_requests.load(std::memory_order_relaxed) & STOP_REQUESTED; }

void send_report_line(const char *text) { send("%s", text); }

void say_if_refused() {
    if (game_refused) send("The last position command was refused: go answers 0000");
}

} // namespace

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
        stopped = stop_came();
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

void show_position(Engine &pos) {
    char fen[FEN_TEXT_SIZE];
    write_fen(game_position, fen, sizeof fen);
    // The ranks from the FEN's placement, 8 first, a dot for an empty square.
    const char *p = fen;
    for (int rank = 8; rank >= 1; --rank) {
        char row[BOARD_TEXT_SIZE];
        int n = std::snprintf(row, sizeof row, "%d", rank);
        for (; *p != '\0' && *p != '/' && *p != ' '; ++p) {
            const int empty = *p >= '1' && *p <= '8' ? *p - '0' : 0;
            for (int k = 0; k < (empty > 0 ? empty : 1) && n + 2 < BOARD_TEXT_SIZE; ++k) {
                row[n++] = ' ';
                row[n++] = empty > 0 ? '.' : *p;
            }
        }
        if (*p == '/') ++p;
        row[n] = '\0';
        send("%s", row);
    }
    send("  a b c d e f g h");
    send("Fen: %s", fen);
    // The key of the engine's board, turned when Black is to move, as the table stores it.
    load_engine_position(pos, game_position);
    compute_keys(pos);
    send("Key: %016llx", static_cast<unsigned long long>(pos.position_key));
    say_if_refused();
}

void show_evaluation(Engine &pos) {
    // The root's static score as compute_move finds it: material and evaluation, positive
    // for the engine's side, which is the side to move.
    load_engine_position(pos, game_position);
    const int material = prepare_material(pos);
    pos.ply = 1;
    rebuild_piece_lists(pos);
    compute_keys(pos);
    pos.in_check[1] = 0;
    update_endgame_mode(pos);
    const int score = evaluate(pos, 0, 0) + material;
    send("Static evaluation: %+d cp for %s, the side to move, which the engine plays", score,
         game_position.side_to_move == Side::White ? "White" : "Black");
    say_if_refused();
}

void run_bench(Engine &pos, Tokens &words) {
    long long depth = bench::DEFAULT_DEPTH;
    if (!words.at_end() &&
        (!read_number(words.next(), depth) || depth < 1 || depth > DEEPEST_SEARCH)) {
        send("info string bench needs a depth from 1 to %d, or none for %d", DEEPEST_SEARCH,
             bench::DEFAULT_DEPTH);
        return;
    }
    // The run of corvbench: its table size, fresh tables for each position.
    tt_resize(TT_DEFAULT_MEGABYTES);
    begin_search(false);
    const bench::RunResult totals =
        bench::run(pos, bench::DEFAULT_SUITE, bench::DEFAULT_SUITE_SIZE, static_cast<int>(depth),
                   {send_report_line, stop_came});
    end_search();
    // The engine as after ucinewgame, with the GUI's table size and game.
    reset_engine_state(pos);
    build_start_up_tables(pos);
    forget_search_colour();
    const int wanted = hash_megabytes;
    hash_megabytes = tt_resize(wanted);
    if (hash_megabytes != wanted)
        send("info string no memory for a table of %d MB: it stays %d MB", wanted, hash_megabytes);
    if (totals.stopped) {
        send("info string bench stopped");
        return;
    }
    send("Nodes searched: %lld", totals.nodes);
    send("Nodes/second: %.0f", totals.seconds > 0 ? totals.nodes / totals.seconds : 0.0);
}
