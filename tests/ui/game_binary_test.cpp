// Whole games of the built programs with piped input, in a temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "binary_runner.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

class StartupBinaryGame : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        for (const char *name : {"corv", "corvsec"}) {
            if (!binary_exists(name)) GTEST_SKIP() << name << " is not built";
        }
    }
    int count(const std::string &text, const std::string &what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1))
            ++n;
        return n;
    }
    ScratchDirectory dir;
};

TEST_F(StartupBinaryGame, AShortGameEndedWithExitWritesTheRecord) {
    // No book, no time per move: each search stops at its first time step. The empty lines
    // play the assumed moves.
    leave_without_book(dir.path);
    BinaryRun run = run_binary("corvsec", {}, "n\n0\n\n\n\nexit\n", dir.path, 120);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_GE(count(run.out, " <<<<\n\n"), 2) << "the program played its moves";
    std::string record = read_file(dir.path / "chess.txt");
    const std::string tags = "[Event \"\"]\n[Site  \"\"]\n[Date \"\"]\n[White \"Corvida v0.68d\"]\n"
                             "[Black \"\"]\n[Result \"\"]\n";
    ASSERT_EQ(record.substr(0, tags.size()), tags);
    // Numbered lines: full moves, then the program's last move, then the move it was
    // thinking about when exit came.
    std::regex lines("(\\d+\\. [a-h][1-8][a-h][1-8] [a-h][1-8][a-h][1-8]\n)*"
                     "\\d+\\. [a-h][1-8][a-h][1-8] \n\\d+\\.  \n");
    EXPECT_TRUE(std::regex_match(record.substr(tags.size()), lines)) << record;
    EXPECT_EQ(record.substr(tags.size(), 3), "1. ");
}

TEST_F(StartupBinaryGame, PlayingBlackItAnswersTheHumansFirstMoveFromTheBook) {
    std::filesystem::copy_file(std::string(CORV_SOURCE_DIR) + "/book.txt", dir.path / "book.txt");
    BinaryRun run = run_binary("corv", {"black"}, "n\n20\ne2e4\nexit\n", dir.path, 120);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Computer is to play BLACK\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.path / "book.b")) << "the book was compiled";
    std::smatch move;
    std::string out = run.out;
    ASSERT_TRUE(std::regex_search(
        out, move, std::regex("\n>>>> My move is ([a-h][1-8][a-h][1-8]|O-O) <<<<\n")))
        << out;
    std::string record = read_file(dir.path / "chess.txt");
    EXPECT_NE(record.find("[Black \"Corvida v0.68d\"]\n"), std::string::npos);
    EXPECT_NE(record.find("\n1. e2e4 " + move[1].str() + "\n2.  \n"), std::string::npos) << record;
}

} // namespace
