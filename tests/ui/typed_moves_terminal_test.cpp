// The built corvsec on a pseudo-terminal, typed to as a person types: moves at short,
// irregular intervals while it thinks on the human's time, each of which must be answered.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "pty_program.h"

namespace {

class TypedMovesTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!binary_exists("corvsec")) GTEST_SKIP() << "corvsec is not built";
        if (!pty.start(dir.path)) GTEST_SKIP() << "no pseudo-terminal on this machine";
    }
    int wait_for_any(const std::vector<std::string> &texts, std::size_t from = 0) {
        return pty.wait_for_any(texts, from);
    }
    bool wait_for(const std::string &text, std::size_t from = 0) {
        return pty.wait_for(text, from);
    }
    void type(const std::string &keys) { pty.type(keys); }
    int wait_for_end() { return pty.wait_for_end(); }

    ScratchDirectory dir;
    PtyProgram pty;
    const std::string &screen = pty.screen;
};

// The position of a report of a lost move: the program's king on a1 against the human's
// king on h8, rook on b8 and pawn on h7, the human to move at move 41, one second per move.
// The rook walks along the eighth rank, where the king cannot reach it in time, and never
// stands three times on a square: every move is legal whatever the program plays. The first
// is typed at the first prompt, the others while the program thinks on the human's time,
// after pauses that spread over the iterations of its search; one found it asking for the
// move again and reading the next line over the one it had just read.
TEST_F(TypedMovesTerminal, EveryMoveTypedWhileItThinksIsAnswered) {
    ASSERT_TRUE(wait_for("Usage: corv [black]"));
    std::string set_up = "y";
    for (int i = 0; i < 64; ++i) {
        const char *answer = i == 0 ? "wk" : i == 57 ? "br" : i == 55 ? "bp" : i == 63 ? "bk" : "";
        set_up += std::string(answer) + "\n";
    }
    type(set_up + "n41\n1\n");
    ASSERT_TRUE(wait_for("Please enter your move")) << screen;
    type("b8c8\n");

    const std::vector<std::string> moves = {"c8d8", "d8e8", "e8f8", "f8e8", "e8d8", "d8c8"};
    const std::vector<int> pauses_ms = {3200, 400, 3800, 1500, 4400, 2700};
    const std::string offer = "(or just enter to play";
    std::size_t from = screen.size();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(moves[i]);
        // The program has moved and thinks on the human's time.
        ASSERT_TRUE(wait_for(offer, from)) << screen.substr(from);
        from = screen.find(offer, from) + offer.size();
        std::this_thread::sleep_for(std::chrono::milliseconds(pauses_ms[i]));
        type(moves[i] + "\n");
        // Its answer is its next move. A plain prompt for the move instead means that the line
        // was lost, unless the search had run through all its iterations before it came.
        const std::string answer = ">>>> My move is", prompt = "\nPlease enter your move\r\n";
        const int first = wait_for_any({answer, prompt}, from);
        ASSERT_GE(first, 0) << screen.substr(from);
        if (first == 1) {
            const std::size_t at = screen.find(prompt, from);
            ASSERT_NE(screen.rfind("Erk! Max search depth reached...", at), std::string::npos)
                << screen.substr(from);
            ASSERT_GT(screen.rfind("Erk! Max search depth reached...", at), from)
                << screen.substr(from);
            ASSERT_TRUE(wait_for(answer, at)) << screen.substr(from);
        }
        from = screen.find(answer, from);
    }
    ASSERT_TRUE(wait_for(offer, from));
    type("exit\n");
    EXPECT_EQ(wait_for_end(), 0);

    // The record holds all seven moves, each as Black's move of its line.
    const std::string record = read_file(dir.path / "chess.txt");
    std::size_t at = 0;
    int line = 41;
    for (const char *move : {"b8c8", "c8d8", "d8e8", "e8f8", "f8e8", "e8d8", "d8c8"}) {
        const std::string start = std::string("\n").append(std::to_string(line++)).append(". ");
        at = record.find(start, at);
        ASSERT_NE(at, std::string::npos) << record;
        const std::size_t end = record.find('\n', at + 1);
        EXPECT_EQ(record.substr(end - 4, 4), move) << record;
    }
    EXPECT_NE(read_file(dir.path / "chess.pgn").find("41... Rc8 42."), std::string::npos);
}

} // namespace
