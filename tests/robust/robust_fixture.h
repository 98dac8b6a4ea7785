// Shared set-up of the robustness tests: a fresh working directory, the platform doubles,
// and the whole program driven in-process through its scripted console.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/doubles.h"
#include "platform/program_end.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_engine.h"
#include "ui/game.h"
#include "ui/program_state.h"

namespace robust_test {

// What one in-process run of the program ended with.
struct ProgramRun {
    bool ended = false; // ended through end_program (exit, quit, end of input, signal path)
    int status = -1;    // its status
};

class RobustFixture : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }

    // Runs the program's start-up and game loop on the input, with the manual clock moving
    // step ticks on every reading so that each search ends after a few readings.
    ProgramRun run(const std::string &input, TimeControl control = TimeControl::SecondsPerMove,
                   const char *argument = nullptr, int step = 91) {
        install_doubles(input);
        doubles->clock_double.step_per_reading = step;
        char name[] = "corvsec";
        char word[64] = {};
        if (argument) std::snprintf(word, sizeof word, "%s", argument);
        char *argv[] = {name, argument ? word : nullptr, nullptr};
        ProgramRun result;
        try {
            run_program(pos, argument ? 2 : 1, argv, control);
        } catch (const ProgramEnded &end) {
            result.ended = true;
            result.status = end.status;
        }
        return result;
    }

    // Runs only the start-up (tables, book, set-up and time-control dialogues).
    ProgramRun start(const std::string &input, const char *argument = nullptr) {
        install_doubles(input);
        char name[] = "corvsec";
        char word[64] = {};
        if (argument) std::snprintf(word, sizeof word, "%s", argument);
        char *argv[] = {name, argument ? word : nullptr, nullptr};
        ProgramRun result;
        try {
            start_up(pos, argument ? 2 : 1, argv, TimeControl::SecondsPerMove);
            result.status = 0;
        } catch (const ProgramEnded &end) {
            result.ended = true;
            result.status = end.status;
        }
        return result;
    }

    // The old doubles go first: their destructor puts back the console they replaced.
    void install_doubles(const std::string &input) {
        doubles.reset();
        doubles = std::make_unique<PlatformDoubles>(input);
    }

    static bool is_directory(const std::string &name) {
        return std::filesystem::is_directory(name);
    }
    std::string out() const { return doubles->console_double.out; }
    std::string err() const { return doubles->console_double.err; }

    ScratchDirectory scratch;
    std::unique_ptr<PlatformDoubles> doubles;
};

} // namespace robust_test
