// Whole games that the rules end: checkmate by either side, stalemate, a threefold repetition
// and a dead position, announced in place of the next move; further moves refused, undo
// resuming, and the game's chess.pgn (which the fixture replays in pgn-extract).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/rules_fixture.h"
#include "tests/support/test_engine.h"
#include "tests/ui/game_fixture.h"

namespace {

using rules_test::NamedByWhat;

const std::string OVER = "The game is over: type undo to take back, or exit to save the game.\n";

struct EndCase {
    const char *what;
    std::vector<std::string> arguments; // {"black"}: the program plays Black
    std::vector<std::pair<std::string, std::string>> pieces;
    int number;              // the set-up's move number: its parity says who moves first
    std::string first_lines; // typed after the set-up (the human moving first, the game over)
    std::vector<Reply> replies;
    std::string announcement;
    std::string moves; // the end of chess.pgn's moves, with the result
};
void PrintTo(const EndCase &c, std::ostream *os) { *os << c.what; }

class GameEnds : public StartupGame, public ::testing::WithParamInterface<EndCase> {};
// The single games of this file.
class RulesGame : public StartupGame {};

// Each game ends in its announcement; a move typed then is refused with one line, and exit
// saves the game.
TEST_P(GameEnds, TheResultIsAnnouncedAndFurtherMovesRefused) {
    const EndCase &c = GetParam();
    EXPECT_EQ(play(c.arguments, set_up(c.pieces, c.number) + c.first_lines, c.replies), 0);
    const std::size_t at = output().find(c.announcement + "\n" + OVER);
    ASSERT_NE(at, std::string::npos) << output();
    EXPECT_EQ(count(OVER), 2) << "the move typed after the end was refused";
    // Nothing is thought or offered after the end.
    EXPECT_EQ(output().find("Assumed ", at), std::string::npos);
    EXPECT_EQ(output().find("Please enter your move", at), std::string::npos);
    EXPECT_EQ(output().find(">>>> My move is", at), std::string::npos);
    const std::string game = pgn();
    ASSERT_GE(game.size(), c.moves.size() + 1) << game;
    EXPECT_EQ(game.substr(game.size() - c.moves.size() - 1), c.moves + "\n") << game;
    const std::string result = c.moves.substr(c.moves.rfind(' ') + 1);
    EXPECT_NE(game.find("[Result \"" + result + "\"]\n"), std::string::npos) << game;
}

// The program (White) mates: the rook on a1 goes to the back rank.
const std::vector<std::pair<std::string, std::string>> BACK_RANK = {
    {"g1", "wk"}, {"a1", "wr"}, {"f2", "wp"}, {"g2", "wp"}, {"h2", "wp"},
    {"h8", "bk"}, {"g7", "bp"}, {"h7", "bp"}, {"c7", "bp"}};
// The human (White, the program Black) mates with his rook on a1.
const std::vector<std::pair<std::string, std::string>> HUMAN_BACK_RANK = {
    {"g1", "wk"}, {"a1", "wr"}, {"b2", "wp"}, {"h8", "bk"}, {"g7", "bp"}, {"h7", "bp"}};
// Whatever the program plays, king or pawn, the human's Rb1 mates.
const std::vector<std::pair<std::string, std::string>> CORNERED = {
    {"h1", "wk"}, {"a4", "wp"}, {"g3", "bk"}, {"b2", "br"}};
// The program's king goes h1-g1-h1, the human's rook f7-f8-f7: the start comes back.
const std::vector<std::pair<std::string, std::string>> SHUFFLE = {
    {"h1", "wk"}, {"h3", "bk"}, {"f7", "br"}};

INSTANTIATE_TEST_SUITE_P(
    Games, GameEnds,
    ::testing::Values(EndCase{"the program mates as white",
                              {},
                              BACK_RANK,
                              1,
                              "c7c6\nh7h6\nexit\n",
                              {},
                              "Checkmate! White wins.",
                              "1... c6 2. Ra8# 1-0"},
                      EndCase{"the human mates the program playing black",
                              {"black"},
                              HUMAN_BACK_RANK,
                              2,
                              "Ra8#\nb2b3\nexit\n",
                              {},
                              "Checkmate! White wins.",
                              "3. Ra8# 1-0"},
                      EndCase{"the human mates on a ponder hit",
                              {},
                              CORNERED,
                              0,
                              "",
                              {types_assumed("\nb1b2\nexit")},
                              "Checkmate! Black wins.",
                              "Rb1# 0-1"},
                      EndCase{"the human stalemates the program",
                              {},
                              {{"a1", "wk"}, {"c2", "bk"}, {"d3", "bq"}},
                              1,
                              "Qb3\nb3b4\nexit\n",
                              {},
                              "Stalemate. The game is a draw.",
                              "1... Qb3 1/2-1/2"},
                      EndCase{"a threefold repetition",
                              {},
                              SHUFFLE,
                              0,
                              "",
                              {types("f7f8\n"), types("f8f7\n"), types("f7f8\n"),
                               types("Rf7\nf7f6\nexit\n")},
                              "Draw by threefold repetition.",
                              "4. Kh1 Rf7 1/2-1/2"},
                      EndCase{"the human takes the last piece that could mate",
                              {},
                              {{"h1", "wk"}, {"a3", "wn"}, {"h5", "wn"}, {"b3", "bk"}},
                              1,
                              "Kxa3\na3a4\nexit\n",
                              {},
                              "Draw: neither side can mate.",
                              "1... Kxa3 1/2-1/2"}),
    NamedByWhat());

TEST_F(RulesGame, TheHumansMateOnAPonderHitWasTheAssumedMove) {
    play({}, set_up(CORNERED, 0), {types_assumed("\nexit")});
    ASSERT_EQ(assumed_at_reply.size(), 1u);
    EXPECT_EQ(assumed_at_reply[0], "b2b1") << "the test needs the mate to be the assumed move";
    EXPECT_EQ(std::string(human_move_text[1]), "b2b1");
    EXPECT_EQ(moves_shown(), 1) << "the program plays no move after the mate";
}

TEST_F(RulesGame, UndoAfterTheProgramsMateResumesTheGame) {
    // The program mates after c7c6; undo takes both moves back and h7h6 is played instead.
    play({}, set_up(BACK_RANK, 1) + "c7c6\nundo\nh7h6\n", {types("exit\n")});
    ASSERT_NE(output().find("Checkmate! White wins.\n"), std::string::npos);
    EXPECT_EQ(std::string(human_move_text[1]), "h7h6");
    EXPECT_EQ(moves_shown(), 2) << "the program answered the new move";
    EXPECT_EQ(count("Checkmate!"), 1);
    EXPECT_EQ(pgn().find("c6"), std::string::npos) << "no taken-back move in the PGN\n" << pgn();
    EXPECT_NE(pgn().find("1... h6 2. "), std::string::npos) << pgn();
}

TEST_F(RulesGame, UndoAfterTheHumansMateTakesThatMoveBack) {
    play({"black"}, set_up(HUMAN_BACK_RANK, 2) + "Ra8#\nundo\nb2b3\n", {types("exit\n")});
    const std::size_t mate = output().find("Checkmate! White wins.\n");
    ASSERT_NE(mate, std::string::npos);
    // The board without the mate, and the prompt for another move.
    EXPECT_NE(output().find("\nPlease enter your move\n", mate), std::string::npos);
    EXPECT_EQ(std::string(human_move_text[3]), "b2b3");
    EXPECT_EQ(moves_shown(), 1) << "the program answered b2b3";
    EXPECT_EQ(pgn().find("Ra8"), std::string::npos) << pgn();
    EXPECT_NE(pgn().find("3. b3 "), std::string::npos) << pgn();
}

TEST_F(RulesGame, AMoveThatGivesCheckSaysSo) {
    // The human's rook checks on the back rank; the program's king steps to h7.
    play({"black"}, set_up({{"g1", "wk"}, {"a1", "wr"}, {"h8", "bk"}, {"g7", "bp"}}, 2) + "Ra8+\n",
         {types("exit\n")});
    EXPECT_EQ(count("Check!\n"), 1) << output();
    EXPECT_EQ(moves_shown(), 1);
}

TEST_F(RulesGame, AGameOverAtTheStartWaitsForExit) {
    // The program (White) to move in stalemate: nothing is searched; undo cannot go back.
    play({}, set_up({{"a1", "wk"}, {"b3", "bq"}, {"h8", "bk"}}, 0), {},
         TimeControl::SecondsPerMove);
    EXPECT_EQ(moves_shown(), 0);
    const std::size_t at = output().find("Stalemate. The game is a draw.\n" + OVER);
    ASSERT_NE(at, std::string::npos) << output();
    EXPECT_NE(pgn().find("[FEN \"7k/8/8/8/8/1q6/8/K7 w - - 0 1\"]\n\n1/2-1/2\n"), std::string::npos)
        << pgn();
}

TEST_F(RulesGame, AMoveThatIgnoresACheckIsRefused) {
    // The human (Black) is in check from the rook on e1: a7a6 is refused, Kd8 is played and
    // stored as its coordinates.
    play({}, set_up({{"g1", "wk"}, {"e1", "wr"}, {"e8", "bk"}, {"a7", "bp"}}, 1) + "a7a6\nKd8\n",
         {types("exit\n")});
    EXPECT_EQ(count("Illegal move.\n"), 1);
    EXPECT_EQ(std::string(human_move_text[1]), "e8d8");
}

} // namespace
