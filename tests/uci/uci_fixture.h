// In-process sessions of the UCI front end: lines are delivered to its queue as the input
// thread would deliver them, the main loop serves them, and the output is kept. Nothing runs
// on a second thread, so every line is already there when a search starts: what a search
// sees of the lines behind its go is fixed, and so is the run. The milliseconds clock is a
// counter that moves by a fixed step on every reading.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/rules.h"
#include "platform/doubles.h"
#include "search/tt.h"
#include "tests/support/test_engine.h"
#include "uci/game.h"
#include "uci/input.h"
#include "uci/output.h"
#include "uci/protocol.h"
#include "uci/time_budget.h"
#include "ui/program_state.h"

namespace uci_test {

// Lines written by the front end, kept in memory.
class KeptLines : public LineSink {
  public:
    bool write_line(const char *text, std::size_t length) override {
        std::lock_guard<std::mutex> hold(lock);
        kept.append(text, length);
        return true;
    }
    std::string take() {
        std::lock_guard<std::mutex> hold(lock);
        std::string all;
        all.swap(kept);
        return all;
    }

  private:
    std::mutex lock;
    std::string kept;
};

// The counter clock: every reading moves it by clock_step milliseconds.
inline long long clock_now = 0;
inline long long clock_step = 1;
inline long long counter_clock() { return clock_now += clock_step; }

// The lines of a text.
inline std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines that start with the prefix.
inline std::vector<std::string> lines_starting(const std::string &text, const std::string &prefix) {
    std::vector<std::string> found;
    for (const std::string &line : lines_of(text))
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
}

// The word after "bestmove" in the text's last bestmove line; "" when there is none.
inline std::string last_bestmove(const std::string &text) {
    const std::vector<std::string> found = lines_starting(text, "bestmove ");
    if (found.empty()) return "";
    std::istringstream words(found.back());
    std::string word, move;
    words >> word >> move;
    return move;
}

class UciSession : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        reset_input_state();
        saved_sink = line_sink;
        line_sink = &kept;
        output_broken = false;
        clock_now = 0;
        clock_step = 1;
        milliseconds_now = counter_clock;
        start_front_end(pos);
        // The tests choose their moves by search unless they ask for the book.
        run({"setoption name OwnBook value false"});
    }
    void TearDown() override {
        line_sink = saved_sink;
        milliseconds_now = steady_milliseconds;
        reset_input_state();
        tt_resize(TT_DEFAULT_MEGABYTES);
        reset_program_state(pos);
    }

    // Delivers the lines, then serves the queue until it is empty or the program ends;
    // returns what was written meanwhile.
    std::string run(std::initializer_list<std::string> lines) {
        for (const std::string &line : lines) deliver_line(line);
        return serve();
    }
    std::string serve() {
        while (queued_line_count() > 0)
            if (!serve_next_line(pos)) {
                ended = true;
                break;
            }
        return kept.take();
    }
    // The FEN of the position the front end holds.
    static std::string game_fen() {
        char text[FEN_TEXT_SIZE];
        write_fen(game_position, text, sizeof text);
        return text;
    }

    PlatformDoubles platform;
    KeptLines kept;
    LineSink *saved_sink = nullptr;
    bool ended = false; // serve_next_line said the program ends
};

} // namespace uci_test
