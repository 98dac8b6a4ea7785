// The input side between the thread that reads the GUI's lines and the main thread.
//
// Search commands (go, perft, bench) are numbered as they arrive. A stop means "every search
// sent so far ends": it raises stop_through to the newest number, and a search whose number
// is within it stops at once, whether it runs or still waits in the queue. ponderhit does the
// same with ponderhit_through. An isready is answered at once unless a stopped search has not
// sent its bestmove yet, or, while no search runs, other commands sent before it (a table to
// allocate, a new game) are not done: then the answer follows them (the GUI must see the
// move of the search it stopped, and may start a clock once it is told the program is ready).
#include "uci/input.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "uci/output.h"
#include "uci/time_budget.h"
#include "uci/tokens.h"

std::atomic<int> search_requests{0};

namespace {

// Commands of the protocol that the main thread handles, and this program's own debug
// commands (perft, fen, bench, d, eval).
constexpr std::string_view QUEUED_COMMANDS[] = {"uci",   "setoption", "ucinewgame", "position",
                                                "go",    "quit",      "perft",      "fen",
                                                "bench", "d",         "eval"};
// Commands that ask nothing of this program.
constexpr std::string_view IGNORED_COMMANDS[] = {"debug", "register"};
// Commands that run a search the GUI can stop.
constexpr std::string_view SEARCH_COMMANDS[] = {"go", "perft", "bench"};

// All of this is guarded by queue_lock.
std::mutex queue_lock;
std::condition_variable line_waiting; // something for the main thread
std::condition_variable room_waiting; // a line was taken
QueuedLine queue[QUEUED_LINES];
int queue_head = 0;  // index of the oldest queued line
int queue_count = 0; // lines queued

int searches_delivered = 0; // search commands that arrived
int searches_taken = 0;     // the number of the search command the main thread took last
int stop_through = 0;       // searches up to this number are stopped
int ponderhit_through = 0;  // ponder searches up to this number have their ponderhit
int searches_answered = 0;  // searches up to this number have sent their bestmove

bool searching = false;  // between begin_search and end_search
bool open_ended = false; // the running search ends only on request (infinite, ponder)
int search_number = 0;   // the number of the search begun last

int held_search = 0;             // the search whose bestmove waits; 0 none
bool held_for_ponderhit = false; // a ponderhit releases it too

bool book_wanted = false; // an isready asks the main thread for the book
bool quitting = false;    // quit came: the rest of the input is dropped

int commands_delivered = 0; // commands that are no search, as they arrived
int commands_served = 0;    // of those, the ones the main thread has done

// isready answers that wait, each for the bestmove of a stopped search (by number, rising)
// and for the commands before it.
struct OwedReady {
    int stopped_through;  // searches up to this number must have sent their bestmove
    int commands_through; // commands up to this number must be done
};
OwedReady owed_ready[OWED_READY_ANSWERS];
int owed_count = 0;

bool ready_for(const OwedReady &owed) {
    return searches_answered >= owed.stopped_through && commands_served >= owed.commands_through;
}

std::atomic<long long> ponderhit_ms{0};

bool held_released() {
    return held_search != 0 && (stop_through >= held_search ||
                                (held_for_ponderhit && ponderhit_through >= held_search));
}

// A stop of every search sent so far, the running one at once.
void stop_all_searches() {
    stop_through = searches_delivered;
    if (searching && search_number <= stop_through) search_requests.fetch_or(STOP_REQUESTED);
    if (held_released()) line_waiting.notify_one();
}

void answer_isready() {
    book_wanted = true;
    line_waiting.notify_one();
    // During a search the commands behind it wait their turn, and readyok does not.
    const OwedReady owed{stop_through, searching ? 0 : commands_delivered};
    if (ready_for(owed)) {
        send("readyok");
        return;
    }
    // Waits; a full list lets the newest entry wait longer.
    if (owed_count < OWED_READY_ANSWERS)
        owed_ready[owed_count++] = owed;
    else
        owed_ready[owed_count - 1] = owed;
}

void send_owed_ready_answers() {
    int sent = 0;
    while (sent < owed_count && ready_for(owed_ready[sent])) {
        send("readyok");
        ++sent;
    }
    std::memmove(owed_ready, owed_ready + sent,
                 sizeof(OwedReady) * static_cast<std::size_t>(owed_count - sent));
    owed_count -= sent;
}

// Appends a line; the caller holds the lock and has waited for room.
void enqueue(std::string_view line, LineKind kind, bool cut, int number, long long arrival_ms) {
    QueuedLine &slot = queue[(queue_head + queue_count) % QUEUED_LINES];
    const std::size_t n = line.size() < INPUT_LINE_SIZE - 1 ? line.size() : INPUT_LINE_SIZE - 1;
    std::memcpy(slot.text, line.data(), n);
    slot.text[n] = '\0';
    slot.kind = kind;
    slot.cut = cut;
    slot.search_number = number;
    slot.arrival_ms = number != 0 ? arrival_ms : 0;
    ++queue_count;
    line_waiting.notify_one();
}

std::string_view first_word(std::string_view text) {
    Tokens words(text);
    return words.next();
}

} // namespace

LineKind line_kind(std::string_view line, std::size_t &command_start) {
    Tokens words(line);
    for (;;) {
        const std::string_view before = words.rest();
        const std::string_view word = words.next();
        if (word.empty()) return LineKind::Ignored;
        command_start = static_cast<std::size_t>(before.data() - line.data());
        if (word == "isready") return LineKind::IsReady;
        if (word == "stop") return LineKind::Stop;
        if (word == "ponderhit") return LineKind::PonderHit;
        if (word == "quit") return LineKind::Quit;
        for (std::string_view c : QUEUED_COMMANDS)
            if (word == c) return LineKind::Command;
        for (std::string_view c : IGNORED_COMMANDS)
            if (word == c) return LineKind::Ignored;
    }
}

bool is_search_command(std::string_view command) {
    for (std::string_view c : SEARCH_COMMANDS)
        if (command == c) return true;
    return false;
}

void deliver_line(std::string_view line, bool cut) {
    std::size_t start = 0;
    const LineKind kind = line_kind(line, start);
    if (kind == LineKind::Ignored) return;
    const std::string_view command = line.substr(start);
    // The arrival of a search or a ponderhit starts a clock; it is read before the lock is
    // taken, so that a clock that delivers lines itself (a test's) never waits on the queue.
    const bool search = kind == LineKind::Command && is_search_command(first_word(command));
    const long long arrival_ms = search || kind == LineKind::PonderHit ? milliseconds_now() : 0;
    std::unique_lock<std::mutex> hold(queue_lock);
    if (quitting) return;
    switch (kind) {
    case LineKind::IsReady: answer_isready(); return;
    case LineKind::Stop: stop_all_searches(); return;
    case LineKind::PonderHit:
        ponderhit_ms = arrival_ms;
        ponderhit_through = searches_delivered;
        if (searching && search_number <= ponderhit_through)
            search_requests.fetch_or(PONDERHIT_REQUESTED);
        if (held_released()) line_waiting.notify_one();
        return;
    case LineKind::Quit:
        quitting = true;
        stop_all_searches();
        break;
    default:
        // A command would wait for ever behind a search that only a request ends: it stops
        // that search as stop would.
        if (searching && open_ended) stop_all_searches();
        break;
    }
    const int number = search ? ++searches_delivered : 0;
    if (kind == LineKind::Command && !search) ++commands_delivered;
    // A full queue ends the running search: the GUI sends on without waiting for it, and the
    // lines behind (a stop among them) must be read.
    while (queue_count >= QUEUED_LINES) {
        if (searching) search_requests.fetch_or(STOP_REQUESTED);
        room_waiting.wait(hold);
    }
    enqueue(command, kind, cut, number, arrival_ms);
}

void deliver_end_of_input() { deliver_line("quit"); }

void take_line(QueuedLine &line) {
    std::unique_lock<std::mutex> hold(queue_lock);
    line_waiting.wait(hold, [] { return held_released() || queue_count > 0 || book_wanted; });
    if (held_released()) {
        held_search = 0;
        line.text[0] = '\0';
        line.kind = LineKind::Release;
        line.cut = false;
        line.search_number = 0;
        line.arrival_ms = 0;
        return;
    }
    if (queue_count > 0) {
        line = queue[queue_head];
        queue_head = (queue_head + 1) % QUEUED_LINES;
        --queue_count;
        if (line.search_number != 0) searches_taken = line.search_number;
        // A held bestmove is sent before any command (the protocol does so).
        held_search = 0;
        room_waiting.notify_one();
        return;
    }
    book_wanted = false;
    line.text[0] = '\0';
    line.kind = LineKind::PrepareBook;
    line.cut = false;
    line.search_number = 0;
    line.arrival_ms = 0;
}

int queued_line_count() {
    std::lock_guard<std::mutex> hold(queue_lock);
    return queue_count + (held_released() ? 1 : 0) + (book_wanted ? 1 : 0);
}

void begin_search(bool open) {
    std::lock_guard<std::mutex> hold(queue_lock);
    searching = true;
    open_ended = open;
    search_number = searches_taken;
    int requests = 0;
    if (search_number != 0 && search_number <= stop_through) requests |= STOP_REQUESTED;
    if (search_number != 0 && search_number <= ponderhit_through) requests |= PONDERHIT_REQUESTED;
    // Lines behind an open-ended search would wait for ever: they stop it as stop would.
    if (open && queue_count > 0) {
        requests |= STOP_REQUESTED;
        if (stop_through < search_number) stop_through = search_number;
    }
    search_requests = requests;
}

int end_search() {
    std::lock_guard<std::mutex> hold(queue_lock);
    searching = false;
    open_ended = false;
    int requests = search_requests.exchange(0);
    if (search_number != 0 && search_number <= stop_through) requests |= STOP_REQUESTED;
    return requests;
}

void search_answered(int number) {
    std::lock_guard<std::mutex> hold(queue_lock);
    if (number > searches_answered) searches_answered = number;
    send_owed_ready_answers();
}

void command_served() {
    std::lock_guard<std::mutex> hold(queue_lock);
    ++commands_served;
    send_owed_ready_answers();
}

void hold_answer(int number, bool until_ponderhit) {
    std::lock_guard<std::mutex> hold(queue_lock);
    held_search = number;
    held_for_ponderhit = until_ponderhit;
}

long long ponderhit_arrival_ms() { return ponderhit_ms.load(); }

bool main_thread_wanted() {
    std::lock_guard<std::mutex> hold(queue_lock);
    return searches_delivered > searches_taken || quitting || held_released() ||
           queue_count >= QUEUED_LINES || owed_count > 0;
}

void read_input_lines(int fd) {
    static char line[INPUT_LINE_SIZE];
    char chunk[4096];
    std::size_t length = 0;
    bool cut = false;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(chunk[i]);
            if (c == '\n') {
                deliver_line(std::string_view(line, length), cut);
                length = 0;
                cut = false;
            } else if (c == '\r') {
                continue;
            } else if (length + 1 >= sizeof line) {
                cut = true;
            } else {
                line[length++] = (c < ' ' && c != '\t') || c == 127 ? ' ' : static_cast<char>(c);
            }
        }
    }
    if (length > 0) deliver_line(std::string_view(line, length), cut);
    deliver_end_of_input();
}

void reset_input_state() {
    std::lock_guard<std::mutex> hold(queue_lock);
    queue_head = queue_count = 0;
    searches_delivered = searches_taken = 0;
    stop_through = ponderhit_through = searches_answered = 0;
    searching = open_ended = false;
    search_number = 0;
    held_search = 0;
    held_for_ponderhit = false;
    book_wanted = false;
    quitting = false;
    owed_count = 0;
    commands_delivered = commands_served = 0;
    ponderhit_ms = 0;
    search_requests = 0;
}
