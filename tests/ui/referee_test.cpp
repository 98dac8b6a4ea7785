// The console's referee: which typed moves the human may play in a position, how they are
// read, and what the program's castling, the end of the game and a set-up position become.
#include <gtest/gtest.h>

#include <string>

#include "book/engine.h"
#include "core/board.h"
#include "core/fen.h"
#include "core/game_moves.h"
#include "core/move_text.h"
#include "core/print.h"
#include "platform/doubles.h"
#include "tests/core/rules_fixture.h"
#include "tests/support/test_engine.h"
#include "ui/move_entry.h"
#include "ui/program_state.h"
#include "ui/referee.h"

namespace {

using rules_test::NamedByWhat;

// Checks the rules side of the console by keeping two boards in step: the engine's pos.board and
// the referee's referee_position. load fills both from a FEN and builds the human's legal moves;
// accepts then reads a typed text into human_move and judges it against them. To go on from there,
// a test has referee_human_move turn human_move into a full ChessMove and hands that to
// referee_play, which advances the referee's position. Two parameterised suites cover legality and
// the reading of texts; the plain tests cover castling rights, results and set-up positions.
class RefereeTest : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        build_start_up_tables(pos);
    }
    // Puts the FEN's position on the engine's board for the program's colour, starts the
    // referee from it and builds the human's moves.
    void load(const char *fen, int colour) {
        // The colour comes first because the calls below lay out the board and work out the
        // human's side from it. 1 makes the program White and the human Black, 2 the reverse.
        pos.computer_colour = colour;
        set_up_initial_position(pos); // the board's frame
        ChessPosition p = rules_test::position_of(fen);
        write_engine_board(p, colour, pos.board);
        referee_start_from(pos, p);
        // A failed ASSERT in a helper leaves only the helper: the calling test runs on, without
        // the human's moves having been built.
        ASSERT_TRUE(referee_holds_game) << fen;
        build_human_legal_moves(pos);
    }
    // Reads the line as the prompt does; true when the move is accepted.
    bool accepts(const char *text) {
        // The move read is left in human_move and a promotion's piece in pos.promotion_piece, so a
        // test can look at both after this returns true.
        read_human_move(pos, text);
        return is_legal_human_move() == 1;
    }
    std::string fen() const { return rules_test::fen_of(referee_position); }
    PlatformDoubles platform;
};

// One position and one typed text. The FEN's side to move has to be the human's, since only the
// human's moves are judged.
struct LegalityCase {
    const char *what;
    int colour; // 1: the human plays Black, 2: White
    const char *fen;
    const char *text;
    bool accepted;
};
// gtest finds this overload by the type and uses it to print the parameter, so a failure names the
// case and not its raw bytes.
void PrintTo(const LegalityCase &c, std::ostream *os) { *os << c.what; }

class HumanLegality : public RefereeTest, public ::testing::WithParamInterface<LegalityCase> {};

TEST_P(HumanLegality, OnlyLegalMovesAreAccepted) {
    const LegalityCase &c = GetParam();
    load(c.fen, c.colour);
    EXPECT_EQ(accepts(c.text), c.accepted) << c.text << " in " << c.fen;
}

// Many refusals stand beside an accepted move from the same or a similar position, so a check that
// refused too much would fail as well. The castling cases turn on single squares: a rook on f1
// attacks f8, which the king crosses, and one on g1 attacks g8, where it lands, but one on b1
// attacks only b8, which the king never touches. In the last case the capture takes both pawns off
// the fourth rank and opens the line from the rook on h4 to the king on a4.
INSTANTIATE_TEST_SUITE_P(
    Positions, HumanLegality,
    ::testing::Values(LegalityCase{"a pinned knight stays", 1, "4k3/8/8/8/4n3/8/8/4R1K1 b - - 0 1",
                                   "e4c5", false},
                      LegalityCase{"the king beside a pinned knight may step aside", 1,
                                   "4k3/8/8/8/4n3/8/8/4R1K1 b - - 0 1", "e8d8", true},
                      LegalityCase{"a move that ignores a check is refused", 1,
                                   "4k3/p7/8/8/8/8/8/4R1K1 b - - 0 1", "a7a6", false},
                      LegalityCase{"the king walks out of check", 1,
                                   "4k3/p7/8/8/8/8/8/4R1K1 b - - 0 1", "e8d7", true},
                      LegalityCase{"a piece blocks the check", 2,
                                   "4k3/8/8/8/8/8/4N3/4K2r w - - 0 1", "e2g1", true},
                      LegalityCase{"a piece that does not block the check stays", 2,
                                   "4k3/8/8/8/8/8/4N3/4K2r w - - 0 1", "e2c3", false},
                      LegalityCase{"the king never steps next to the other king", 1,
                                   "8/8/8/8/8/2k5/8/K7 b - - 0 1", "c3b2", false},
                      LegalityCase{"the king steps away from the other king", 1,
                                   "8/8/8/8/8/2k5/8/K7 b - - 0 1", "c3d3", true},
                      LegalityCase{"no castling out of check", 1,
                                   "r3k2r/8/8/8/8/8/8/4R1K1 b kq - 0 1", "O-O", false},
                      LegalityCase{"no castling through an attacked square", 1,
                                   "r3k2r/8/8/8/8/8/8/5RK1 b kq - 0 1", "O-O", false},
                      LegalityCase{"castling on the other wing is fine", 1,
                                   "r3k2r/8/8/8/8/8/8/5RK1 b kq - 0 1", "O-O-O", true},
                      LegalityCase{"no castling into check", 1,
                                   "r3k2r/8/8/8/8/8/1K6/6R1 b kq - 0 1", "O-O", false},
                      LegalityCase{"an attacked b8 does not stop the long castling", 1,
                                   "r3k2r/8/8/8/8/8/8/1R4K1 b kq - 0 1", "O-O-O", true},
                      LegalityCase{"no castling without the right", 1,
                                   "r3k2r/8/8/8/8/8/8/6K1 b q - 0 1", "O-O", false},
                      LegalityCase{"no castling for the white human through check", 2,
                                   "4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "O-O", false},
                      LegalityCase{"the white human castles long", 2,
                                   "4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "O-O-O", true},
                      LegalityCase{"a capture en passant is accepted", 1,
                                   "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3", true},
                      LegalityCase{"en passant that uncovers the king is refused", 1,
                                   "8/8/8/8/k2pP2R/8/8/4K3 b - e3 0 1", "d4e3", false}),
    NamedByWhat());

// Typed texts read as people type them, after the console's own reading found no move.
struct TypedCase {
    // Names the case in the test's name and in failures; gtest needs the names within a suite to
    // differ.
    const char *what;
    int colour;
    const char *fen;
    const char *text;
    const char *move;  // the accepted move's text ("" when refused)
    int promotion = 0; // promotion_piece afterwards when accepted (0: a queen)
};
void PrintTo(const TypedCase &c, std::ostream *os) { *os << c.what; }

class TypedMoves : public RefereeTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedMoves, AreReadAsSanOrLongAlgebraic) {
    const TypedCase &c = GetParam();
    load(c.fen, c.colour);
    const bool accepted = accepts(c.text);
    // human_move is looked at only when the text was accepted; a refusal gives an empty string,
    // which matches the empty move of the cases that expect one.
    EXPECT_EQ(accepted ? std::string(move_to_text(pos, human_move.from, human_move.to)) : "",
              std::string(c.move))
        << c.text;
    if (accepted) {
        // The expected codes are the BLACK_ ones even when the human plays White: b8=N expects
        // BLACK_KNIGHT. A case without a promotion, such as Nd4, expects the queen here too.
        EXPECT_EQ(pos.promotion_piece, c.promotion ? c.promotion : BLACK_QUEEN) << c.text;
    }
}

// The human plays White (the program Black): a knight, pawns, a promotion and castling.
constexpr const char *WHITE_HUMAN = "r3k2r/1P3ppp/8/3p4/4P3/5N2/8/R3K2R w KQkq - 0 1";
// The human plays Black: two knights and two rooks that could go to one square.
constexpr const char *BLACK_HUMAN = "1n2r1k1/8/5n2/8/8/8/4r3/6K1 b - - 0 1";
// The pawn on g2 has g1 free before it, so the three texts tried on it make the same move and
// differ only in the piece they ask for.
constexpr const char *BLACK_PROMOTES = "6k1/8/8/8/8/8/6p1/K7 b - - 0 1";

// An ambiguous text is refused, not settled by a guess: the knights on b8 and f6 both reach d7, so
// Nd7 fails while Nbd7 and Nfd7 each find one. The rooks on e2 and e8 share a file, so only the
// rank can tell them apart. Castling is expected back as O-O or O-O-O however it was typed, e1g1
// and zeros included.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedMoves,
    ::testing::Values(
        TypedCase{"a knight move", 2, WHITE_HUMAN, "Nd4", "f3d4"},
        TypedCase{"a pawn capture", 2, WHITE_HUMAN, "exd5", "e4d5"},
        TypedCase{"a pawn push", 2, WHITE_HUMAN, "e5", "e4e5"},
        TypedCase{"a capture with check", 2, WHITE_HUMAN, "Rxa8+", "a1a8"},
        TypedCase{"a promotion", 2, WHITE_HUMAN, "b8=Q", "b7b8"},
        TypedCase{"an under-promotion", 2, WHITE_HUMAN, "b8=N", "b7b8", BLACK_KNIGHT},
        TypedCase{"a capture that promotes", 2, WHITE_HUMAN, "bxa8=R", "b7a8", BLACK_ROOK},
        TypedCase{"long algebraic with a promotion", 2, WHITE_HUMAN, "b7xa8=N", "b7a8",
                  BLACK_KNIGHT},
        TypedCase{"capital coordinates", 2, WHITE_HUMAN, "E4E5", "e4e5"},
        TypedCase{"coordinates with a dash", 2, WHITE_HUMAN, "e4-e5", "e4e5"},
        TypedCase{"short castling", 2, WHITE_HUMAN, "O-O", "O-O"},
        TypedCase{"short castling with zeros", 2, WHITE_HUMAN, "0-0", "O-O"},
        TypedCase{"long castling with zeros", 2, WHITE_HUMAN, "0-0-0", "O-O-O"},
        TypedCase{"castling as the king's move", 2, WHITE_HUMAN, "e1g1", "O-O"},
        TypedCase{"a word that begins with oo still castles", 2, WHITE_HUMAN, "oops", "O-O"},
        TypedCase{"an illegal SAN move", 2, WHITE_HUMAN, "Ke3", ""},
        TypedCase{"no text of a move", 2, WHITE_HUMAN, "Zz9", ""},
        TypedCase{"an ambiguous knight move", 1, BLACK_HUMAN, "Nd7", ""},
        TypedCase{"the knight named by its file", 1, BLACK_HUMAN, "Nbd7", "b8d7"},
        TypedCase{"the other knight", 1, BLACK_HUMAN, "Nfd7", "f6d7"},
        TypedCase{"an ambiguous rook move", 1, BLACK_HUMAN, "Re7", ""},
        TypedCase{"the rook named by its rank", 1, BLACK_HUMAN, "R2e7", "e2e7"},
        TypedCase{"the other rook", 1, BLACK_HUMAN, "R8e7", "e8e7"},
        TypedCase{"a black promotion", 1, BLACK_PROMOTES, "g1=N", "g2g1", BLACK_KNIGHT},
        TypedCase{"a promotion without a piece is a queen", 1, BLACK_PROMOTES, "g1", "g2g1"},
        TypedCase{"the coordinates' promotion letter", 1, BLACK_PROMOTES, "g2g1r", "g2g1",
                  BLACK_ROOK}),
    NamedByWhat());

// The target square e3 is empty and the captured pawn stands on e4, so the squares alone do not
// show a capture; the flag on the ChessMove has to tell.
TEST_F(RefereeTest, ACaptureEnPassantIsReadAsSanAndKnownAsOne) {
    load("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", 1);
    ChessMove real;
    ASSERT_TRUE(accepts("dxe3"));
    ASSERT_TRUE(referee_human_move(pos, human_move, real));
    EXPECT_TRUE(real.flags & MOVE_EN_PASSANT);
}

// After the four moves the pieces stand exactly as at the start, so only the remembered rights can
// tell that the rook on h8 has moved.
TEST_F(RefereeTest, AHumanRookThatMovedAndCameBackCannotCastle) {
    load("r3k2r/p7/8/8/8/8/8/6K1 b kq - 0 1", 1);
    // The human's rook and the program's king go and come back, on both boards.
    for (const char *text : {"h8h7", "g1g2", "h7h8", "g2g1"}) {
        ChessMove real;
        // referee_play passes the turn at the end of each round, so the two branches alternate,
        // beginning with the human's h8h7.
        if (referee_position.side_to_move == human_side(pos)) {
            ASSERT_TRUE(accepts(text));
            ASSERT_TRUE(referee_human_move(pos, human_move, real));
            // Moves the piece on the engine's board only; referee_play below does the same for the
            // referee's. Leaving out either would let the two boards drift apart.
            play_human_move(pos, human_move.from, human_move.to);
        } else {
            const Move m = parse_move_text(pos, text); // the program's squares, typed
            ASSERT_TRUE(referee_program_move(pos, m, real)) << text;
            play_program_move(pos, m.from, m.to);
        }
        referee_play(pos, real);
        // The list belongs to one position and has to be built again after each move, or accepts
        // would judge the next text by the old one.
        build_human_legal_moves(pos);
    }
    EXPECT_FALSE(accepts("O-O"));
    // The king and the rook on a8 never moved, so the long wing is still open.
    EXPECT_TRUE(accepts("O-O-O"));
}

// The program's castling wings follow the rights of its colour.
TEST_F(RefereeTest, TheProgramsCastlingWingsFollowItsRights) {
    struct Case {
        int colour;
        const char *fen;
        int wings;
    };
    // Only the rights of the program's colour count: with colour 1, Qkq leaves White the long
    // wing, whatever Black may do. The last case gives the program, as Black, no rights at all,
    // hence 0.
    for (const Case &c : {Case{1, "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", BOTH_CASTLING_WINGS},
                          Case{1, "r3k2r/8/8/8/8/8/8/R3K2R b Qkq - 0 1", CASTLE_LONG_WING},
                          Case{1, "r3k2r/8/8/8/8/8/8/4K2R b Kkq - 0 1", CASTLE_SHORT_WING},
                          Case{2, "r3k2r/8/8/8/8/8/8/R3K2R w KQk - 0 1", CASTLE_SHORT_WING},
                          Case{2, "r3k3/8/8/8/8/8/8/R3K2R w KQq - 0 1", CASTLE_LONG_WING},
                          Case{2, "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", 0}}) {
        SCOPED_TRACE(c.fen);
        load(c.fen, c.colour);
        EXPECT_EQ(pos.castling_wings, c.wings);
    }
}

TEST_F(RefereeTest, TheProgramsRookCapturedOnItsSquareLosesThatWing) {
    // The program plays White; the human's bishop takes the rook on h1.
    load("4k3/8/8/8/8/8/6b1/R3K2R b KQ - 0 1", 1);
    // Both wings are open before the capture, so the one lost below is lost through it.
    ASSERT_EQ(pos.castling_wings, BOTH_CASTLING_WINGS);
    ASSERT_TRUE(accepts("Bxh1"));
    ChessMove real;
    ASSERT_TRUE(referee_human_move(pos, human_move, real));
    // play_human_move is not called in this test: the change of castling_wings comes from the
    // referee's calls alone.
    referee_play(pos, real);
    EXPECT_EQ(pos.castling_wings, CASTLE_LONG_WING);
}

// The end of the game after a move, and its texts.
TEST_F(RefereeTest, TheResultAfterAMove) {
    struct Case {
        const char *fen;
        const char *move; // a legal move of the human (Black)
        const char *text;
        const char *pgn;
    };
    // In the mate the rook on a1 checks along the first rank while White's own pawns on g2 and h2
    // shut the king in. In the stalemate the queen on b3 and the king on c2 cover a2, b1 and b2
    // without attacking a1. A half-move count of 99 becomes 100 with the quiet rook move, which is
    // fifty moves by each side. Two knights against a bare king, or a knight on each side, do not
    // end the game; taking the last knight on a2 does, as only the kings are left.
    for (const Case &c : {
             Case{"7k/8/8/8/8/8/r7/6K1 b - - 0 1", "a2a3", "", "*"},
             Case{"k7/8/8/8/8/8/r5PP/7K b - - 0 1", "a2a1", "Checkmate! Black wins.", "0-1"},
             Case{"8/8/8/8/8/3q4/2k5/K7 b - - 0 1", "d3b3", "Stalemate. The game is a draw.",
                  "1/2-1/2"},
             Case{"7k/8/8/8/8/8/r7/6K1 b - - 99 80", "a2a3", "Draw by the fifty-move rule.",
                  "1/2-1/2"},
             Case{"8/8/8/8/8/1k6/8/NN5K b - - 0 1", "b3a2", "", "*"},
             Case{"8/8/8/8/8/n1k5/8/N6K b - - 0 1", "a3b1", "", "*"},
             Case{"8/8/8/8/8/1k6/N7/7K b - - 0 1", "b3a2", "Draw: neither side can mate.",
                  "1/2-1/2"},
         }) {
        SCOPED_TRACE(c.fen);
        // Starts the referee afresh, so a result reached in one case does not carry over into the
        // next.
        load(c.fen, 1);
        ChessMove real;
        ASSERT_TRUE(accepts(c.move));
        ASSERT_TRUE(referee_human_move(pos, human_move, real));
        referee_play(pos, real);
        EXPECT_EQ(std::string(game_result_text(game_result)), c.text);
        EXPECT_EQ(std::string(game_result_pgn(game_result)), c.pgn);
        // The game counts as over exactly when its result has a text; an empty text goes with the
        // PGN mark for a game still going on.
        EXPECT_EQ(game_is_over(), c.text[0] != '\0');
    }
}

// What the console makes of a set-up position: the rules hold it when it can be a game.
TEST_F(RefereeTest, ASetUpPositionIsHeldWhenItCanBeAGame) {
    struct Case {
        const char *what;
        const char *fen; // its placement and side to move; the rights come from the pieces
        bool held;
        const char *rights; // when held
    };
    // A position is held if it has one king on each side, no pawn on the last rank, and the side
    // not to move is not in check. The number of pieces is no bar, as the sixteen knights show. A
    // right is given when both king and rook stand at home: with Black's rook on h7, k is missing
    // but q stays.
    for (const Case &c : {
             Case{"kings and rooks at home", "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", true, "KQkq"},
             Case{"a rook away from home", "r3k3/7r/8/8/8/8/8/R3K2R w - - 0 1", true, "KQq"},
             Case{"a king away from home", "r2k3r/8/8/8/8/8/8/R3K2R w - - 0 1", true, "KQ"},
             Case{"sixteen knights", "NNNNNNNN/NNNNNNNN/8/8/3k4/8/8/7K w - - 0 1", true, "-"},
             Case{"no black king", "8/8/8/8/8/8/8/4K3 w - - 0 1", false, ""},
             Case{"two white kings", "4k3/8/8/8/8/8/8/K3K3 w - - 0 1", false, ""},
             Case{"a pawn on the last rank", "P3k3/8/8/8/8/8/8/4K3 w - - 0 1", false, ""},
             Case{"the side not to move in check", "4k3/8/8/8/8/8/8/4RK2 w - - 0 1", false, ""},
         }) {
        SCOPED_TRACE(c.what);
        pos.computer_colour = 1;
        set_up_initial_position(pos);
        ChessPosition p;
        // p only carries the pieces to the engine's board. It has to start empty, since the loop
        // below writes occupied squares and skips the rest.
        clear_position(p);
        // Only the placement and the side to move of the FEN: the board as the dialogue
        // leaves it, which read_fen might refuse.
        std::string placement = c.fen;
        const bool white = placement.find(" w ") != std::string::npos;
        placement = placement.substr(0, placement.find(' '));
        // A FEN lists the eighth rank first, so the rank counts down from 7 and each slash goes
        // back to the a-file.
        int rank = 7, file = 0;
        for (char ch : placement) {
            if (ch == '/') {
                --rank, file = 0;
            } else if (ch >= '1' && ch <= '8') {
                file += ch - '0';
            } else {
                const char *letters = "PNBRQKpnbrqk";
                const int codes[12] = {WHITE_PAWN,   WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK,
                                       WHITE_QUEEN,  WHITE_KING,   BLACK_PAWN,   BLACK_KNIGHT,
                                       BLACK_BISHOP, BLACK_ROOK,   BLACK_QUEEN,  BLACK_KING};
                // The place of the letter in letters picks the code, so both lists must keep the
                // same order. A letter not among the twelve would give an index outside codes.
                const int index = static_cast<int>(std::string(letters).find(ch));
                // The board is ten squares wide inside its frame: a1 is 21, e8 is 21 + 70 + 4 = 95
                // and h8 is 98.
                p.board[21 + 10 * rank + file] = static_cast<uint8_t>(codes[index]);
                ++file;
            }
        }
        write_engine_board(p, 1, pos.board);
        // By the parity rule, with the program playing White: even, it moves first.
        pos.move_number = white ? 20 : 21;
        // Unlike load, this takes the position from the engine's board, and the side to move from
        // move_number and the program's colour.
        referee_start_game(pos);
        EXPECT_EQ(referee_holds_game != 0, c.held);
        // For a refused position there is no referee's position to compare.
        if (!c.held) continue;
        std::string written = fen();
        // The rights begin three characters after the placement, past the space, the side to move
        // and another space.
        EXPECT_EQ(written.substr(placement.size() + 3, std::string(c.rights).size()), c.rights)
            << written;
        EXPECT_EQ(referee_start.fullmove_number, 21) << "the record's first line";
    }
}

} // namespace
