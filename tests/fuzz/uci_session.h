// One whole session of the UCI front end on arbitrary bytes, shared by the UCI fuzz target and
// the test that replays its corpus. The first byte chooses how the lines reach the front end;
// the rest are the GUI's lines, cut and cleaned as the input reader does, then queued and
// served in-process on one thread (as tests/uci/uci_fixture.h does). Lines can also arrive
// while a search runs: the milliseconds clock, which the search reads, delivers them.
//
// Every input must end quickly whatever it asks for, so the session bounds what would run
// long: each go gets a node budget, perft a shallow depth, Hash a small table.
//
// The invariants (false when one breaks):
// - the session ends through quit, every go served is answered by one bestmove, and every
//   isready before the quit by one readyok (one behind it may be answered or not);
// - every bestmove is a legal move of the position searched, or 0000, and its ponder move is
//   legal after it;
// - every line written is one line of printable text (tabs allowed);
// - the position held at the end writes to a FEN that reads back to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/fen.h"
#include "core/rules.h"
#include "platform/doubles.h"
#include "platform/program_end.h"
#include "search/tt.h"
#include "tests/support/test_engine.h"
#include "uci/debug_commands.h"
#include "uci/game.h"
#include "uci/input.h"
#include "uci/output.h"
#include "uci/protocol.h"
#include "uci/time_budget.h"
#include "uci/tokens.h"

namespace fuzz {

// Most nodes one go may search.
constexpr long long UCI_FUZZ_NODES = 2000;
// Deepest perft run; deeper ones (within the program's own limit) are cut to it.
constexpr long long UCI_FUZZ_PERFT_DEPTH = 2;
// Depth of every bench run: its fourteen positions at depth 2 take milliseconds.
constexpr long long UCI_FUZZ_BENCH_DEPTH = 2;
// Largest table set with Hash; larger sizes are cut to it.
constexpr long long UCI_FUZZ_HASH_MEGABYTES = TT_DEFAULT_MEGABYTES;
// Lines of an input read; the rest is dropped.
constexpr int UCI_SESSION_MAX_LINES = 256;

// How a session runs, from the first byte: bits 0 to 2 the lines kept queued ahead of the one
// served (1 to 64), bits 3 to 5 how often the clock delivers a line (never, or every 1 to 64
// readings), bit 6 the milliseconds the clock moves per reading (1 or 50), bit 7 the book
// switched off before the first line (compiling it is most of a short session's time).
struct UciSessionOptions {
    int queued_ahead = 1;
    int readings_per_line = 0; // 0: the clock delivers nothing
    long long step_ms = 1;
    bool book_off = false;
};

inline UciSessionOptions uci_session_options(uint8_t selector) {
    static constexpr int AHEAD[8] = {1, 2, 4, 8, 16, 32, 64, 64};
    static constexpr int READINGS[8] = {0, 1, 2, 4, 8, 16, 32, 64};
    static constexpr long long STEP[2] = {1, 50};
    UciSessionOptions o;
    o.queued_ahead = AHEAD[selector & 7];
    o.readings_per_line = READINGS[(selector >> 3) & 7];
    o.step_ms = STEP[(selector >> 6) & 1];
    o.book_off = (selector & 0x80) != 0;
    return o;
}

namespace uci_run {

// One line of the GUI as the input reader hands it over.
struct InputLine {
    std::string text;
    bool cut = false;
};

// The input's lines, as read_input_lines cuts them: control bytes but tabs become spaces,
// carriage returns are dropped, a line keeps at most INPUT_LINE_SIZE - 1 bytes.
inline std::vector<InputLine> input_lines(std::string_view input) {
    std::vector<InputLine> lines(1);
    for (std::size_t i = 0; i < input.size() && lines.size() <= UCI_SESSION_MAX_LINES; ++i) {
        const unsigned char c = static_cast<unsigned char>(input[i]);
        InputLine &line = lines.back();
        if (c == '\n') {
            lines.emplace_back();
        } else if (c == '\r') {
            continue;
        } else if (line.text.size() + 1 >= static_cast<std::size_t>(INPUT_LINE_SIZE)) {
            line.cut = true;
        } else {
            line.text.push_back((c < ' ' && c != '\t') || c == 127 ? ' ' : static_cast<char>(c));
        }
    }
    if (lines.back().text.empty()) lines.pop_back();
    if (lines.size() > UCI_SESSION_MAX_LINES) lines.resize(UCI_SESSION_MAX_LINES);
    return lines;
}

// The number of the last "nodes N" of a go's words; -1 when there is none.
inline long long last_node_limit(std::string_view words_text) {
    Tokens words(words_text);
    long long last = -1;
    for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
        long long v = 0;
        if (word == "nodes" && read_number(words.peek(), v)) last = v < 1 ? 1 : v;
    }
    return last;
}

// The command with the session's bounds: a go searches at most UCI_FUZZ_NODES nodes, a
// perft within the program's limit goes no deeper than UCI_FUZZ_PERFT_DEPTH, a bench runs at
// UCI_FUZZ_BENCH_DEPTH, Hash asks for
// at most UCI_FUZZ_HASH_MEGABYTES. Other commands stay as they are.
inline std::string bounded_command(std::string_view command) {
    Tokens words(command);
    const std::string_view first = words.next();
    std::string out(command);
    long long v = 0;
    if (first == "go") {
        const long long nodes = last_node_limit(words.rest());
        if (nodes >= 1 && nodes <= UCI_FUZZ_NODES) return out;
        const std::string bound = " nodes " + std::to_string(UCI_FUZZ_NODES);
        const std::size_t room = static_cast<std::size_t>(INPUT_LINE_SIZE - 1) - bound.size();
        if (out.size() > room) out.resize(room);
        return out + bound;
    }
    if (first == "bench") return "bench " + std::to_string(UCI_FUZZ_BENCH_DEPTH);
    if (first == "perft") {
        if (read_number(words.peek(), v) && v > UCI_FUZZ_PERFT_DEPTH && v <= DEEPEST_PERFT)
            return "perft " + std::to_string(UCI_FUZZ_PERFT_DEPTH);
        return out;
    }
    if (first == "setoption" && same_word(words.next(), "name")) {
        // The name's words up to "value", as setoption joins them.
        std::string name;
        while (!words.at_end() && !same_word(words.peek(), "value")) {
            if (!name.empty()) name += ' ';
            name += words.next();
        }
        if (same_word(name, "Hash") && same_word(words.next(), "value") &&
            read_number(words.rest(), v) && v > UCI_FUZZ_HASH_MEGABYTES)
            return "setoption name Hash value " + std::to_string(UCI_FUZZ_HASH_MEGABYTES);
    }
    return out;
}

// The front end's lines, checked as they are written.
class CheckedLines : public LineSink {
  public:
    bool write_line(const char *text, std::size_t length) override {
        const std::string_view line(text, length);
        out.append(text, length);
        if (length == 0 || line.back() != '\n') sound = false;
        for (std::size_t i = 0; i + 1 < length; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if ((c < ' ' && c != '\t') || c == 127) sound = false;
        }
        if (line == "readyok\n") ++readyoks;
        if (line.compare(0, 9, "bestmove ") == 0) {
            ++bestmoves;
            if (!bestmove_sound(line.substr(9, length - 10))) sound = false;
        }
        return true;
    }
    std::string out;
    int bestmoves = 0;
    int readyoks = 0;
    bool sound = true;

  private:
    // The move is legal in the position searched (the front end still holds it when the
    // bestmove is written, also a waiting one), or 0000; a ponder move is legal after it.
    static bool bestmove_sound(std::string_view words_text) {
        Tokens words(words_text);
        const std::string_view best = words.next();
        if (best == "0000") return words.at_end();
        ChessMove move;
        if (read_protocol_move(game_position, best, move) != MoveText::Legal) return false;
        if (words.at_end()) return true;
        if (words.next() != "ponder") return false;
        ChessPosition after = game_position;
        play_move(after, move);
        ChessMove reply;
        if (read_protocol_move(after, words.next(), reply) != MoveText::Legal) return false;
        return words.at_end();
    }
};

// The session's lines and where their delivery stands; one session at a time.
struct Delivery {
    std::vector<InputLine> lines;
    std::size_t next = 0;
    bool end_delivered = false; // the end of the input (a quit) was delivered
    bool quit_delivered = false;
    int gos_before_quit = 0;     // go lines delivered before the first quit: each is served
    int isready_before_quit = 0; // isready lines delivered before the first quit
    int isready_lines = 0;       // all isready lines delivered
    int readings_per_line = 0;
    long long step_ms = 1;
    long long now_ms = 0;
    long long readings = 0;
    bool delivering = false; // a line is being delivered: the next one waits for it
};
inline Delivery *delivery = nullptr;

inline bool room_in_queue() { return queued_line_count() < QUEUED_LINES; }

// Delivers the next line, or the end of the input after the last; false when all is given.
inline bool deliver_next() {
    Delivery &d = *delivery;
    if (d.next >= d.lines.size()) {
        if (d.end_delivered) return false;
        d.end_delivered = true;
        d.quit_delivered = true;
        deliver_end_of_input();
        return true;
    }
    const InputLine &line = d.lines[d.next++];
    std::size_t start = 0;
    const LineKind kind = line_kind(line.text, start);
    std::string text = line.text;
    if (kind == LineKind::Command) {
        text =
            line.text.substr(0, start) + bounded_command(std::string_view(line.text).substr(start));
        if (text.size() > static_cast<std::size_t>(INPUT_LINE_SIZE - 1))
            text.resize(INPUT_LINE_SIZE - 1);
        Tokens words(std::string_view(text).substr(start));
        if (!d.quit_delivered && words.next() == "go") ++d.gos_before_quit;
    }
    if (kind == LineKind::IsReady) {
        ++d.isready_lines;
        if (!d.quit_delivered) ++d.isready_before_quit;
    }
    if (kind == LineKind::Quit) d.quit_delivered = true;
    // The input thread hands over one line after the other: a clock read while this one is
    // delivered (its arrival time) delivers nothing.
    d.delivering = true;
    deliver_line(text, line.cut);
    d.delivering = false;
    return true;
}

// The clock of the session: it moves by the session's step on every reading, and every
// readings_per_line-th reading delivers the next line, as the input thread could at any time.
// (The front end never reads the clock under the queue's lock, and a clock read while a line
// is delivered delivers nothing, so a delivery here cannot wait on itself; it never waits
// for room either, being made only when there is room.)
inline long long session_clock() {
    Delivery &d = *delivery;
    ++d.readings;
    if (d.readings_per_line > 0 && d.readings % d.readings_per_line == 0 && !d.delivering &&
        room_in_queue())
        deliver_next();
    return d.now_ms += d.step_ms;
}

// Puts back what a session replaced, also when the program's end unwinds it.
struct SessionGuard {
    LineSink *saved_sink = line_sink;
    long long (*saved_clock)() = milliseconds_now;
    ~SessionGuard() {
        reset_input_state();
        line_sink = saved_sink;
        milliseconds_now = saved_clock;
        output_broken = false;
        if (tt_megabytes() != TT_DEFAULT_MEGABYTES) tt_resize(TT_DEFAULT_MEGABYTES);
        delivery = nullptr;
    }
};

// The FEN of the position reads back to it.
inline bool position_reads_back(const ChessPosition &position) {
    char text[FEN_TEXT_SIZE];
    const int length = write_fen(position, text, sizeof text);
    if (length <= 0 || length >= FEN_TEXT_SIZE) return false;
    ChessPosition again;
    if (read_fen(std::string_view(text, static_cast<std::size_t>(length)), again) != nullptr)
        return false;
    char twice[FEN_TEXT_SIZE];
    return write_fen(again, twice, sizeof twice) == length && std::strcmp(text, twice) == 0;
}

} // namespace uci_run

// What a session ended with.
struct UciSessionEnd {
    bool sound = false; // every invariant held
    std::string out;    // everything written
};

inline UciSessionEnd run_uci_session(Engine &pos, const uint8_t *data, std::size_t size) {
    using namespace uci_run;
    const UciSessionOptions o = uci_session_options(size > 0 ? data[0] : 0);
    Delivery d;
    if (size > 1)
        d.lines = input_lines(std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1));
    d.readings_per_line = o.readings_per_line;
    d.step_ms = o.step_ms;

    UciSessionEnd end;
    PlatformDoubles platform;
    CheckedLines sink;
    {
        SessionGuard guard;
        delivery = &d;
        reset_input_state();
        line_sink = &sink;
        output_broken = false;
        milliseconds_now = session_clock;
        bool ended = false;
        try {
            start_front_end(pos);
            if (o.book_off) {
                deliver_line("setoption name OwnBook value false");
                serve_next_line(pos);
            }
            for (;;) {
                while (queued_line_count() < o.queued_ahead && deliver_next()) {}
                if (queued_line_count() == 0) break;
                if (!serve_next_line(pos)) {
                    ended = true;
                    break;
                }
            }
        } catch (const ProgramEnded &) {
            ended = false; // the front end ends only through quit
        }
        end.sound = ended && sink.sound && sink.bestmoves == d.gos_before_quit &&
                    sink.readyoks >= d.isready_before_quit && sink.readyoks <= d.isready_lines &&
                    position_reads_back(game_position);
    }
    end.out = std::move(sink.out);
    return end;
}

} // namespace fuzz
