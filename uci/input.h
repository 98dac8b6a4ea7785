// The GUI's lines: read on a thread of their own. isready, stop, ponderhit and quit act the
// moment they arrive, whatever waits in the queue; every other command is queued for the
// main thread and handled in order.
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

// Longest line kept, with its terminator; the rest of a longer line is dropped.
constexpr int INPUT_LINE_SIZE = 16384;
// Lines the queue holds; the input thread waits while it is full (and a running search is
// stopped, so that the lines behind it get their turn).
constexpr int QUEUED_LINES = 64;
// isready answers that may wait at once for the move of a stopped search.
constexpr int OWED_READY_ANSWERS = 64;

// What a running search is asked, as bits of search_requests.
constexpr int STOP_REQUESTED = 1;      // end the search and send its best move
constexpr int PONDERHIT_REQUESTED = 2; // the pondered move was played: the clock runs now

// The requests for the running search: set by the input thread (and by begin_search for
// what came before the search began); read by the search poll without a lock.
extern std::atomic<int> search_requests;

// How a line of the GUI is handled; the last two are made by the input side itself.
enum class LineKind {
    Ignored,     // no command of the protocol in it, or one that asks nothing of this program
    IsReady,     // isready: answered at once by the input thread
    Stop,        // stop: ends the searches of every go sent before it
    PonderHit,   // ponderhit: the ponder searches of every go sent before it count the clock
    Quit,        // quit: stops every search at once, queued as the last line
    Command,     // any other command: handled in order by the main thread
    Release,     // a held bestmove may go now (a stop or ponderhit came for its search)
    PrepareBook, // an isready came: the book is to be ready (the main thread compiles it)
};

// The kind of a line, and where its command starts: unknown words before the first known
// command are skipped, as the protocol asks.
LineKind line_kind(std::string_view line, std::size_t &command_start);
// True for the commands that run a search the GUI can stop: go, perft and bench.
bool is_search_command(std::string_view command);

// A line that came from the GUI (its line end removed). isready is answered at once (after
// the bestmove of a stopped search that is not out yet, which follows within a poll); stop
// and ponderhit reach the running search and every go before them at once; a quit does the
// same as stop and ends the input; every other command is queued, and stops (as stop would)
// a running search that is open-ended (infinite, or pondering), which nothing else would
// end. Lines without a command, and every line after quit, are dropped. Waits while the
// queue is full, and stops the running search then.
void deliver_line(std::string_view line, bool cut = false);
// The end of the input: delivers quit.
void deliver_end_of_input();

// One line for the main thread.
struct QueuedLine {
    char text[INPUT_LINE_SIZE]; // the command and its words, terminated
    LineKind kind;
    bool cut;             // the GUI's line was longer than the buffer and lost its end
    int search_number;    // for a search command: its number among them (1, 2, ...); else 0
    long long arrival_ms; // when the line arrived (milliseconds_now), for a go's clock
};
// Main thread: takes the next line, waiting for one. A held bestmove whose search was
// released comes first, then the queued lines in order, then a book request of isready.
void take_line(QueuedLine &line);
// Lines and requests waiting for the main thread.
int queued_line_count();

// Main thread, around the search of the search command taken last: from begin_search on, a
// stop or ponderhit for it sets search_requests (also one that came before it began, and an
// open-ended search with lines queued behind it stops at once); end_search returns the
// requests that came.
void begin_search(bool open_ended);
int end_search();
// Main thread: the bestmove (or result) of the numbered search command is out; isready
// answers that waited for it follow.
void search_answered(int number);
// Main thread: a command that is no search is done; isready answers that waited for it
// follow.
void command_served();
// Main thread: the numbered search's bestmove waits for stop, or for ponderhit as well;
// take_line hands out a Release once it came (and the protocol sends the move before any
// command, which ends the wait as well).
void hold_answer(int number, bool until_ponderhit);
// When the last ponderhit arrived (milliseconds_now): a pondering search's clock runs from it.
long long ponderhit_arrival_ms();

// Main thread, during long work that is not a search (the book's compilation): true when it
// should give up, because a search, a quit, a released bestmove or an isready waits, or the
// queue is full.
bool main_thread_wanted();

// Reads a file descriptor (standard input) line by line into deliver_line until its end or
// a read error, then delivers the end of input. Control bytes become spaces, a carriage
// return is dropped, and a line longer than the buffer keeps its beginning.
void read_input_lines(int fd);

// Empties the queue and forgets every request (no thread may be delivering).
void reset_input_state();
