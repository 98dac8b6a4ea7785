// The input queue between the thread that reads the GUI's lines and the main thread.
#include "uci/input.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "uci/output.h"
#include "uci/tokens.h"

std::atomic<int> search_requests{0};

namespace {

// Commands of the protocol that the main thread handles, and this program's own debug
// commands (perft, fen).
constexpr std::string_view QUEUED_COMMANDS[] = {"uci", "setoption", "ucinewgame", "position",
                                                "go",  "quit",      "perft",      "fen"};
// Commands that ask nothing of this program.
constexpr std::string_view IGNORED_COMMANDS[] = {"debug", "register"};

// The queue, a ring of QUEUED_LINES lines; all of this is guarded by queue_lock.
std::mutex queue_lock;
std::condition_variable line_waiting; // a line was queued
std::condition_variable room_waiting; // a line was taken
QueuedLine queue[QUEUED_LINES];
int queue_head = 0;      // index of the oldest queued line
int queue_count = 0;     // lines queued
bool searching = false;  // between begin_search and end_search
bool open_ended = false; // the running search ends only on request (infinite, ponder)

// Appends a line; the caller holds the lock and has waited for room.
void enqueue(std::string_view line, LineKind kind, bool cut) {
    QueuedLine &slot = queue[(queue_head + queue_count) % QUEUED_LINES];
    const std::size_t n = line.size() < INPUT_LINE_SIZE - 1 ? line.size() : INPUT_LINE_SIZE - 1;
    std::memcpy(slot.text, line.data(), n);
    slot.text[n] = '\0';
    slot.kind = kind;
    slot.cut = cut;
    ++queue_count;
    line_waiting.notify_one();
}

// Handles what a running search must see at once; false when the line must wait its turn.
// The caller holds the lock.
bool handle_during_search(LineKind kind) {
    if (!searching || queue_count != 0 || (search_requests.load() & STOP_REQUESTED)) return false;
    switch (kind) {
    case LineKind::IsReady: send("readyok"); return true;
    case LineKind::Stop: search_requests.fetch_or(STOP_REQUESTED); return true;
    case LineKind::PonderHit: search_requests.fetch_or(PONDERHIT_REQUESTED); return true;
    default: return false;
    }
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

void deliver_line(std::string_view line, bool cut) {
    std::size_t start = 0;
    const LineKind kind = line_kind(line, start);
    if (kind == LineKind::Ignored) return;
    std::unique_lock<std::mutex> hold(queue_lock);
    room_waiting.wait(hold, [] { return queue_count < QUEUED_LINES; });
    if (handle_during_search(kind)) return;
    if (searching && (kind == LineKind::Quit || (open_ended && kind == LineKind::Command)))
        search_requests.fetch_or(STOP_REQUESTED);
    enqueue(line.substr(start), kind, cut);
}

void deliver_end_of_input() { deliver_line("quit"); }

void take_line(QueuedLine &line) {
    std::unique_lock<std::mutex> hold(queue_lock);
    line_waiting.wait(hold, [] { return queue_count > 0; });
    line = queue[queue_head];
    queue_head = (queue_head + 1) % QUEUED_LINES;
    --queue_count;
    room_waiting.notify_one();
}

int queued_line_count() {
    std::lock_guard<std::mutex> hold(queue_lock);
    return queue_count;
}

void begin_search(bool open) {
    std::lock_guard<std::mutex> hold(queue_lock);
    searching = true;
    open_ended = open;
    search_requests = 0;
    // What came behind the go is handled as if it came during the search: the leading
    // isready, stop and ponderhit lines now; a quit anywhere, or a command behind an
    // open-ended search, stops it.
    for (int i = 0; i < queue_count; ++i) {
        const LineKind kind = queue[(queue_head + i) % QUEUED_LINES].kind;
        if (kind == LineKind::Quit || (open && kind == LineKind::Command))
            search_requests.fetch_or(STOP_REQUESTED);
    }
    while (queue_count > 0 && !(search_requests.load() & STOP_REQUESTED)) {
        const LineKind kind = queue[queue_head].kind;
        if (kind == LineKind::Command || kind == LineKind::Quit) break;
        queue_head = (queue_head + 1) % QUEUED_LINES;
        --queue_count;
        room_waiting.notify_one();
        if (kind == LineKind::IsReady) send("readyok");
        if (kind == LineKind::Stop) search_requests.fetch_or(STOP_REQUESTED);
        if (kind == LineKind::PonderHit) search_requests.fetch_or(PONDERHIT_REQUESTED);
    }
}

int end_search() {
    std::lock_guard<std::mutex> hold(queue_lock);
    searching = false;
    open_ended = false;
    return search_requests.exchange(0);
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
    searching = false;
    open_ended = false;
    search_requests = 0;
}
