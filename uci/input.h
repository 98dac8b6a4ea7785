// The GUI's lines: read on a thread of their own, queued for the main thread in order, and
// the few that a running search must see at once (isready, stop, ponderhit) answered or
// flagged as they come.
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

// Longest line kept, with its terminator; the rest of a longer line is dropped.
constexpr int INPUT_LINE_SIZE = 16384;
// Lines the queue holds; the input thread waits while it is full.
constexpr int QUEUED_LINES = 64;

// What a running search is asked, as bits of search_requests.
constexpr int STOP_REQUESTED = 1;      // end the search and send its best move
constexpr int PONDERHIT_REQUESTED = 2; // the pondered move was played: the clock runs now

// The requests for the running search: set by the input thread, and by begin_search from
// what was queued behind the go; read by the search poll without a lock.
extern std::atomic<int> search_requests;

// How a line of the GUI is handled.
enum class LineKind {
    Ignored,   // no command of the protocol in it, or one that asks nothing of this program
    IsReady,   // isready
    Stop,      // stop
    PonderHit, // ponderhit
    Quit,      // quit: handled in order, and a running search ends at once
    Command,   // any other command: handled in order by the main thread
};

// The kind of a line, and where its command starts: unknown words before the first known
// command are skipped, as the protocol asks.
LineKind line_kind(std::string_view line, std::size_t &command_start);

// A line that came from the GUI (its line end removed). While a search runs and nothing
// waits in the queue, isready is answered, stop and ponderhit are flagged at once; every
// other line is queued. A queued quit stops the running search, and so does any command
// while the search is open-ended (infinite, or pondering), which nothing else would end.
// Lines without a command are dropped. Waits while the queue is full.
void deliver_line(std::string_view line, bool cut = false);
// The end of the input: delivers quit.
void deliver_end_of_input();

// One queued line for the main thread.
struct QueuedLine {
    char text[INPUT_LINE_SIZE]; // the command and its words, terminated
    LineKind kind;
    bool cut; // the GUI's line was longer than the buffer and lost its end
};
// Main thread: takes the next queued line, waiting for one.
void take_line(QueuedLine &line);
// Number of lines waiting.
int queued_line_count();

// Main thread, around a search: from begin_search on, lines are handled as a running search
// needs (the queue is first scanned for what came behind the go); end_search returns the
// requests that came and puts the lines back into the queue only.
void begin_search(bool open_ended);
int end_search();

// Reads a file descriptor (standard input) line by line into deliver_line until its end or
// a read error, then delivers the end of input. Control bytes become spaces, a carriage
// return is dropped, and a line longer than the buffer keeps its beginning.
void read_input_lines(int fd);

// Empties the queue and clears the requests (no thread may be delivering).
void reset_input_state();
