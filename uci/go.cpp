// The search for the GUI: limits, poll, reports and the bestmove.
#include "uci/go.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/engine.h"
#include "core/board.h"
#include "core/engine_position.h"
#include "core/print.h"
#include "eval/evaluate.h"
#include "movegen/history_table.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "platform/console.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/score.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/timecontrol.h"
#include "search/tt.h"
#include "uci/book_files.h"
#include "uci/game.h"
#include "uci/input.h"
#include "uci/options.h"
#include "uci/output.h"
#include "uci/report.h"
#include "uci/strength.h"
#include "uci/threads.h"

SearchLimits search_limits;
char pending_bestmove[64];

namespace {

// A root score beyond this is a king capture found by the search, a mate.
constexpr int MATE_SCORES_FROM = 8000;
// Seconds that stand for no limit in the engine's time variables.
constexpr double NO_SECONDS_LIMIT = 1e12;
// The engine's node counter is moved into the 64-bit total before it can overflow.
constexpr int NODE_COUNT_DRAINED_FROM = 1 << 30;
// The longest clock value read (about 31 years): the deadlines and shares computed from
// it stay far from the range of a 64-bit number.
constexpr long long LONGEST_CLOCK_MS = 1000000000000LL;
// A forced move is searched this deep for its score and reply (an infinite search goes on).
constexpr int FORCED_MOVE_DEPTH = 6;

// State of the running search, all on the main thread.
long long search_start_ms = 0;   // when the search started (the times reported)
long long clock_start_ms = 0;    // when the side's clock started: the start, or the ponderhit
long long hard_deadline_ms = -1; // the poll stops the search from here on; -1 never
TimeBudget move_budget;          // the go's budget, applied at the start or at the ponderhit
bool pondering = false;          // on the opponent's time: no time limit yet
long long node_budget = 0;       // stop once this many nodes are searched; 0 none
long long nodes_drained = 0;     // nodes moved out of node_count during this search
int polls_to_clock = POLLS_PER_CLOCK_READ; // polls until the next clock read
bool book_move_given = false;              // the book answered this search
int last_search_colour = 0; // the engine's colour in the last search; 0 none since a reset

// Engine moves that searchmoves leaves to the root (filled before the search).
Move root_choice[MAX_LEGAL_MOVES];
int root_choice_count = 0;
bool root_choice_missed = false; // none of the searchmoves was among the engine's root moves

SilentConsole silent_console; // the engine's output: dropped, as the front end writes its own lines

// The engine stops deepening once a completed iteration has used more than a third of
// time_pot + think_seconds: with no seconds per move of its own, time_pot carries three
// times the soft limit.
void set_soft_limit(Engine &pos, long long soft_ms) {
    pos.think_seconds = 0;
    pos.max_time = NO_SECONDS_LIMIT;
    pos.time_pot = soft_ms < 0 ? NO_SECONDS_LIMIT : 3.0 * static_cast<double>(soft_ms) / 1000.0;
}

// The side's clock runs from now: the budget's limits count from here.
void start_move_clock(Engine &pos, long long now) {
    clock_start_ms = now;
    pos.elapsed_time = 0;
    hard_deadline_ms = move_budget.hard >= 0 ? now + move_budget.hard : -1;
    set_soft_limit(pos, move_budget.soft);
}

// What the input thread asked: a stop, or the ponderhit that starts the clock.
void take_requests(Engine &pos, int requests) {
    if (requests & STOP_REQUESTED) cut_search_short(pos);
    if ((requests & PONDERHIT_REQUESTED) && pondering) {
        pondering = false;
        start_move_clock(pos, ponderhit_arrival_ms());
    }
}

void keep_time(Engine &pos) {
    const long long now = milliseconds_now();
    search_clock_ms = now;
    pos.elapsed_time = static_cast<double>(now - clock_start_ms) / 1000.0;
    if (hard_deadline_ms >= 0 && now >= hard_deadline_ms) cut_search_short(pos);
}

// The search's own stop at the node budget, for the nodes not yet drained from node_count.
void aim_node_limit(Engine &pos) {
    const long long left = node_budget - nodes_drained;
    pos.node_limit =
        node_budget <= 0
            ? NO_NODE_LIMIT
            : static_cast<int>(std::clamp(left, 1LL, static_cast<long long>(NO_NODE_LIMIT)));
}

// The search poll: one relaxed load for the requests, the node budget, and the clock on
// every POLLS_PER_CLOCK_READ-th call.
void poll_search(Engine &pos) {
    const int requests = search_requests.load(std::memory_order_relaxed);
    if (requests != 0) take_requests(pos, requests);
    if (pos.node_count >= NODE_COUNT_DRAINED_FROM) {
        nodes_drained += pos.node_count;
        pos.node_count = 0;
        aim_node_limit(pos);
    }
    if (node_budget > 0 && nodes_drained + pos.node_count >= node_budget) cut_search_short(pos);
    if (--polls_to_clock <= 0) {
        polls_to_clock = POLLS_PER_CLOCK_READ;
        keep_time(pos);
    }
}

int probe_book_for_search(Engine &pos, Move &chosen) {
    const int found = probe_book(pos, chosen);
    if (found) book_move_given = true;
    return found;
}

// Keeps the root moves that searchmoves names, in their order; all of them when it names
// none of the engine's moves.
int keep_chosen_root_moves(Engine &pos, int last) {
    const int kept = keep_named_root_moves(pos, last, root_choice, root_choice_count);
    root_choice_missed = kept < ROOT_FIRST;
    return root_choice_missed ? last : kept;
}

// The GUI's side of a go, as the engine asks it: the polls take the input's requests and keep
// the clock and the node budget, every iteration and root move is reported, the book and
// the root list as the go allows.
struct UciFrontEnd final : FrontEnd {
    Engine *engine = nullptr;  // the engine of the go
    bool book = false;         // the book may give the move
    bool choose_roots = false; // searchmoves keeps only the named root moves
    bool keep_lines = false;   // a limited strength keeps each iteration's lines

    void search_poll() override { poll_search(*engine); }
    void capture_search_poll() override { poll_search(*engine); }
    void iteration_done() override {
        if (keep_lines)
            keep_and_report_iteration(*engine);
        else
            report_iteration(*engine);
    }
    void root_move_started(int from, int to, int number) override {
        report_root_move(from, to, number);
    }
    int book_probe(Move &chosen) override {
        return book ? probe_book_for_search(*engine, chosen) : 0;
    }
    int root_moves_filter(int last) override {
        return choose_roots ? keep_chosen_root_moves(*engine, last) : last;
    }
};

UciFrontEnd uci_front_end;

// The tables of a search on the turned board mean nothing on the other: a new side to
// move starts them afresh.
void clear_engine_tables(Engine &pos) {
    tt_clear();
    clear_side_tables(pos);
    clear_helper_tables();
}

// The engine set up for this search: tables, book, the game on its board, front end, limits.
void prepare_engine(Engine &pos, const SearchLimits &limits) {
    const int colour = engine_colour_of(game_position);
    if (last_search_colour != 0 && colour != last_search_colour) clear_engine_tables(pos);
    last_search_colour = colour;
    // The book is compiled outside go: one that is not ready yet is left out.
    const bool book = own_book && !analyse_mode && !limits.infinite &&
                      limits.search_move_count == 0 && use_ready_book(pos);
    load_game_for_search(pos);
    console = &silent_console;
    pos.quiet = 0;
    uci_front_end.engine = &pos;
    pos.front_end = &uci_front_end;
    pos.root_lines_wanted = multi_pv;
    pos.forced_move_depth = limits.infinite ? DEEPEST_SEARCH : FORCED_MOVE_DEPTH;
    uci_front_end.book = book;
    root_choice_count = 0;
    for (int k = 0; k < limits.search_move_count; ++k)
        root_choice[root_choice_count++] = engine_move_of(game_position, limits.search_moves[k]);
    uci_front_end.choose_roots = root_choice_count > 0;
    root_choice_missed = false;
    pos.max_search_depth = limits.depth;
    pos.deepen_until_mate_proven = true;
    uci_front_end.keep_lines = limit_search_strength(pos, limits.depth);
}

// The move to send: the engine's when it is legal here, else the rules' first legal move.
ChessMove chosen_move(Engine &pos, const ChessMoveList &legal, bool &from_engine) {
    ChessMove move;
    from_engine = false;
    const ChessMove real =
        real_move_of(game_position, pos.best_move, engine_colour_of(game_position));
    if (real.from != 0 && find_legal_move(game_position, real, &move)) {
        from_engine = true;
        return move;
    }
    if (legal.count == 0) return ChessMove{};
    send("info string the search gave no legal move: %s is played instead",
         move_name(legal.moves[0]).text);
    return legal.moves[0];
}

// The last info line, the line of the move played, then the bestmove line, with that
// line's reply as ponder move when it has one.
void write_bestmove(Engine &pos, const ChessMoveList &legal, char (&line)[64]) {
    bool from_engine = false;
    const ChessMove move = chosen_move(pos, legal, from_engine);
    std::snprintf(line, sizeof line, "bestmove %s", move_name(move).text);
    if (legal.count == 0) return;
    report_final_line(pos, move, from_engine);
    ChessMove reply;
    if (shown_reply(move, reply)) {
        const std::size_t n = std::strlen(line);
        std::snprintf(line + n, sizeof line - n, " ponder %s", move_name(reply).text);
    }
}

// A number after a limit's word; false (and the word left) when there is none.
bool read_limit_number(Tokens &words, std::string_view name, long long &value) {
    if (read_number(words.peek(), value)) {
        words.next();
        return true;
    }
    send("info string go: %.*s needs a number", static_cast<int>(name.size()), name.data());
    return false;
}

long long clamped(long long v, long long low, long long high) {
    return v < low ? low : v > high ? high : v;
}

} // namespace

ScoreText score_text(int score) {
    ScoreText t;
    if (score > MATE_SCORES_FROM) {
        // Black's king is taken at ply p (the engine's move p / 2 mates).
        const int p = (BLACK_KING_TAKEN - score) / KING_TAKEN_PER_PLY;
        std::snprintf(t.text, sizeof t.text, "mate %d", p / 2 > 1 ? p / 2 : 1);
    } else if (score < -MATE_SCORES_FROM) {
        // White's king is taken at ply p: the opponent mates with its move (p - 1) / 2.
        const int p = (score - WHITE_KING_TAKEN) / KING_TAKEN_PER_PLY;
        std::snprintf(t.text, sizeof t.text, "mate -%d", (p - 1) / 2 > 1 ? (p - 1) / 2 : 1);
    } else {
        std::snprintf(t.text, sizeof t.text, "cp %d", score);
    }
    return t;
}

long long searched_nodes(Engine &pos) { return nodes_drained + pos.node_count + helper_nodes(); }

SearchLimits read_limits(Tokens &words) {
    SearchLimits limits;
    const bool white = game_position.side_to_move == Side::White;
    for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
        long long v = 0;
        if (word == "infinite") {
            limits.infinite = true;
        } else if (word == "ponder") {
            limits.ponder = true;
        } else if (word == "wtime" || word == "btime") {
            if (read_limit_number(words, word, v) && (word == "wtime") == white)
                limits.clock.time_left = clamped(v, 0, LONGEST_CLOCK_MS);
        } else if (word == "winc" || word == "binc") {
            if (read_limit_number(words, word, v) && (word == "winc") == white)
                limits.clock.increment = clamped(v, 0, LONGEST_CLOCK_MS);
        } else if (word == "movestogo") {
            if (read_limit_number(words, word, v))
                limits.clock.moves_to_go = static_cast<int>(clamped(v, 0, 1000000));
        } else if (word == "movetime") {
            if (read_limit_number(words, word, v))
                limits.clock.move_time = clamped(v, 0, LONGEST_CLOCK_MS);
        } else if (word == "depth") {
            if (read_limit_number(words, word, v))
                limits.depth = static_cast<int>(clamped(v, 1, DEEPEST_SEARCH));
        } else if (word == "mate") {
            // A mate in N moves is found by N * 2 + 1 plies.
            if (read_limit_number(words, word, v))
                limits.depth = static_cast<int>(
                    clamped(clamped(v, 0, DEEPEST_SEARCH) * 2 + 1, 1, DEEPEST_SEARCH));
        } else if (word == "nodes") {
            if (read_limit_number(words, word, v)) limits.nodes = v < 1 ? 1 : v;
        } else if (word == "searchmoves") {
            // The moves up to the first word that is not a move text.
            while (!words.at_end()) {
                ChessMove move;
                const MoveText reading = read_protocol_move(game_position, words.peek(), move);
                if (reading == MoveText::Malformed) break;
                const std::string_view text = words.next();
                if (reading == MoveText::Illegal)
                    send("info string searchmoves: %.*s is not legal here",
                         static_cast<int>(text.size()), text.data());
                else if (limits.search_move_count < MAX_LEGAL_MOVES)
                    limits.search_moves[limits.search_move_count++] = move;
            }
        }
    }
    // Nothing would end a search without a limit: it runs until stop, as infinite does.
    if (!limits.ponder && limits.depth == 0 && limits.nodes == 0 && limits.clock.move_time < 0 &&
        limits.clock.time_left < 0)
        limits.infinite = true;
    return limits;
}

void run_search(Engine &pos, const SearchLimits &limits) {
    // 1. The legal moves, the budget and the engine's set-up.
    search_limits = limits;
    pending_bestmove[0] = '\0';
    ChessMoveList legal;
    if (game_refused) {
        // No position of the GUI's to search: the null move, as for a position without one.
        legal.count = 0;
    } else {
        generate_legal_moves(game_position, legal);
    }
    move_budget = time_budget(limits.clock, move_overhead_ms);
    prepare_engine(pos, limits);
    // 2. The clock, from the go's arrival: pondering and infinite searches have no time
    // limit until ponderhit.
    search_start_ms = milliseconds_now();
    pondering = limits.ponder && !limits.infinite;
    if (limits.infinite) move_budget = TimeBudget{};
    if (pondering) {
        clock_start_ms = search_start_ms;
        hard_deadline_ms = -1;
        set_soft_limit(pos, -1);
    } else {
        start_move_clock(pos, limits.arrival_ms >= 0 ? limits.arrival_ms : search_start_ms);
    }
    node_budget = limits.nodes;
    nodes_drained = 0;
    aim_node_limit(pos);
    polls_to_clock = POLLS_PER_CLOCK_READ;
    start_reports(search_start_ms);
    book_move_given = false;
    // 3. The search, seeing stop, ponderhit and isready as they come.
    begin_search(limits.infinite || limits.ponder);
    // Helpers search beside the main search until it ends, whatever ends it; a limited
    // strength searches alone.
    const bool helped = legal.count > 0 && !uci_front_end.keep_lines;
    start_helpers(pos, helped ? search_threads - 1 : 0, root_choice, root_choice_count);
    if (legal.count > 0) {
        compute_move(pos);
        stop_helpers();
        choose_limited_move(pos, book_move_given);
    } else if (game_refused) {
        pos.best_move = {0, 0};
        send("info string no position to search: the last position command was refused");
    } else {
        pos.best_move = {0, 0};
        send("info depth 0 score %s", side_to_move_in_check(game_position) ? "mate 0" : "cp 0");
    }
    const int requests = end_search();
    pos.node_limit = NO_NODE_LIMIT;
    if (root_choice_missed) send("info string searchmoves named none of the engine's moves");
    if (book_move_given && reported_iterations() == 0) send("info string book move");
    // 4. The bestmove, unless a ponder or infinite search must wait for its stop.
    char line[64];
    write_bestmove(pos, legal, line);
    const bool waits = (limits.infinite || (limits.ponder && !(requests & PONDERHIT_REQUESTED))) &&
                       !(requests & STOP_REQUESTED);
    if (waits)
        std::snprintf(pending_bestmove, sizeof pending_bestmove, "%s", line);
    else
        send("%s", line);
}

void send_pending_bestmove() {
    if (pending_bestmove[0] == '\0') return;
    send("%s", pending_bestmove);
    pending_bestmove[0] = '\0';
}

void forget_search_colour() { last_search_colour = 0; }

void reset_go_state() {
    console = &silent_console;
    search_limits = SearchLimits{};
    pending_bestmove[0] = '\0';
    last_search_colour = 0;
    nodes_drained = 0;
    reset_report_state();
    book_move_given = false;
    root_choice_count = 0;
    root_choice_missed = false;
}
