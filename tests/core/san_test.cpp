// Move texts: SAN as written for a record, and moves as people and programs type them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/core/rules_fixture.h"

namespace rules_test {
namespace {

// Runs tables of positions and move texts through the writers and the reader of chess moves. For
// writing, a FEN becomes a position, a coordinate string becomes a move, and the resulting text
// must match exactly, check or mate sign included. For reading, a typed text is matched against
// the position and gives either a move, compared by its coordinates, or one of three kinds of
// refusal. Rows share no state, since each builds its own position. The named positions serve rows
// in both tables, so changing one affects expectations in both.
constexpr const char *KIWIPETE =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// The knights stand on different files, so the file letter tells them apart; their shared rank
// does not, which is why N1d2 stays ambiguous.
constexpr const char *TWO_KNIGHTS = "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1";    // b1, f1 reach d2
// Both rooks stand on the a-file, so only the rank digit separates them: R1a3 names one move, Raa3
// still fits two.
constexpr const char *TWO_ROOKS = "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1";       // a1, a5 reach a3
// The queens stand on e4, h4 and h1. The h4 queen shares its file with h1 and its rank with e4, so
// it needs both, as in Qh4xe1; e4 is alone on its file (Qexe1) and h1 alone on its rank (Q1xe1).
constexpr const char *THREE_QUEENS = "8/8/1k6/8/4Q2Q/8/8/K3r2Q w - - 0 1"; // all take e1
// The e7 pawn can step to e8 or take on d8, and on either square a new queen or rook checks the
// king on g8 along the eighth rank.
constexpr const char *PROMOTION = "3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1";
constexpr const char *EN_PASSANT = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
constexpr const char *FOOLS_MATE = "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2";

// An empty san marks a move the position does not allow, for which the writer must give no text.
struct WriteCase {
    const char *fen;
    const char *move; // coordinates
    const char *san;
};

// An origin is added only where another piece of the same kind can legally reach the square: Ng3
// needs none, because the b1 knight does not reach g3.
const WriteCase WRITE_CASES[] = {
    {START_FEN, "g1f3", "Nf3"},
    {START_FEN, "e2e4", "e4"},
    {TWO_KNIGHTS, "b1d2", "Nbd2"},
    {TWO_KNIGHTS, "f1d2", "Nfd2"},
    {TWO_KNIGHTS, "f1g3", "Ng3"},
    {"4k3/8/8/8/8/8/8/1N2KN1r w - - 0 1", "b1d2", "Nd2"}, // the f1 knight is pinned
    {TWO_ROOKS, "a1a3", "R1a3"},
    {TWO_ROOKS, "a5a3", "R5a3"},
    {TWO_ROOKS, "a1b1", "Rb1"},
    {THREE_QUEENS, "h4e1", "Qh4xe1"},
    {THREE_QUEENS, "e4e1", "Qexe1"},
    {THREE_QUEENS, "h1e1", "Q1xe1"},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
    {EN_PASSANT, "e5d6", "exd6"},
    {"8/4P3/8/8/8/8/8/k1K5 w - - 0 1", "e7e8q", "e8=Q"},
    {"8/4P3/8/8/8/8/8/k1K5 w - - 0 1", "e7e8n", "e8=N"},
    {PROMOTION, "e7d8q", "exd8=Q+"},
    {PROMOTION, "e7e8r", "e8=R+"},
    {FOOLS_MATE, "d8h4", "Qh4#"},
    {KIWIPETE, "e1g1", "O-O"},
    {KIWIPETE, "e1c1", "O-O-O"},
    {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8c8", "O-O-O"},
    {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
    {"6rk/6pp/8/6N1/8/8/8/6K1 w - - 0 1", "g5f7", "Nf7#"},
    {START_FEN, "e2e5", ""}, // not a legal move
};

// One test over the whole table: a process per case would cost more than the cases.
TEST(SanWrite, GivesTheStandardText) {
    for (const WriteCase &c : WRITE_CASES) {
        // The trace puts the move and the FEN into a failure message, and EXPECT_EQ lets the loop
        // go on, so one run shows all failing rows.
        SCOPED_TRACE(std::string(c.move) + " in " + c.fen);
        EXPECT_EQ(san_of(position_of(c.fen), coordinate_move(c.move)), c.san);
    }
}

TEST(SanWrite, CutsToTheBuffer) {
    const ChessPosition position = position_of(THREE_QUEENS);
    char text[4];
    // The result is the length of the whole text, 6 for Qh4xe1, not of the part that fitted. The
    // 4-byte buffer keeps 3 characters and the terminating zero, so a caller can detect a cut by
    // comparing the result with the buffer size.
    EXPECT_EQ(write_san(position, coordinate_move("h4e1"), text, sizeof text), 6);
    EXPECT_STREQ(text, "Qh4");
}

TEST(CoordinateWrite, GivesUciTexts) {
    EXPECT_EQ(coordinates_of(coordinate_move("e2e4")), "e2e4");
    EXPECT_EQ(coordinates_of(coordinate_move("e7e8n")), "e7e8n");
    EXPECT_EQ(coordinates_of(coordinate_move("b2b1q")), "b2b1q");
    // A default-constructed move is written as four zeros, a text the reader refuses as
    // Unreadable, so this one does not survive a round trip.
    EXPECT_EQ(coordinates_of(ChessMove{}), "0000");
}

struct ReadCase {
    const char *fen;
    const char *text;
    MoveReading result;
    const char *move; // coordinates of the move read, for Legal
};

constexpr MoveReading LEGAL = MoveReading::Legal, AMBIGUOUS = MoveReading::Ambiguous,
                      ILLEGAL = MoveReading::Illegal, UNREADABLE = MoveReading::Unreadable;

// Illegal means the text has the form of a move but no legal move fits, as with e5 from the start;
// Unreadable means it has no such form, as with z9 or two moves in one text. Letter case matters
// in places: E2E4 passes as coordinates and exd8=n promotes to a knight, but nf3 is refused.
const ReadCase READ_CASES[] = {
    // SAN and its variants.
    {START_FEN, "Nf3", LEGAL, "g1f3"},
    {START_FEN, "e4", LEGAL, "e2e4"},
    {START_FEN, "  e4!? ", LEGAL, "e2e4"},
    {START_FEN, "Ng1f3", LEGAL, "g1f3"},
    {START_FEN, "Ng1-f3", LEGAL, "g1f3"},
    {START_FEN, "Pe4", LEGAL, "e2e4"},
    {KIWIPETE, "dxe6", LEGAL, "d5e6"},
    {KIWIPETE, "de6", LEGAL, "d5e6"},
    {KIWIPETE, "Nxf7", LEGAL, "e5f7"},
    {KIWIPETE, "Nf7", LEGAL, "e5f7"},
    {KIWIPETE, "Qxh3", LEGAL, "f3h3"},
    {KIWIPETE, "Qxf6+", LEGAL, "f3f6"},
    {FOOLS_MATE, "Qh4#", LEGAL, "d8h4"},
    {EN_PASSANT, "exd6", LEGAL, "e5d6"},
    {EN_PASSANT, "exd6e.p.", LEGAL, "e5d6"},
    {EN_PASSANT, "exd6 e.p.", LEGAL, "e5d6"},
    {EN_PASSANT, "d6", ILLEGAL, ""}, // a pawn without its file goes straight ahead
    // Disambiguation, and ambiguity.
    {TWO_KNIGHTS, "Nd2", AMBIGUOUS, ""},
    {TWO_KNIGHTS, "N1d2", AMBIGUOUS, ""},
    {TWO_KNIGHTS, "Nbd2", LEGAL, "b1d2"},
    {TWO_KNIGHTS, "Nfd2", LEGAL, "f1d2"},
    {TWO_KNIGHTS, "Nf1d2", LEGAL, "f1d2"},
    {TWO_ROOKS, "Ra3", AMBIGUOUS, ""},
    {TWO_ROOKS, "Raa3", AMBIGUOUS, ""},
    {TWO_ROOKS, "R1a3", LEGAL, "a1a3"},
    {TWO_ROOKS, "R5a3", LEGAL, "a5a3"},
    {THREE_QUEENS, "Qxe1", AMBIGUOUS, ""},
    {THREE_QUEENS, "Qhxe1", AMBIGUOUS, ""},
    {THREE_QUEENS, "Q4xe1", AMBIGUOUS, ""},
    {THREE_QUEENS, "Qh4xe1", LEGAL, "h4e1"},
    {THREE_QUEENS, "Qh4e1", LEGAL, "h4e1"},
    // A lower-case b is a file, a capital B a bishop; B1c3 reads both ways.
    {"4k3/8/8/8/8/2p5/1P1B4/4K3 w - - 0 1", "bxc3", LEGAL, "b2c3"},
    {"4k3/8/8/8/8/2p5/1P1B4/4K3 w - - 0 1", "Bxc3", LEGAL, "d2c3"},
    {"4k3/8/8/8/8/2p5/1P1B4/4K3 w - - 0 1", "bc3", LEGAL, "b2c3"},
    {"4k3/8/8/8/8/8/8/1N2BK2 w - - 0 1", "B1c3", AMBIGUOUS, ""},
    {"4k3/8/8/8/8/8/8/1N2BK2 w - - 0 1", "Bc3", LEGAL, "e1c3"},
    {"4k3/8/8/8/8/8/8/1N2BK2 w - - 0 1", "b1c3", LEGAL, "b1c3"},
    {"4k3/8/8/8/8/8/8/1N2BK2 w - - 0 1", "B1B2", ILLEGAL, ""}, // coordinates b1b2
    // Promotions.
    {PROMOTION, "exd8=Q", LEGAL, "e7d8q"},
    {PROMOTION, "exd8Q+", LEGAL, "e7d8q"},
    {PROMOTION, "exd8=N", LEGAL, "e7d8n"},
    {PROMOTION, "exd8=n", LEGAL, "e7d8n"},
    {PROMOTION, "e7xd8=N", LEGAL, "e7d8n"},
    {PROMOTION, "e7d8n", LEGAL, "e7d8n"},
    {PROMOTION, "E7D8N", LEGAL, "e7d8n"},
    {PROMOTION, "e8b", LEGAL, "e7e8b"},
    {PROMOTION, "exd8", LEGAL, "e7d8q"}, // no piece named: a queen
    {PROMOTION, "e7e8", LEGAL, "e7e8q"},
    {PROMOTION, "e8=K", UNREADABLE, ""},
    {PROMOTION, "Ke2=Q", ILLEGAL, ""},
    // Castling.
    {KIWIPETE, "O-O", LEGAL, "e1g1"},
    {KIWIPETE, "0-0", LEGAL, "e1g1"},
    {KIWIPETE, "o-o", LEGAL, "e1g1"},
    {KIWIPETE, "O-O-O", LEGAL, "e1c1"},
    {KIWIPETE, "0-0-0+", LEGAL, "e1c1"},
    {KIWIPETE, "e1g1", LEGAL, "e1g1"},
    {KIWIPETE, "E1C1", LEGAL, "e1c1"},
    {KIWIPETE, "Kg1", ILLEGAL, ""}, // castling is written as castling
    {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "O-O", LEGAL, "e8g8"},
    {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "0-0-0", LEGAL, "e8c8"},
    {START_FEN, "O-O", ILLEGAL, ""},
    // Coordinates.
    {START_FEN, "e2e4", LEGAL, "e2e4"},
    {START_FEN, "E2E4", LEGAL, "e2e4"},
    {START_FEN, "e2-e4", LEGAL, "e2e4"},
    {START_FEN, "g1f3", LEGAL, "g1f3"},
    {START_FEN, "G1-F3", LEGAL, "g1f3"},
    {START_FEN, "g1xf3", LEGAL, "g1f3"},
    // Refusals.
    {START_FEN, "e5", ILLEGAL, ""},
    {START_FEN, "Nf4", ILLEGAL, ""},
    {START_FEN, "exd5", ILLEGAL, ""},
    {START_FEN, "e2e5", ILLEGAL, ""},
    {START_FEN, "e1e2", ILLEGAL, ""},
    {START_FEN, "", UNREADABLE, ""},
    {START_FEN, "  +! ", UNREADABLE, ""},
    {START_FEN, "nf3", UNREADABLE, ""},
    {START_FEN, "z9", UNREADABLE, ""},
    {START_FEN, "e2e9", UNREADABLE, ""},
    {START_FEN, "0000", UNREADABLE, ""},
    {START_FEN, "O-O-O-O", UNREADABLE, ""},
    {START_FEN, "Nf3 Nf6", UNREADABLE, ""},
    {START_FEN, "e2e4e4e4e4e4e4e4e4", UNREADABLE, ""},
};

TEST(MoveTextRead, FindsTheMoveOrSaysWhyNot) {
    for (const ReadCase &c : READ_CASES) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in " + c.fen);
        const ChessPosition position = position_of(c.fen);
        // A fresh move for each row keeps the previous row's result from passing for this one.
        ChessMove move{};
        const MoveReading result = read_move_text(position, c.text, move);
        EXPECT_EQ(static_cast<int>(result), static_cast<int>(c.result));
        if (c.result == MoveReading::Legal) {
            EXPECT_EQ(coordinates_of(move), c.move);
            // Coordinates show only the squares and the promotion piece, so the move is also
            // looked up among the legal moves of the position.
            EXPECT_TRUE(find_legal_move(position, move, nullptr));
        }
    }
}

// The typed text for en passant looks like a plain capture, and coordinates would not show the
// difference, so the flags are compared here.
TEST(MoveTextRead, ReturnsTheFlagsOfTheLegalMove) {
    ChessMove move{};
    ASSERT_EQ(read_move_text(position_of(EN_PASSANT), "exd6", move), MoveReading::Legal);
    EXPECT_EQ(move.flags, MOVE_CAPTURE | MOVE_EN_PASSANT);
    // The same variable is read into again, so equality with MOVE_CASTLING alone also proves that
    // the two flags of the first read are gone.
    ASSERT_EQ(read_move_text(position_of(KIWIPETE), "O-O", move), MoveReading::Legal);
    EXPECT_EQ(move.flags, MOVE_CASTLING);
}

} // namespace
} // namespace rules_test
