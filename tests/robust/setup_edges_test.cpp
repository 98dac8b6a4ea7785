// Set-up positions at the edges of the data model, given to the whole program in-process:
// no king, several kings, 32 pieces of a side, pawns on the first and last ranks, a side in
// check with the other to move, and move numbers far outside the game record. Those the
// program cannot play are refused and the usual position played instead; the others are
// played for a few moves. The program must end cleanly with status 0, leave the board's
// frame alone and write a record that stays inside its arrays.
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "core/fen.h"
#include "tests/fuzz/keyboard_session.h"
#include "tests/robust/robust_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/pgn_reader.h"
#include "tests/support/test_engine.h"
#include "ui/referee.h"

namespace robust_test {
namespace {

// Answers of the set-up dialogue by real square name; unnamed squares stay empty.
using Pieces = std::map<std::string, std::string>;

// The dialogue's keys and lines: 'y', 64 square answers a1..h8, who moves first, the number.
std::string set_up(const Pieces &pieces, char program_first, const std::string &number) {
    std::string typed = "y\n";
    for (char rank = '1'; rank <= '8'; ++rank) {
        for (char file = 'a'; file <= 'h'; ++file) {
            auto found = pieces.find(std::string{file, rank});
            typed += (found == pieces.end() ? "" : found->second) + "\n";
        }
    }
    return typed + program_first + "\n" + number + "\n";
}

// Every square of the ranks given holds the answer.
Pieces fill_ranks(const std::string &ranks, const std::string &answer) {
    Pieces p;
    for (char rank : ranks)
        for (char file = 'a'; file <= 'h'; ++file) p[std::string{file, rank}] = answer;
    return p;
}

Pieces with(Pieces p, const Pieces &more) {
    for (const auto &[square, answer] : more) p[square] = answer;
    return p;
}

const Pieces first_and_last_rank_pawns = {{"a1", "bp"}, {"b1", "wp"}, {"c1", "bp"}, {"d1", "wp"},
                                          {"e1", "wk"}, {"f1", "bp"}, {"g1", "wp"}, {"h1", "bp"},
                                          {"a8", "wp"}, {"b8", "bp"}, {"c8", "wp"}, {"d8", "bp"},
                                          {"e8", "bk"}, {"f8", "wp"}, {"g8", "bp"}, {"h8", "wp"}};

// Program playing White with the seconds build; 1 second per move, then the moves typed.
// Selector bit 1 plays Black, bit 2 reads the input as a pipe (see keyboard_session.h).
constexpr uint8_t WHITE_PIPE = 4, BLACK_PIPE = 6;

// Whether the set-up is refused (then the input answers n to the dialogue asked again, and
// the game begins from the usual position). The refusal of a side with more pieces than a
// game can produce is not counted on either way.
enum class Refusal { No, Yes, EitherWay };

struct EdgeSession {
    const char *name;
    uint8_t selector;
    std::string typed;
    int record_lines; // numbered move lines expected in "chess.txt"; 0: any from 1 to 512
    Refusal refusal = Refusal::No;
};

// After a set-up that may be refused: n to the dialogue asked again (or, if the set-up stood,
// the time per move, read as 0), one second per move (or a move, refused), then the moves.
std::string after_refusal(const std::string &moves) { return "n\n1\n" + moves + "quit\n"; }

void PrintTo(const EdgeSession &c, std::ostream *os) { *os << c.name; }

class RobustSetupEdges : public RobustFixture, public ::testing::WithParamInterface<EdgeSession> {
  protected:
    // Numbered move lines of the record: those after the six tag lines.
    int record_move_lines() {
        std::istringstream record(scratch.read("chess.txt"));
        std::string line;
        int tags = 0, moves = 0, last_number = 0;
        while (std::getline(record, line)) {
            if (!line.empty() && line[0] == '[') {
                ++tags;
                continue;
            }
            ++moves;
            last_number = std::stoi(line);
            EXPECT_EQ(last_number, moves) << line;
        }
        EXPECT_EQ(tags, 6);
        return moves;
    }
};

TEST_P(RobustSetupEdges, PlaysAFewMovesAndEndsCleanly) {
    const EdgeSession &c = GetParam();
    std::string bytes(1, static_cast<char>(c.selector));
    bytes += c.typed;
    const fuzz::SessionEnd end = fuzz::run_keyboard_session(
        pos, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.status, 0);
    EXPECT_TRUE(end.board_sound);
    EXPECT_NE(end.out.find(">>>> My move is"), std::string::npos) << end.out;
    const bool refused = end.out.find("This position cannot be played: ") != std::string::npos;
    if (c.refusal != Refusal::EitherWay) { EXPECT_EQ(refused, c.refusal == Refusal::Yes); }
    if (refused) { EXPECT_TRUE(referee_holds_game) << "the usual position is played"; }
    // A game that the referee held is in chess.pgn too, which a real PGN reader replays.
    if (referee_holds_game && !pgn_test::pgn_extract_path().empty()) {
        const pgn_test::PgnReading reading =
            pgn_test::read_with_pgn_extract(scratch.path / "chess.pgn");
        EXPECT_EQ(reading.errors, "");
        char fen[FEN_TEXT_SIZE];
        write_fen(referee_position, fen, sizeof fen);
        EXPECT_EQ(reading.final_fen, fen);
    }
    const int lines = record_move_lines();
    if (c.record_lines != 0) {
        EXPECT_EQ(lines, c.record_lines);
    } else {
        EXPECT_GE(lines, 1);
        EXPECT_LE(lines, 512);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RobustPositions, RobustSetupEdges,
    ::testing::Values(
        EdgeSession{"NoKings", WHITE_PIPE,
                    set_up({{"a1", "wr"}, {"d4", "wq"}, {"h8", "br"}, {"e5", "bq"}}, 'y', "2") +
                        after_refusal("e7e5\ng8f6\n"),
                    0, Refusal::Yes},
        EdgeSession{"NoBlackKing", WHITE_PIPE,
                    set_up({{"e1", "wk"}, {"a7", "bp"}, {"h8", "br"}}, 'y', "2") +
                        after_refusal("e7e5\n"),
                    0, Refusal::Yes},
        EdgeSession{"NoWhiteKingProgramBlack", BLACK_PIPE,
                    set_up({{"e8", "bk"}, {"a2", "wp"}, {"h1", "wr"}}, 'n', "2") +
                        after_refusal("e2e4\n"),
                    0, Refusal::Yes},
        EdgeSession{"EightKingsEach", WHITE_PIPE,
                    set_up(with(fill_ranks("1", "wk"), fill_ranks("8", "bk")), 'y', "2") +
                        after_refusal("e7e5\n"),
                    0, Refusal::Yes},
        EdgeSession{"ManyProgramKingsAgainstABareKing", WHITE_PIPE,
                    set_up(with(fill_ranks("12", "wk"), {{"e8", "bk"}}), 'y', "2") +
                        after_refusal("e7e5\n"),
                    0, Refusal::Yes},
        EdgeSession{"ThirtyTwoProgramPieces", WHITE_PIPE,
                    set_up(with(fill_ranks("1234", "wq"), {{"e1", "wk"}, {"e8", "bk"}}), 'y', "2") +
                        after_refusal("e8f8\nf8e8\n"),
                    0, Refusal::EitherWay},
        EdgeSession{"ThirtyTwoHumanPieces", WHITE_PIPE,
                    set_up(with(fill_ranks("5678", "bn"), {{"e1", "wk"}, {"e8", "bk"}}), 'n', "3") +
                        after_refusal("b5a3\na3b5\n"),
                    0, Refusal::EitherWay},
        EdgeSession{"FacingPawnMasses", WHITE_PIPE,
                    set_up(with(with(fill_ranks("34", "wp"), fill_ranks("56", "bp")),
                                {{"e1", "wk"}, {"e8", "bk"}}),
                           'y', "2") +
                        after_refusal(""),
                    0, Refusal::EitherWay},
        EdgeSession{"ThirtyTwoPiecesEachProgramBlack", BLACK_PIPE,
                    set_up(with(fill_ranks("1234", "wp"), fill_ranks("5678", "bp")), 'y', "3") +
                        after_refusal("e2e4\n"),
                    0, Refusal::Yes},
        EdgeSession{"PawnsOnTheFirstAndLastRanks", WHITE_PIPE,
                    set_up(first_and_last_rank_pawns, 'y', "2") + after_refusal("e7e5\n"), 0,
                    Refusal::Yes},
        EdgeSession{"PawnsOnTheEndRanksProgramBlack", BLACK_PIPE,
                    set_up(first_and_last_rank_pawns, 'n', "2") + after_refusal("e2e4\n"), 0,
                    Refusal::Yes},
        EdgeSession{"HumanInCheckWithTheProgramToMove", WHITE_PIPE,
                    set_up({{"e1", "wk"}, {"e8", "bk"}, {"e2", "wq"}, {"a7", "bp"}}, 'y', "2") +
                        after_refusal("e7e5\n"),
                    0, Refusal::Yes},
        EdgeSession{"ProgramInCheckWithTheHumanToMove", WHITE_PIPE,
                    set_up({{"e1", "wk"}, {"e8", "bk"}, {"e2", "bq"}, {"a1", "bn"}}, 'n', "3") +
                        after_refusal("e7e5\n"),
                    0, Refusal::Yes}),
    test_support::CaseName());

// Move numbers outside 0..511 are clamped with their parity; the game then runs up to the
// record's last line, and take-backs at the first moves stay inside the history.
INSTANTIATE_TEST_SUITE_P(
    RobustMoveNumbers, RobustSetupEdges,
    ::testing::Values(
        EdgeSession{"FarAboveTheLastMove", WHITE_PIPE,
                    set_up({{"e1", "wk"}, {"e8", "bk"}, {"a2", "wp"}}, 'y', "99999") +
                        "1\ne8d8\nquit\n",
                    512},
        EdgeSession{"FarAboveWithTakeBacks", WHITE_PIPE,
                    set_up({{"e1", "wk"}, {"e8", "bk"}, {"a2", "wp"}}, 'y', "4000") +
                        "1\ne8d8\nundo\nundo\nundo\nd8e8\nquit\n",
                    0},
        EdgeSession{"LastMoveProgramBlack", BLACK_PIPE,
                    set_up({{"e1", "wk"}, {"e8", "bk"}, {"a2", "wp"}}, 'y', "510") +
                        "1\na2a3\na3a4\nquit\n",
                    512},
        EdgeSession{"NegativeWithTakeBacks", WHITE_PIPE,
                    set_up({{"e1", "wk"}, {"e8", "bk"}, {"h2", "wp"}}, 'y', "-100000") +
                        "1\ne8d8\nundo\nundo\nundo\nd8e8\nquit\n",
                    1},
        EdgeSession{"NegativeOddHumanFirst", WHITE_PIPE,
                    set_up({{"e1", "wk"}, {"e8", "bk"}, {"h2", "wp"}}, 'n', "-99999") +
                        "1\ne8d8\nundo\nremove\nd8e8\nquit\n",
                    1}),
    test_support::CaseName());

} // namespace
} // namespace robust_test
