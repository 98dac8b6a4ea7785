// The real console on a terminal: its mode during the run, line editing, and the terminal
// put back on every way out. The built corvsec runs on a pseudo-terminal.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "../ui/pty_program.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

class PlatformTerminal : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        if (!binary_exists("corvsec")) GTEST_SKIP() << "corvsec is not built";
        leave_without_book(dir.path); // the first move is searched
        if (!pty.start(dir.path)) GTEST_SKIP() << "no pseudo-terminal on this machine";
    }
    void TearDown() override { pty.stop(); }

    // Reads what the program wrote until the text appears (at or after the offset from) or
    // ten seconds pass.
    std::string read_until(const std::string &text, std::size_t from = 0) {
        pty.wait_for(text, from, 10);
        return seen;
    }
    void type(const std::string &keys) { pty.type(keys); }
    tcflag_t local_modes() { return pty.local_modes(); }
    // Waits for the program's end; returns its exit status, -1 if it did not exit.
    int wait_for_end() { return pty.wait_for_end(10); }

    ScratchDirectory dir;
    PtyProgram pty;
    const std::string &seen = pty.screen;
};

TEST_F(PlatformTerminal, KeysAreSeenSinglyAndLinesAreEchoedWithBackspaceEditing) {
    read_until("*\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(local_modes() & (ICANON | ECHO), 0u) << "non-canonical, no echo while running";
    EXPECT_NE(local_modes() & ISIG, 0u);
    type("n"); // one key, no Enter: the set-up question is answered
    read_until("Enter number of seconds/ move\r\n");
    EXPECT_EQ(seen.find("n\r\n"), std::string::npos) << "the y/n key is not echoed";
    type("5\x7f"
         "3\b"
         "2\n");
    read_until("max_time is");
    EXPECT_NE(read_until("max_time is 2.000000").find("5\b \b3\b \b2\r\n"), std::string::npos);
}

const std::string TAGS = "[Event \"\"]\n[Site  \"\"]\n[Date \"\"]\n[White \"Corvida v0.68d\"]\n"
                         "[Black \"\"]\n[Result \"\"]\n";

TEST_F(PlatformTerminal, TheTerminalIsPutBackOnEveryWayOut) {
    struct WayOut {
        const char *name;
        int signal; // 0: type the key instead
        const char *key;
    };
    for (WayOut way : {WayOut{"SIGTERM", SIGTERM, nullptr}, WayOut{"SIGHUP", SIGHUP, nullptr},
                       WayOut{"SIGQUIT", SIGQUIT, nullptr}, WayOut{"Ctrl-C", 0, "\x03"},
                       WayOut{"Ctrl-\\", 0, "\x1c"}}) {
        SCOPED_TRACE(way.name);
        TearDown();
        std::filesystem::remove(dir.path / "chess.txt");
        SetUp();
        read_until("***\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
        ASSERT_EQ(local_modes() & ICANON, 0u);
        if (way.signal)
            kill(pty.child, way.signal);
        else
            type(way.key);
        EXPECT_EQ(wait_for_end(), 0);
        EXPECT_NE(local_modes() & ICANON, 0u);
        EXPECT_NE(local_modes() & ECHO, 0u);
        EXPECT_EQ(read_file(dir.path / "chess.txt"), TAGS) << "the game ends as exit ends it";
    }
}

TEST_F(PlatformTerminal, CtrlCDuringTheProgramsSearchWritesTheRecordAndPutsTheTerminalBack) {
    read_until("*\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    type("n");
    read_until("Enter number of seconds/ move\r\n");
    type("60\n");
    ASSERT_NE(read_until("Best move after search to depth").find("Best move after search"),
              std::string::npos);
    type("\x03");
    EXPECT_EQ(wait_for_end(), 0);
    EXPECT_NE(local_modes() & ICANON, 0u);
    EXPECT_NE(local_modes() & ECHO, 0u);
    EXPECT_EQ(read_file(dir.path / "chess.txt"), TAGS + "1.  \n");
}

// An Escape, alone or as the start of an arrow key's sequence, is no part of the line typed
// at a prompt: the answer and the move that follow it are taken as they are.
TEST_F(PlatformTerminal, AnEscapeAtAPromptIsNoPartOfTheNextLine) {
    read_until("*\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    type("n");
    read_until("Enter number of seconds/ move\r\n");
    std::size_t question = seen.size();
    type("\x1b");
    type("\x1b[A");
    type("1\n");
    read_until("max_time is");
    EXPECT_NE(read_until("max_time is 1.000000").find("max_time is 1.000000"), std::string::npos)
        << seen.substr(question);
    EXPECT_EQ(seen.find('\x1b', question), std::string::npos) << "no Escape is echoed";
    // At the prompt that offers the assumed move, while the program thinks on his time.
    read_until("(or just enter to play ");
    std::size_t prompt = seen.size();
    type("\x1b");
    type("e7e6\n");
    // The program answers the move and offers the next one.
    ASSERT_NE(read_until("(or just enter to play ", prompt).find("(or just enter to play ", prompt),
              std::string::npos)
        << seen.substr(prompt);
    EXPECT_EQ(seen.find("Illegal", prompt), std::string::npos);
    type("quit\n");
    EXPECT_EQ(wait_for_end(), 0);
    std::string record = read_file(dir.path / "chess.txt");
    EXPECT_NE(record.find(" e7e6\n"), std::string::npos) << record;
}

TEST_F(PlatformTerminal, TheTerminalIsPutBackAtTheEndOfTheProgram) {
    read_until("*\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    type("n");
    read_until("Enter number of seconds/ move\r\n");
    type("1\n");
    // Keys typed during the program's own search are dropped: wait for the prompt.
    read_until("(or just enter to play ");
    std::size_t move = seen.find(">>>> My move is");
    ASSERT_NE(move, std::string::npos);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), '\a'), 1) << "one bell for the move's chime";
    EXPECT_NE(seen.find('\a', move), std::string::npos);
    type("quit\n");
    EXPECT_EQ(wait_for_end(), 0);
    EXPECT_NE(local_modes() & ICANON, 0u);
}

TEST_F(PlatformTerminal, CtrlZGivesTheTerminalBackUntilTheProgramContinues) {
    read_until("*\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    ASSERT_EQ(local_modes() & ICANON, 0u);
    type("\x1a"); // Ctrl-Z
    int status = 0;
    bool stopped = false;
    for (int i = 0; i < 500 && !stopped; ++i) {
        if (waitpid(pty.child, &status, WNOHANG | WUNTRACED) == pty.child)
            stopped = WIFSTOPPED(status);
        else
            usleep(10000);
    }
    ASSERT_TRUE(stopped);
    EXPECT_NE(local_modes() & ICANON, 0u) << "canonical while stopped";
    kill(pty.child, SIGCONT);
    bool back = false;
    for (int i = 0; i < 500 && !back; ++i) {
        back = (local_modes() & ICANON) == 0;
        if (!back) usleep(10000);
    }
    EXPECT_TRUE(back) << "its own mode again after continuing";
    type("n");
    EXPECT_NE(read_until("Enter number of seconds/ move").find("Enter number of seconds/ move"),
              std::string::npos);
}

} // namespace
