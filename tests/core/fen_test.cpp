// Reading and writing FEN: what is read, what is settled silently and what is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/core/rules_fixture.h"

namespace rules_test {
namespace {

// Feeds FEN texts to the reader and compares what the writer gives back. Texts that can be read go
// through a parameterised round trip, where the written form may differ from the input because the
// reader settles defaults and drops rights that the board does not support. Texts that must be
// refused run in one loop, which checks the exact reason and that the caller's position is left as
// it was. The last tests cover length limits: a view that ends early, a text over the maximum and
// an output buffer that is too small.
struct RoundTripCase {
    const char *what;
    const char *text;
    // Differs from the text wherever the reader settles something: blanks, missing clocks, the
    // order of the rights or a right without its rook.
    const char *written;
};

// Rights follow the board: with rooks only on a8 and h1, KQkq comes back as Kq. An en-passant
// square survives only behind a pawn that can just have made its double step, so d6 stays with
// White to move and a Black pawn on d5. In the row with 61 pieces, b6 and c7 are empty because a
// knight on either would check the king on a8, and the side not to move may not be in check.
const RoundTripCase ROUND_TRIP_CASES[] = {
    {"the initial position", START_FEN, START_FEN},
    {"a middle game with every right",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"blanks anywhere", "  \t4k3/8/8/8/8/8/8/4K3   b  -   -  12\t 40 \r\n",
     "4k3/8/8/8/8/8/8/4K3 b - - 12 40"},
    {"both clocks left out", "4k3/8/8/8/8/8/8/4K3 w - -", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    {"the full-move number left out", "4k3/8/8/8/8/8/8/4K3 w - - 7",
     "4k3/8/8/8/8/8/8/4K3 w - - 7 1"},
    {"a full-move number of 0", "4k3/8/8/8/8/8/8/4K3 w - - 0 0", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    {"rights in any order", "r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1",
     "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
    {"rights without their rook are dropped", "r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1",
     "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1"},
    {"rights without their king are dropped", "r3k2r/8/8/8/8/8/8/R2K3R w KQkq - 0 1",
     "r3k2r/8/8/8/8/8/8/R2K3R w kq - 0 1"},
    {"an en-passant square behind a pawn that just moved",
     "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2",
     "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2"},
    {"an en-passant square of the wrong rank is dropped", "4k3/8/8/8/4P3/8/8/4K3 w - e3 0 1",
     "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1"},
    {"an en-passant square with no pawn in front is dropped", "4k3/8/8/8/8/8/8/4K3 b - e3 0 1",
     "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},
    {"an en-passant square whose start square is taken is dropped",
     "4k3/8/8/8/4P3/8/4N3/4K3 b - e3 0 1", "4k3/8/8/8/4P3/8/4N3/4K3 b - - 0 1"},
    {"a promoted set: 8 queens and no pawn", "QQQQQQQQ/8/8/8/8/8/8/k1K5 b - - 0 60",
     "QQQQQQQQ/8/8/8/8/8/8/k1K5 b - - 0 60"},
    // Material is free: composed studies and set-up boards hold any.
    {"nine pawns", "4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1",
     "4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1"},
    {"more than 16 pieces", "4k3/8/8/8/8/NNNN4/PPPPPPPP/RNBQKBNR w - - 0 1",
     "4k3/8/8/8/8/NNNN4/PPPPPPPP/RNBQKBNR w - - 0 1"},
    {"more pieces than missing pawns", "4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1",
     "4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1"},
    {"a study's material", "1Kq5/1pr3P1/1k1rpb2/8/4r3/n2pp3/pp3ppP/8 w - - 0 1",
     "1Kq5/1pr3P1/1k1rpb2/8/4r3/n2pp3/pp3ppP/8 w - - 0 1"},
    {"a side of 61 pieces",
     "kNNNNNNN/NN1NNNNN/N1NNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNNK w - - 0 1",
     "kNNNNNNN/NN1NNNNN/N1NNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNNK w - - 0 1"},
};

// GoogleTest finds this overload by argument type and prints the FEN in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const RoundTripCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class FenRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// A null result from read_fen means success. Reading is an ASSERT because writing a position that
// was not read would only add a misleading second failure.
TEST_P(FenRoundTrip, ReadsAndWritesBack) {
    const RoundTripCase &c = GetParam();
    ChessPosition position;
    ASSERT_EQ(read_fen(c.text, position), nullptr) << c.what;
    EXPECT_EQ(fen_of(position), c.written) << c.what;
}

// Each row becomes a test of its own, so a new case needs only a new row in the table.
INSTANTIATE_TEST_SUITE_P(Cases, FenRoundTrip, ::testing::ValuesIn(ROUND_TRIP_CASES), NamedByWhat());

struct RefusalCase {
    const char *text;
    // Compared in full, so rewording a message of the reader means changing it here too.
    const char *reason;
};

// Fields may be missing only from the clocks on, but a clock that is present must be well formed:
// -1, x and 1000000 are refused, the last being one above the limit. Ranks must add up exactly:
// 4K4 gives 4+1+4 = 9 squares and 4K2 gives 7. In the last two rows White is to move while Black's
// king is attacked, by the rook on h8 along the rank and by the king on e1 next to it.
const RefusalCase REFUSAL_CASES[] = {
    {"", "a FEN needs placement, side to move, castling and en-passant fields"},
    {"4k3/8/8/8/8/8/8/4K3 w -",
     "a FEN needs placement, side to move, castling and en-passant fields"},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e2e4", "there is more text after the full-move number"},
    {"4k3/8/8/8/8/8/4K3 w - - 0 1", "the placement does not have 8 ranks"},
    {"4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", "the placement has more than 8 ranks"},
    {"4k3/8/8/8/8/8/8/4K4 w - - 0 1", "a rank of the placement does not have 8 squares"},
    {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "a rank of the placement does not have 8 squares"},
    {"4k3/8/8/8/8/9/8/4K3 w - - 0 1", "the placement holds a character that is no piece"},
    {"4k3/8/8/8/8/8/8/4X3 w - - 0 1", "the placement holds a character that is no piece"},
    {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "the side to move is not 'w' or 'b'"},
    {"4k3/8/8/8/8/8/8/4K3 white - - 0 1", "the side to move is not 'w' or 'b'"},
    {"4k3/8/8/8/8/8/8/4K3 w KX - 0 1", "the castling field is not '-' or letters of KQkq"},
    {"4k3/8/8/8/8/8/8/4K3 w - e9 0 1", "the en-passant field is not '-' or a square"},
    {"4k3/8/8/8/8/8/8/4K3 w - e 0 1", "the en-passant field is not '-' or a square"},
    {"4k3/8/8/8/8/8/8/4K3 w - - -1 1", "the half-move clock is not a number from 0 to 999999"},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1000000",
     "the full-move number is not a number from 0 to 999999"},
    {"4k3/8/8/8/8/8/8/4K3 w - - x 1", "the half-move clock is not a number from 0 to 999999"},
    {"8/8/8/8/8/8/8/4K3 w - - 0 1", "Black must have exactly one king"},
    {"4k3/8/8/8/8/8/8/8 w - - 0 1", "White must have exactly one king"},
    {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "White must have exactly one king"},
    {"3kk3/8/8/8/8/8/8/4K3 w - - 0 1", "Black must have exactly one king"},
    {"4k3/8/8/8/8/8/8/3PK3 w - - 0 1", "a pawn stands on the first or last rank"},
    {"3pk3/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn stands on the first or last rank"},
    {"4k2R/8/8/8/8/8/8/4K3 w - - 0 1", "the side not to move is in check"},
    {"8/8/8/8/8/8/3k4/4K3 w - - 0 1", "the side not to move is in check"},
};

// The checks are EXPECTs, so one wrong row does not hide the results of the rows after it.
TEST(FenRefusal, GivesTheReasonAndKeepsThePosition) {
    for (const RefusalCase &c : REFUSAL_CASES) {
        ChessPosition position;
        // Set again for each row: a reader that wrote part of a refused text would then show up
        // against the initial position, and damage from one row cannot reach the next.
        set_start_position(position);
        const char *why = read_fen(c.text, position);
        // EXPECT_STREQ accepts a null pointer, so a text that is read by mistake fails here with a
        // message rather than crashing.
        EXPECT_STREQ(why, c.reason) << c.text;
        EXPECT_EQ(fen_of(position), START_FEN) << c.text;
    }
}

TEST(FenRefusal, ReadsNoFurtherThanTheTextsLength) {
    // The view ends before the clocks; the bytes after it are not read.
    const char text[] = "4k3/8/8/8/8/8/8/4K3 w - - 5 9";
    ChessPosition position;
    // Taking 4 off the length cuts " 5 9", so the clocks must come out as the defaults 0 and 1.
    // Clocks of 5 and 9 would mean that the reader went on to the terminating null.
    ASSERT_EQ(read_fen(std::string_view(text, std::strlen(text) - 4), position), nullptr);
    EXPECT_EQ(fen_of(position), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    // One character above the limit, and all blanks: the reason must be the length, not the
    // missing fields.
    const std::string long_text(FEN_MAX_LENGTH + 1, ' ');
    EXPECT_STREQ(read_fen(long_text, position), "the FEN is too long");
}

// The return value is the length of the whole FEN whatever the buffer holds, so a caller can tell
// a cut text by comparing it with the size.
TEST(FenWrite, CutsToTheBufferAndReturnsTheFullLength) {
    ChessPosition position;
    set_start_position(position);
    char text[10];
    // Filling the buffer leaves no zero byte in it, so the comparison below passes only if
    // write_fen ends the text itself.
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(write_fen(position, text, sizeof text), static_cast<int>(std::strlen(START_FEN)));
    // Ten bytes hold nine characters and the terminator.
    EXPECT_STREQ(text, "rnbqkbnr/");
    // With size 0 there is no room even for a terminator, and the call only measures.
    EXPECT_EQ(write_fen(position, text, 0), static_cast<int>(std::strlen(START_FEN)));
}

} // namespace
} // namespace rules_test
