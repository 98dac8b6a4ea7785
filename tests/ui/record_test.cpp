// The game record: storing move texts and writing "chess.txt".
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/board.h"
#include "core/print.h"
#include "platform/doubles.h"
#include "platform/program_end.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_engine.h"
#include "ui/game_end.h"
#include "ui/program_state.h"
#include "ui/record.h"
#include "ui/referee.h"

namespace {

const std::string TAGS_PROGRAM_WHITE = "[Event \"\"]\n[Site  \"\"]\n[Date \"\"]\n"
                                       "[White \"Corvida v0.68d\"]\n[Black \"\"]\n[Result \"\"]\n";

std::string expected_file(const char *name) {
    std::ifstream in(std::string(CORV_SOURCE_DIR) + "/tests/ui/expected/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecordTest : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }

    // Ends the game, which writes the record; returns the status the program ended with
    // (-1: it did not end).
    int write() {
        try {
            end_game_and_save(pos);
        } catch (const ProgramEnded &ended) { return ended.status; }
        return -1;
    }
    PlatformDoubles platform;
    ScratchDirectory scratch;
};

TEST_F(RecordTest, StoresStayInsideTheArrays) {
    const struct {
        bool human;
        int n;
        const char *text;
        const char *stored; // nullptr: ignored
    } cases[] = {
        {false, 1, "e2e4", "e2e4"},         {false, 512, "O-O-O", "O-O-O"},
        {false, 513, "a1a2", nullptr},      {false, -1, "a1a2", nullptr},
        {true, 513, "h7h8", "h7h8"},        {true, 514, "h7h8", nullptr},
        {true, 0, "abcdefghij", "abcdefg"}, {true, 2, nullptr, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        if (c.human)
            store_human_move_text(c.n, c.text);
        else
            store_computer_move_text(c.n, c.text);
        if (c.stored == nullptr) continue;
        EXPECT_STREQ(c.human ? human_move_text[c.n] : computer_move_text[c.n], c.stored);
    }
    // A later, shorter text replaces the whole entry.
    store_computer_move_text(512, "?");
    EXPECT_STREQ(computer_move_text[512], "?");
}

// Exit typed while the program thinks on the human's time after its third move.
TEST_F(RecordTest, GameWithTheProgramAsWhite) {
    const char *program[] = {"", "e2e4", "g1f3", "f1c4"};
    const char *human[] = {"", "e7e5", "b8c6"};
    for (int i = 1; i <= 3; ++i) store_computer_move_text(i, program[i]);
    for (int i = 1; i <= 2; ++i) store_human_move_text(i, human[i]);
    pos.computer_colour = 1;
    pos.move_number = 4;
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(scratch.read("chess.txt"), expected_file("record_program_white.txt"));
    EXPECT_EQ(platform.console_double.out, "Writing moves to file \"chess.txt\"\n");
}

// The human moved first; exit is typed while move_number counts the program's third move.
TEST_F(RecordTest, GameWithTheProgramAsBlack) {
    const char *program[] = {"", "d7d5", "O-O"};
    const char *human[] = {"", "d2d4", "c2c4", "b1c3"};
    for (int i = 1; i <= 2; ++i) store_computer_move_text(i, program[i]);
    for (int i = 1; i <= 3; ++i) store_human_move_text(i, human[i]);
    pos.computer_colour = 2;
    pos.move_number = 3;
    pos.quiet = 1; // the announcement is a diagnostic line
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(scratch.read("chess.txt"), expected_file("record_program_black.txt"));
    EXPECT_EQ(platform.console_double.out, "");
}

TEST_F(RecordTest, MoveNumberBoundsTheLines) {
    for (int n = 1; n <= 512; ++n) store_computer_move_text(n, "a2a3");
    const struct {
        int move_number;
        int lines; // numbered lines written
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {512, 512}, {513, 512}, {100000, 512}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.move_number);
        pos.move_number = c.move_number;
        EXPECT_EQ(write(), 0);
        std::string text = scratch.read("chess.txt");
        ASSERT_EQ(text.substr(0, TAGS_PROGRAM_WHITE.size()), TAGS_PROGRAM_WHITE);
        std::string moves = text.substr(TAGS_PROGRAM_WHITE.size());
        int lines = 0;
        for (char ch : moves) lines += ch == '\n';
        EXPECT_EQ(lines, c.lines);
        if (c.lines == 0) continue;
        std::size_t last_line = moves.rfind('\n', moves.size() - 2) + 1; // npos + 1 is 0
        EXPECT_EQ(moves.substr(last_line), std::to_string(c.lines) + ". a2a3 \n");
    }
}

TEST_F(RecordTest, UnopenableFileIsReportedOnStandardError) {
    ASSERT_EQ(mkdir("chess.txt", 0700), 0); // a directory cannot be opened for writing
    pos.move_number = 3;
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(platform.console_double.err, "Couldn't open file \"chess.txt\" for writing!\n");
    EXPECT_EQ(platform.console_double.out, "Writing moves to file \"chess.txt\"\n");
}

TEST_F(RecordTest, ExistingFileIsReplaced) {
    {
        std::ofstream old("chess.txt");
        old << "an older game that was much longer than this one\n";
    }
    pos.move_number = 0;
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(scratch.read("chess.txt"), TAGS_PROGRAM_WHITE);
}

// A chess.pgn that cannot be written is reported, and an older one never left to be taken
// for this game's: a game begun outside the rules, one ended before its position was
// settled (silently).
TEST_F(RecordTest, AnUnwrittenPgnIsReportedAndAnOlderOneRemoved) {
    const struct {
        const char *what;
        bool started;
        const char *message; // after the record's line on standard error
    } cases[] = {
        {"begun outside the rules", true,
         "Couldn't write file \"chess.pgn\": the game did not begin from a legal position\n"},
        {"ended at the start-up questions", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform.console_double.err.clear();
        scratch.write("chess.pgn", "[Event \"an older game\"]\n\n1. e4 *\n");
        referee_holds_game = 0;
        referee_started = c.started;
        EXPECT_EQ(write(), 0);
        EXPECT_EQ(platform.console_double.err, c.message);
        EXPECT_FALSE(std::filesystem::exists(scratch.path / "chess.pgn"));
        EXPECT_EQ(scratch.read("chess.txt"), TAGS_PROGRAM_WHITE);
    }
}

} // namespace
