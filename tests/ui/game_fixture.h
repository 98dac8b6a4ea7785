// The scripted console's whole games in-process: the fixture that types the human's lines
// while the program thinks on his time, and the set-up dialogue's input for a few pieces.
// The manual clock makes every search end after the same number of clock readings.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "core/board.h"
#include "core/print.h"
#include "platform/doubles.h"
#include "platform/program_end.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/timecontrol.h"
#include "ui/game.h"
#include "ui/poll.h"
#include "ui/program_state.h"
#include "ui/record.h"

#include "core/fen.h"
#include "tests/support/pgn_reader.h"
#include "tests/support/test_engine.h"
#include "ui/referee.h"

namespace {

// A console that shows a key only while typed input remains, so that the program thinks on
// the human's time until the test types his line. At the end of the script the end of
// input is shown as well, which ends the game.
class TypistConsole : public ScriptedConsole {
  public:
    using ScriptedConsole::ScriptedConsole;
    bool key_waiting() override { return unread() > 0 || script_done; }
    bool script_done = false;
};

// What the human does while the program thinks on his time: the text to type, made from the
// move the program assumes (empty when it assumes none).
using Reply = std::function<std::string(const std::string &assumed)>;

Reply types(std::string text) {
    return [text](const std::string &) { return text; };
}
Reply types_assumed(std::string suffix = "") {
    return [suffix](const std::string &assumed) { return assumed + suffix + "\n"; };
}

class StartupGame : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        doubles.clock_double.step_per_reading = 1;
    }
    void TearDown() override {
        pos.front_end = &no_front_end;
        current = nullptr;
        console = saved_console;
    }

    // Runs the program with the arguments and the start-up input; replies are given, one
    // per stretch of thinking on the human's time, once its iteration reply_iteration (the
    // first unless a test says otherwise) is complete.
    // Returns the status the program ended with (-1 when the game loop returned).
    int play(std::vector<std::string> arguments, const std::string &start_input,
             std::vector<Reply> script_replies, TimeControl control = TimeControl::SecondsPerMove) {
        typist = std::make_unique<TypistConsole>(start_input);
        typist->interactive = false;
        console = typist.get();
        replies.assign(script_replies.begin(), script_replies.end());
        current = this;
        observed.engine = &pos;
        observed.game = this;
        pos.front_end = &observed;
        arguments.insert(arguments.begin(), "corvsec");
        std::vector<char *> argv;
        for (std::string &a : arguments) argv.push_back(a.data());
        int status = -1;
        try {
            run_program(pos, static_cast<int>(argv.size()), argv.data(), control);
        } catch (const ProgramEnded &ended) { status = ended.status; }
        expect_pgn_replays();
        return status;
    }

    // Every chess.pgn that a refereed game writes is read by a real PGN reader without an
    // error and replays to the referee's position.
    void expect_pgn_replays() {
        const std::filesystem::path pgn = dir.path / "chess.pgn";
        if (!std::filesystem::exists(pgn)) {
            EXPECT_FALSE(referee_holds_game) << "a refereed game writes chess.pgn";
            return;
        }
        EXPECT_TRUE(referee_matches_board(pos) || pos.quiet == 1)
            << "the engine's board is the referee's, but for an assumed move";
        if (pgn_test::pgn_extract_path().empty()) return; // installed by run-tests
        const pgn_test::PgnReading reading = pgn_test::read_with_pgn_extract(pgn);
        EXPECT_EQ(reading.errors, "") << read_file(pgn);
        EXPECT_EQ(reading.game_count, 1) << read_file(pgn);
        char fen[FEN_TEXT_SIZE];
        write_fen(referee_position, fen, sizeof fen);
        EXPECT_EQ(reading.final_fen, fen) << read_file(pgn);
        EXPECT_EQ(referee_refused_program_moves, 0);
    }
    std::string pgn() const { return read_file(dir.path / "chess.pgn"); }

    void on_iteration() {
        if (pos.quiet == 0 && own_iteration) own_iteration();
        // A reply that never came to be read: end the input rather than think forever.
        if (pos.quiet == 1 && pos.DMAX > reply_iteration + 18) typist->script_done = true;
        // One reply per stretch of thinking, after its iteration reply_iteration.
        if (pos.quiet != 1 || pos.DMAX != reply_iteration) return;
        if (before_reply) before_reply();
        if (replies.empty()) {
            typist->script_done = true;
            return;
        }
        Reply reply = replies.front();
        replies.pop_front();
        assumed_at_reply.push_back(last_assumed());
        typist->type(reply(assumed_at_reply.back()));
    }

    // The move named by the last "Assumed %s" line, empty when none was assumed since the
    // last prompt.
    std::string last_assumed() const {
        const std::string &out = typist->out;
        std::size_t prompt = out.rfind("(or just enter to play ");
        std::size_t at = out.rfind("Assumed ");
        if (at == std::string::npos || prompt == std::string::npos || at > prompt) return "";
        std::size_t end = out.find('\n', at);
        return out.substr(at + 8, end - at - 8);
    }

    std::string output() const { return typist->out; }
    int count(const std::string &text) const {
        int n = 0;
        for (std::size_t at = output().find(text); at != std::string::npos;
             at = output().find(text, at + 1))
            ++n;
        return n;
    }
    // Square of the real board ("g1") in the last board picture printed: "." when empty.
    char last_picture_square(const std::string &square) const {
        // The first announcement of a move follows an empty line; the picture follows it.
        std::size_t at = output().rfind("\n\n>>>> My move is ");
        if (at == std::string::npos) return '?';
        at = output().find('\n', at + 2) + 1; // the picture's first (frame) line
        int file = square[0] - 'a', rank = square[1] - '1';
        if (pos.computer_colour == 2) file = 7 - file, rank = 7 - rank;
        std::size_t line = at + static_cast<std::size_t>(8 - rank) * 21;
        return output()[line + 2 + 2 * file];
    }
    // Program moves announced: the second announcement of each move closes with a blank line.
    int moves_shown() const { return count(" <<<<\n\n"); }
    std::string record() const { return read_file(dir.path / "chess.txt"); }

    ScratchDirectory dir;
    PlatformDoubles doubles;
    Console *saved_console = console;
    std::unique_ptr<TypistConsole> typist;
    std::deque<Reply> replies;
    std::vector<std::string> assumed_at_reply; // the assumed move when each reply was typed
    std::function<void()> before_reply;
    std::function<void()> own_iteration; // after each iteration of the program's own search
    int reply_iteration =
        2; // the iteration of each stretch on the human's time after which he types
    static StartupGame *current;
    // The console's front end, with the fixture's look at every iteration.
    struct ObservedConsole final : ConsoleFrontEnd {
        StartupGame *game = nullptr;
        void iteration_done() override { game->on_iteration(); }
    };
    ObservedConsole observed;
};

StartupGame *StartupGame::current = nullptr;

const std::string TAGS_WHITE =
    "[Event \"\"]\n[Site  \"\"]\n[Date \"\"]\n[White \"Corvida v0.68d\"]\n[Black \"\"]\n"
    "[Result \"\"]\n";
const std::string TAGS_BLACK =
    "[Event \"\"]\n[Site  \"\"]\n[Date \"\"]\n[White \"\"]\n[Black \"Corvida v0.68d\"]\n"
    "[Result \"\"]\n";

// The set-up dialogue's input for a position of a few pieces (real squares), then the
// move number and the seconds per move.
std::string set_up(const std::vector<std::pair<std::string, std::string>> &pieces, int number,
                   int seconds = 1) {
    std::string input = "y\n";
    for (int i = 0; i < 64; ++i) {
        std::string square = {static_cast<char>('a' + i % 8), static_cast<char>('1' + i / 8)};
        std::string answer;
        for (auto &[where, what] : pieces)
            if (where == square) answer = what;
        input += answer + "\n";
    }
    return input + "n\n" + std::to_string(number) + "\n" + std::to_string(seconds) + "\n";
}

} // namespace
