// The option table and setoption.
#include "uci/options.h"

#include <cstdio>
#include <cstring>

#include "search/tt.h"
#include "uci/output.h"
#include "uci/strength.h"
#include "uci/threads.h"

// Keeps the current value of the options as plain globals and changes them from the words of a
// setoption. set_option splits the words into a name and a value, finds the option by its name and
// passes the value to a setter or to another module. The numeric setters share one pattern: an
// unreadable number leaves the old value, a readable one is brought into range, and an info string
// follows when the result differs from what was asked. The table size and the thread count are
// stored as the resizing calls return them, so these globals can differ from the request.
int hash_megabytes = TT_DEFAULT_MEGABYTES;
bool own_book = true;
bool ponder_enabled = false;
char book_file[BOOK_PATH_SIZE] = "book.txt";
int book_file_generation = 0;
int multi_pv = 1;
bool analyse_mode = false;
int move_overhead_ms = DEFAULT_MOVE_OVERHEAD_MS;
int search_threads = DEFAULT_SEARCH_THREADS;

namespace {

// Longest option name read; longer ones are no option's.
constexpr int NAME_SIZE = 64;
constexpr int NAME_SHOWN = 32; // of an unknown name, repeated in the info string

// A check option's value: true, false, or neither.
bool read_check(std::string_view value, bool &flag) {
    // Refuses before flag is written, so a bad value leaves the option as it was.
    if (!same_word(value, "true") && !same_word(value, "false")) return false;
    flag = same_word(value, "true");
    return true;
}

void set_hash(std::string_view value) {
    long long asked = 0;
    if (!read_number(value, asked)) {
        send("info string Hash needs a whole number of megabytes: it stays %d", hash_megabytes);
        return;
    }
    // Limited while still a long long, so a huge number cannot be mangled by the narrowing to int.
    const int wanted = asked < TT_MIN_MEGABYTES   ? TT_MIN_MEGABYTES
                       : asked > TT_MAX_MEGABYTES ? TT_MAX_MEGABYTES
                                                  : static_cast<int>(asked);
    hash_megabytes = tt_resize(wanted);
    // The largest doubling of the minimum that is not above wanted: with a minimum of 1, a request
    // for 100 gives 64. It is the size expected back from tt_resize.
    int power = TT_MIN_MEGABYTES;
    while (power * 2 <= wanted) power *= 2;
    // This test comes first because a size left by a failed resize usually differs from asked too,
    // and would be reported as mere rounding.
    if (hash_megabytes != power)
        send("info string no memory for a table of %d MB: it stays %d MB", power, hash_megabytes);
    else if (hash_megabytes != asked)
        send("info string Hash is a power of two from %d to %d: the table has %d MB",
             TT_MIN_MEGABYTES, TT_MAX_MEGABYTES, hash_megabytes);
}

void set_move_overhead(std::string_view value) {
    long long asked = 0;
    if (!read_number(value, asked)) {
        send("info string Move Overhead needs a whole number of milliseconds: it stays %d",
             move_overhead_ms);
        return;
    }
    move_overhead_ms = static_cast<int>(asked < 0                       ? 0
                                        : asked > MOST_MOVE_OVERHEAD_MS ? MOST_MOVE_OVERHEAD_MS
                                                                        : asked);
    // Compares with the number as asked: 7000 is stored as 5000 and reported, 5000 passes
    // silently.
    if (move_overhead_ms != asked)
        send("info string Move Overhead is from 0 to %d ms: it is %d", MOST_MOVE_OVERHEAD_MS,
             move_overhead_ms);
}

void set_book_file(std::string_view value) {
    if (value == "<empty>") value = "";
    // A path of exactly BOOK_PATH_SIZE characters is refused too, as the terminator needs the last
    // byte.
    if (value.size() >= BOOK_PATH_SIZE) {
        send("info string BookFile is longer than %d characters: it stays as it was",
             BOOK_PATH_SIZE - 1);
        return;
    }
    // A setoption without a value gives an empty view, which may have no buffer at all.
    if (!value.empty()) std::memcpy(book_file, value.data(), value.size());
    // Also cuts off what is left of a longer earlier path; for an empty value it is the only byte
    // written.
    book_file[value.size()] = '\0';
    // Raised even when the same path is given again, so setting the option anew counts as a
    // change.
    ++book_file_generation;
}

void set_multi_pv(std::string_view value) {
    long long asked = 0;
    if (!read_number(value, asked)) {
        send("info string MultiPV needs a whole number of lines: it stays %d", multi_pv);
        return;
    }
    multi_pv = asked < 1 ? 1 : asked > MAX_MULTI_PV ? MAX_MULTI_PV : static_cast<int>(asked);
    if (multi_pv != asked)
        send("info string MultiPV is from 1 to %d: it is %d", MAX_MULTI_PV, multi_pv);
}

void set_threads(std::string_view value) {
    long long asked = 0;
    if (!read_number(value, asked)) {
        send("info string Threads needs a whole number of threads: it stays %d", search_threads);
        return;
    }
    const int wanted = asked < 1                     ? 1
                       : asked > MOST_SEARCH_THREADS ? MOST_SEARCH_THREADS
                                                     : static_cast<int>(asked);
    // Holds the count the search really has, which the first message below compares with wanted
    // and the second with asked.
    search_threads = set_search_threads(wanted);
    if (search_threads != wanted)
        send("info string no memory for %d threads: the search has %d", wanted, search_threads);
    else if (search_threads != asked)
        send("info string Threads is from 1 to %d: it is %d", MOST_SEARCH_THREADS, search_threads);
}

} // namespace

// The defaults of Ponder, OwnBook, MultiPV and UCI_AnalyseMode are written out in the text here,
// so they must be kept in step with the initial values above and with reset_option_state.
void send_option_lines() {
    send("option name Hash type spin default %d min %d max %d", TT_DEFAULT_MEGABYTES,
         TT_MIN_MEGABYTES, TT_MAX_MEGABYTES);
    send("option name Clear Hash type button");
    send("option name Ponder type check default false");
    send("option name OwnBook type check default true");
    send("option name BookFile type string default %s", DEFAULT_BOOK_FILE);
    send("option name MultiPV type spin default 1 min 1 max %d", MAX_MULTI_PV);
    send("option name UCI_AnalyseMode type check default false");
    send("option name Move Overhead type spin default %d min 0 max %d", DEFAULT_MOVE_OVERHEAD_MS,
         MOST_MOVE_OVERHEAD_MS);
    send("option name Threads type spin default %d min 1 max %d", DEFAULT_SEARCH_THREADS,
         MOST_SEARCH_THREADS);
    send_strength_option_lines();
}

bool set_option(Tokens &words) {
    // 1. The name: the words between "name" and "value".
    if (!same_word(words.next(), "name")) {
        send("info string setoption needs: name <option> [value <value>]");
        return false;
    }
    char name[NAME_SIZE];
    std::size_t length = 0;
    bool too_long = false;
    while (!words.at_end() && !same_word(words.peek(), "value")) {
        const std::string_view word = words.next();
        // The extra one leaves room for the joining blank, and the >= for the terminator: at
        // length 60 a word of 2 makes 63 and fits, with the terminator in the last byte, while a
        // word of 3 is too long.
        if (length + word.size() + 1 >= sizeof name) too_long = true;
        // The remaining words are still consumed, so that the loop stops at "value", and none of
        // them is appended after a gap.
        if (too_long) continue;
        if (length > 0) name[length++] = ' ';
        std::memcpy(name + length, word.data(), word.size());
        length += word.size();
    }
    name[length] = '\0';
    const std::string_view option(name, length);
    // 2. The value: everything after "value", blanks inside kept (a path may hold them).
    const bool has_value = same_word(words.next(), "value");
    // Without "value" the view is empty, and each setter decides what that means.
    const std::string_view value = has_value ? words.rest() : std::string_view();
    // 3. The option.
    if (!too_long && same_word(option, "Hash")) {
        set_hash(value);
    } else if (!too_long && same_word(option, "Clear Hash")) {
        tt_clear();
    } else if (!too_long && (same_word(option, "OwnBook") || same_word(option, "Ponder"))) {
        const bool book = same_word(option, "OwnBook");
        // Both options share one parse; only the flag written and the result differ.
        bool &flag = book ? own_book : ponder_enabled;
        if (!read_check(value, flag)) {
            send("info string %s needs the value true or false", name);
            return false;
        }
        // True for OwnBook whether it was switched on or off; Ponder does not concern the book.
        return book;
    } else if (!too_long && same_word(option, "BookFile")) {
        set_book_file(value);
        return true;
    } else if (!too_long && same_word(option, "MultiPV")) {
        set_multi_pv(value);
    } else if (!too_long && same_word(option, "UCI_AnalyseMode")) {
        if (!read_check(value, analyse_mode))
            send("info string %s needs the value true or false", name);
    } else if (!too_long && same_word(option, "Move Overhead")) {
        set_move_overhead(value);
    } else if (!too_long && same_word(option, "Threads")) {
        // Asked last, because the call itself sets the option when the name is one of its own; a
        // name that was cut never reaches it.
        set_threads(value);
    } else if (too_long || !set_strength_option(option, value)) {
        send("info string no option named %.*s", NAME_SHOWN, name);
    }
    return false;
}

void reset_option_state() {
    hash_megabytes = TT_DEFAULT_MEGABYTES;
    own_book = true;
    ponder_enabled = false;
    move_overhead_ms = DEFAULT_MOVE_OVERHEAD_MS;
    std::snprintf(book_file, sizeof book_file, "%s", DEFAULT_BOOK_FILE);
    // Counted up rather than set back to 0, so that a generation remembered from before the reset
    // does not match.
    ++book_file_generation;
    multi_pv = 1;
    analyse_mode = false;
    // Goes through the same call as the option, so that the threads themselves change along with
    // the number.
    search_threads = set_search_threads(DEFAULT_SEARCH_THREADS);
    reset_strength_state();
}
