// The built programs ended from outside: a signal at a prompt, during the program's own
// search and while it thinks on the human's time, a reader of its output that goes away,
// and files that outgrow the size limit (a full disk). Every way ends the game as exit
// does: the record written, status 0.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/case_name.h"
#include "tests/support/test_engine.h"
#include "tests/ui/binary_runner.h"
#include "ui/program_state.h"

namespace {

const std::string TAGS = "[Event \"\"]\n[Site  \"\"]\n[Date \"\"]\n[White \"Corvida v0.68d\"]\n"
                         "[Black \"\"]\n[Result \"\"]\n";
const std::string WRITING = "Writing moves to file \"chess.txt\"\n";

bool ends_with(const std::string &text, const std::string &end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class GameEndBinary : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        if (!binary_exists("corvsec")) GTEST_SKIP() << "corvsec is not built";
    }
    std::string record() const { return read_file(dir.path / "chess.txt"); }
    ScratchDirectory dir;
};

struct StopSignal {
    const char *name;
    int number;
};

void PrintTo(const StopSignal &s, std::ostream *os) { *os << s.name; }

class GameEndSignal : public GameEndBinary, public ::testing::WithParamInterface<StopSignal> {};

// The program waits in a blocking read of a pipe that stays open.
TEST_P(GameEndSignal, AtAPromptWritesTheRecord) {
    LiveProgram program("corvsec", {}, dir.path);
    ASSERT_TRUE(program.started());
    program.type("n\n");
    ASSERT_TRUE(program.wait_for("Enter number of seconds/ move\n")) << program.out;
    program.send(GetParam().number);
    EXPECT_EQ(program.wait_for_end(), 0);
    EXPECT_TRUE(ends_with(program.out, "seconds/ move\n" + WRITING)) << program.out;
    EXPECT_EQ(program.err, "");
    EXPECT_EQ(record(), TAGS);
}

// A minute per move: the search is stopped, its move not played, and the record written
// at once, with the line of the move the program was searching.
TEST_P(GameEndSignal, DuringTheProgramsSearchStopsItAndWritesTheRecord) {
    leave_without_book(dir.path); // the first move is searched
    LiveProgram program("corvsec", {}, dir.path);
    program.type("n\n60\n");
    ASSERT_TRUE(program.wait_for("Best move after search to depth")) << program.out;
    program.send(GetParam().number);
    EXPECT_EQ(program.wait_for_end(10), 0);
    EXPECT_TRUE(ends_with(program.out, WRITING)) << program.out;
    EXPECT_EQ(program.out.find(">>>> My move is"), std::string::npos);
    EXPECT_EQ(record(), TAGS + "1.  \n");
}

// The end of input during the program's own search (the tournament build thinks about two
// and a half minutes): seen at the search's next look at the keyboard, it ends the game at
// once, with the record of a stop at that moment.
TEST_F(GameEndBinary, TheEndOfInputDuringTheProgramsSearchEndsTheGameAtOnce) {
    if (!binary_exists("corv")) GTEST_SKIP() << "corv is not built";
    leave_without_book(dir.path); // the first move is searched
    LiveProgram program("corv", {}, dir.path);
    program.type("n\n20\n");
    ASSERT_TRUE(program.wait_for("Best move after search to depth")) << program.out;
    program.close_input();
    EXPECT_EQ(program.wait_for_end(10), 0) << "it went on thinking";
    EXPECT_TRUE(ends_with(program.out, WRITING)) << program.out;
    EXPECT_EQ(program.out.find(">>>> My move is"), std::string::npos);
    EXPECT_EQ(program.err, "");
    EXPECT_EQ(record(), TAGS + "1.  \n");
    EXPECT_NE(read_file(dir.path / "chess.pgn").find("\n*\n"), std::string::npos);
}

// As exit typed at that prompt: the program's move, and the line of its next move.
TEST_P(GameEndSignal, WhileItThinksOnTheHumansTimeWritesWhatExitWould) {
    LiveProgram program("corvsec", {}, dir.path);
    program.type("n\n1\n");
    ASSERT_TRUE(program.wait_for("(or just enter to play ")) << program.out;
    program.send(GetParam().number);
    EXPECT_EQ(program.wait_for_end(10), 0);
    const std::string text = record();
    ASSERT_EQ(text.substr(0, TAGS.size()), TAGS);
    EXPECT_TRUE(std::regex_match(text.substr(TAGS.size()),
                                 std::regex("1\\. [a-h][1-8][a-h][1-8] \n2\\.  \n")))
        << text;
}

INSTANTIATE_TEST_SUITE_P(GameEndSignals, GameEndSignal,
                         ::testing::Values(StopSignal{"SIGINT", SIGINT},
                                           StopSignal{"SIGTERM", SIGTERM},
                                           StopSignal{"SIGHUP", SIGHUP},
                                           StopSignal{"SIGQUIT", SIGQUIT},
                                           StopSignal{"SIGPIPE", SIGPIPE}),
                         test_support::CaseName());

// Started by nohup: the hang-up that the program was told to ignore stays ignored, and the
// game goes on.
TEST_F(GameEndBinary, AStopSignalIgnoredAtTheStartStaysIgnored) {
    LiveProgram program("corvsec", {}, dir.path, -1, SIGHUP);
    program.type("n\n");
    ASSERT_TRUE(program.wait_for("Enter number of seconds/ move\n")) << program.out;
    program.send(SIGHUP);
    program.type("0\n");
    ASSERT_TRUE(program.wait_for("(or just enter to play ")) << program.out;
    program.type("exit\n");
    EXPECT_EQ(program.wait_for_end(), 0);
    EXPECT_NE(record().find("\n1. "), std::string::npos) << record();
}

// "| head -3": the reader takes three lines and goes. The program's next write finds no
// reader, and the game ends there, with the record, instead of the program being killed.
TEST_F(GameEndBinary, AReaderThatGoesAwayEndsTheGameAsExitDoes) {
    LiveProgram program("corvsec", {}, dir.path);
    program.read_lines_and_close(3);
    EXPECT_EQ(program.out, "\n\n\n");
    program.type("n\n1\n"); // the input goes on; the output is gone
    EXPECT_EQ(program.wait_for_end(10), 0);
    EXPECT_EQ(record(), TAGS);
    EXPECT_EQ(program.err, "");
}

// The same through a shell pipeline with head itself; the program's status is kept in a
// file, since the pipeline's is head's.
TEST_F(GameEndBinary, PipedIntoHeadTheProgramEndsWithStatusZeroAndTheRecord) {
    std::string pipeline = "{ '";
    pipeline += binary_path("corvsec");
    pipeline += "'; echo $? > status; } | head -3";
    LiveProgram shell("/bin/sh", {"-c", pipeline}, dir.path);
    ASSERT_TRUE(shell.started());
    ASSERT_TRUE(shell.wait_for("\n\n\n"));
    shell.type("n\n1\n");
    EXPECT_EQ(shell.wait_for_end(20), 0);
    EXPECT_EQ(shell.out, "\n\n\n");
    EXPECT_EQ(read_file(dir.path / "status"), "0\n");
    EXPECT_EQ(record(), TAGS);
}

// The record cannot be written whole: the message on standard error, status 0.
TEST_F(GameEndBinary, ARecordThatCannotBeWrittenWholeIsReported) {
    leave_without_book(dir.path); // only the files of the game are written
    for (long limit : {0L, 40L}) {
        SCOPED_TRACE(limit);
        std::filesystem::remove(dir.path / "chess.txt");
        std::filesystem::remove(dir.path / "chess.pgn");
        LiveProgram program("corvsec", {}, dir.path, limit);
        program.type("n\n");
        program.close_input();
        EXPECT_EQ(program.wait_for_end(), 0);
        EXPECT_EQ(program.err, "Couldn't write file \"chess.txt\": File too large\n"
                               "Couldn't write file \"chess.pgn\": File too large\n");
        for (const char *name : {"chess.txt", "chess.pgn"})
            EXPECT_EQ(std::filesystem::file_size(dir.path / name), static_cast<unsigned>(limit))
                << name;
    }
}

// A compiled book cut short by the size limit is removed, so that the next run compiles
// it again, whole, and plays from it.
TEST_F(GameEndBinary, ACompiledBookNotWrittenWholeIsRemovedAndCompiledAgain) {
    std::filesystem::copy_file(std::string(CORV_SOURCE_DIR) + "/book.txt", dir.path / "book.txt");
    {
        LiveProgram program("corvsec", {}, dir.path, 4096);
        program.type("n\n");
        program.close_input();
        EXPECT_EQ(program.wait_for_end(), 0);
        EXPECT_EQ(program.err, "Couldn't write the compiled book \"book.w\": File too large. "
                               "Playing without a book.\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / "book.w"));
    EXPECT_EQ(read_file(dir.path / "chess.pgn").find("[FEN"), std::string::npos)
        << "the game began from the usual position";

    // The whole book, as a run without a limit elsewhere compiles it.
    ScratchDirectory reference;
    std::filesystem::copy_file(dir.path / "book.txt", reference.path / "book.txt");
    EXPECT_EQ(run_binary("corvsec", {}, "n\n", reference.path).status, 0);
    const std::string whole = read_file(reference.path / "book.w");
    ASSERT_GT(whole.size(), 4096u);

    LiveProgram again("corvsec", {}, dir.path);
    again.type("n\n0\nexit\n");
    EXPECT_EQ(again.wait_for_end(), 0);
    EXPECT_EQ(read_file(dir.path / "book.w"), whole);
    EXPECT_NE(again.out.find("FOUND IN BOOK....\n"), std::string::npos) << again.out;
}

// With the files limited to 20 blocks (ulimit -f 20) the book cannot be compiled: the game
// starts from the usual position all the same, the program's moves are legal there, and
// the lost book is reported once.
TEST_F(GameEndBinary, ABookCutShortStartsTheGameFromTheUsualPosition) {
    std::filesystem::copy_file(std::string(CORV_SOURCE_DIR) + "/book.txt", dir.path / "book.txt");
    LiveProgram program("corvsec", {}, dir.path, 20 * 512);
    program.type("n\n0\n");
    ASSERT_TRUE(program.wait_for("(or just enter to play ")) << program.out;
    program.type("exit\n");
    EXPECT_EQ(program.wait_for_end(), 0);
    EXPECT_EQ(program.err, "Couldn't write the compiled book \"book.w\": File too large. "
                           "Playing without a book.\n");
    EXPECT_EQ(program.out.find("NO BOOK"), std::string::npos) << "said once";
    EXPECT_EQ(program.out.find("FOUND IN BOOK"), std::string::npos);
    const std::string pgn = read_file(dir.path / "chess.pgn");
    EXPECT_EQ(pgn.find("[FEN"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("\n1. "), std::string::npos) << pgn;
    std::smatch move;
    ASSERT_TRUE(std::regex_search(program.out, move, std::regex(">>>> My move is (\\S+) <<<<")));
    EXPECT_TRUE(std::regex_match(move[1].str(), std::regex("[a-h]2[a-h][34]|[bg]1[a-h]3")))
        << move[1] << ": a first move of White";
}

} // namespace
