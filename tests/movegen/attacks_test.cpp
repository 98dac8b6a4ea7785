// The attack tables, the attack tests with their per-ply cache and the castling test.
#include <cstring>

#include "core/game_moves.h"
#include "movegen_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/test_engine.h"

namespace movegen_test {
namespace {

using MovegenReach = MovegenFixture;

TEST_F(MovegenReach, TableDescribesTheEmptyBoardWhateverStandsOnIt) {
    // Built on the initial position, which has pieces on 32 squares.
    for (int code = 0; code < 24; ++code)
        for (int a = 21; a <= 98; ++a)
            for (int t = 0; t < 128; ++t) {
                // The range 21 to 98 also holds frame columns, such as 29 and 30, which no piece
                // can stand on; only the from-square is skipped for that.
                if (!is_playing_square(a)) continue;
                // Frame targets are kept in the loop on purpose: their bits must be clear for
                // every piece code. The order of the && matters too, as the reference rule is then
                // asked only about real squares.
                const bool expected = is_playing_square(t) && reaches_on_empty_board(code, a, t);
                // One table entry packs all 24 piece codes, one bit each, so a wrong bit for one
                // piece shows up apart from its neighbours.
                ASSERT_EQ((reach_bits[a][t] >> code) & 1u, expected ? 1u : 0u)
                    << code << " " << square_name(a) << " " << t;
            }
}

TEST_F(MovegenReach, DirectionLeadsAlongEveryLine) {
    for (int a = 21; a <= 98; ++a)
        for (int t = 21; t <= 98; ++t) {
            // The queen's bit picks exactly the pairs that share a rank, file or diagonal; for
            // other pairs this test asks nothing of the direction table.
            if (!is_playing_square(a) || !((reach_bits[a][t] >> WHITE_QUEEN) & 1u)) continue;
            // The difference t - a runs from 21 - 98 = -77 to 98 - 21 = 77, so adding 77 maps it
            // to the indices 0 to 154.
            const int d = direction_table[t - a + 77];
            ASSERT_NE(d, 0);
            int s = a + d;
            // The first step is already in s, so the walk takes at most seven, the longest line on
            // the board. From 21 to 98 with a step of 11 it goes to 32 and then needs six more
            // turns to reach 98. A wrong direction runs out of steps elsewhere, and the next
            // assertion catches it.
            for (int n = 1; s != t && n < 7; ++n) s += d;
            ASSERT_EQ(s, t) << square_name(a) << square_name(t);
        }
}

struct AttackCase {
    const char *name;
    const char *diagram;
    bool white; // attacks by White, else by Black
    // May lie off the board, even below zero or far beyond the tables; the answer must then be
    // "not attacked".
    int target;
    bool attacked;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages; without
// it a failing case would be shown as raw bytes.
void PrintTo(const AttackCase &c, std::ostream *os) { *os << c.name; }

// The diagrams are the piece placement field of a FEN, rank 8 first. In "queen blocked by own
// rook" d8 still counts as attacked, because the rook on d2 in front of the queen reaches it.
const AttackCase attack_cases[] = {
    {"white pawn left", "4k3/8/8/8/4P3/8/8/K7", true, sq("d5"), true},
    {"white pawn right", "4k3/8/8/8/4P3/8/8/K7", true, sq("f5"), true},
    {"white pawn not ahead", "4k3/8/8/8/4P3/8/8/K7", true, sq("e5"), false},
    {"white pawn not behind", "4k3/8/8/8/4P3/8/8/K7", true, sq("d3"), false},
    {"black pawn left", "4k3/8/8/4p3/8/8/8/K7", false, sq("d4"), true},
    {"black pawn right", "4k3/8/8/4p3/8/8/8/K7", false, sq("f4"), true},
    {"black pawn not ahead", "4k3/8/8/4p3/8/8/8/K7", false, sq("e4"), false},
    {"black pawn not behind", "4k3/8/8/4p3/8/8/8/K7", false, sq("d6"), false},
    {"rook along an empty file", "7k/8/8/8/8/8/8/R6K", true, sq("a8"), true},
    {"rook blocked by own pawn", "7k/8/8/8/P7/8/8/R6K", true, sq("a8"), false},
    {"rook blocked by black knight", "7k/8/8/8/n7/8/8/R6K", true, sq("a8"), false},
    {"rook reaches the blocker", "7k/8/8/8/n7/8/8/R6K", true, sq("a4"), true},
    {"queen blocked by own rook", "7k/8/8/8/8/8/3R4/3Q3K", true, sq("d8"), true},
    {"five white attackers", "7Q/8/8/8/3P4/5N2/7B/4R2K", true, sq("e5"), true},
    {"three black attackers", "3q3k/8/2n5/4p3/8/8/8/K7", false, sq("d4"), true},
    {"knight and king", "7k/8/8/8/8/3N4/8/K7", true, sq("b2"), true},
    {"black does not attack with white pieces", "7k/8/8/8/8/8/8/R6K", false, sq("a8"), false},
    {"target below the board", "4k3/8/8/8/8/8/8/R3K3", true, -11, false},
    {"target -1", "4k3/8/8/8/8/8/8/R3K3", false, -1, false},
    {"target on the frame", "4k3/8/8/8/8/8/8/R3K3", true, 20, false},
    {"target 0", "4k3/8/8/8/8/8/8/R3K3", true, 0, false},
    {"target above the table", "4k3/8/8/8/8/8/8/R3K3", true, 130, false},
    {"target far off", "4k3/8/8/8/8/8/8/R3K3", false, 4000, false},
};

// The fixture already brings the GoogleTest base class, so the parameter is added through
// WithParamInterface; TestWithParam would bring in that base a second time.
class MovegenAttacks : public MovegenFixture, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(MovegenAttacks, AttackTest) {
    const AttackCase &c = GetParam();
    set_up_diagram(pos, c.diagram);
    // The answer is a plain 1 or 0, not a count: e5 with five attackers must also give 1.
    EXPECT_EQ(c.white ? white_attacks(pos, c.target) : black_attacks(pos, c.target),
              c.attacked ? 1 : 0);
}

// GoogleTest refuses two cases with the same generated name in one suite, so a new row needs a
// name of its own.
INSTANTIATE_TEST_SUITE_P(Movegen, MovegenAttacks, ::testing::ValuesIn(attack_cases),
                         test_support::CaseName());

using MovegenAttackCache = MovegenFixture;

TEST_F(MovegenAttackCache, CachedSquareOfTheOtherColourIsIgnored) {
    set_up_diagram(pos, "r6k/8/8/8/8/8/8/7K");
    pos.last_attacker[pos.ply] = sq("a8"); // a Black rook that does attack a1
    // White has only the king on h1, so a 1 here could come only from using the cached square
    // without checking whose piece stands there.
    EXPECT_EQ(white_attacks(pos, sq("a1")), 0);
    EXPECT_EQ(black_attacks(pos, sq("a1")), 1);
}

// The pawn on a4 stops the cached rook on its way to a8, but the knight on b6 does reach it. The
// cache may thus only suggest a piece: its path must be tested again, and a failure must not end
// the search.
TEST_F(MovegenAttackCache, BlockedCachedSliderFallsBackToTheList) {
    set_up_diagram(pos, "7k/8/1N6/8/P7/8/8/R6K");
    pos.last_attacker[pos.ply] = sq("a1");
    EXPECT_EQ(white_attacks(pos, sq("a8")), 1);
    EXPECT_EQ(pos.last_attacker[pos.ply], sq("b6"));
    // The new attacker is stored for the current ply alone; the next ply's entry keeps its 0.
    EXPECT_EQ(pos.last_attacker[pos.ply + 1], 0);
}

TEST_F(MovegenAttackCache, SuccessfulCacheIsKept) {
    // Both knights attack d4; the list would find b3 first, the cache names f5.
    set_up_diagram(pos, "7k/8/8/5N2/8/1N6/8/7K");
    pos.last_attacker[pos.ply] = sq("f5");
    EXPECT_EQ(white_attacks(pos, sq("d4")), 1);
    EXPECT_EQ(pos.last_attacker[pos.ply], sq("f5"));
    pos.last_attacker[pos.ply] = sq("h1"); // the king does not reach d4
    // The cached king fails, so the answer comes from the piece list, and the attacker found there
    // replaces h1 in the cache.
    EXPECT_EQ(white_attacks(pos, sq("d4")), 1);
    EXPECT_EQ(pos.last_attacker[pos.ply], sq("f5"));
}

struct CastlingCase {
    const char *name;
    const char *diagram;
    // Not always a White castling code: the last rows pass others, which must be refused.
    int code;
    int legal;
};

void PrintTo(const CastlingCase &c, std::ostream *os) { *os << c.name; }

// The king's start, crossing and target squares must not be attacked, while the rook's square may
// be. On the long wing the extra square (b1, or g1 with the king on d1) must be empty but may be
// attacked. On the turned board the king starts on d1, so short castling goes to b1 and long to
// f1.
const CastlingCase castling_cases[] = {
    {"short: free", "4k3/8/8/8/8/8/8/4K2R", CASTLE_E1_G1, 1},
    {"short: king in check", "4r1k1/8/8/8/8/8/8/4K2R", CASTLE_E1_G1, 0},
    {"short: f1 attacked", "5rk1/8/8/8/8/8/8/4K2R", CASTLE_E1_G1, 0},
    {"short: g1 attacked", "k5r1/8/8/8/8/8/8/4K2R", CASTLE_E1_G1, 0},
    {"short: only h1 attacked", "k6r/8/8/8/8/8/8/4K2R", CASTLE_E1_G1, 1},
    {"short: own piece on f1", "4k3/8/8/8/8/8/8/4KB1R", CASTLE_E1_G1, 0},
    {"short: black piece on g1", "4k3/8/8/8/8/8/8/4K1nR", CASTLE_E1_G1, 0},
    {"short: no rook", "4k3/8/8/8/8/8/8/4K3", CASTLE_E1_G1, 0},
    {"short: black rook on h1", "4k3/8/8/8/8/8/8/4K2r", CASTLE_E1_G1, 0},
    {"short: king away", "4k3/8/8/8/8/8/5K2/7R", CASTLE_E1_G1, 0},
    {"short: pawn on g2 covers f1", "4k3/8/8/8/8/8/6p1/4K2R", CASTLE_E1_G1, 0},
    {"short: pawn on h2 covers g1", "4k3/8/8/8/8/8/7p/4K2R", CASTLE_E1_G1, 0},
    {"short: pawn on f2 gives check", "4k3/8/8/8/8/8/5p2/4K2R", CASTLE_E1_G1, 0},
    {"short: knight covers g1", "4k3/8/8/8/8/7n/8/4K2R", CASTLE_E1_G1, 0},
    {"short: bishop covers f1", "4k3/8/b7/8/8/8/8/4K2R", CASTLE_E1_G1, 0},
    {"short: bishop blocked", "4k3/8/b7/8/8/8/4P3/4K2R", CASTLE_E1_G1, 1},
    {"long: free", "4k3/8/8/8/8/8/8/R3K3", CASTLE_E1_C1, 1},
    {"long: b1 attacked but empty", "1r2k3/8/8/8/8/8/8/R3K3", CASTLE_E1_C1, 1},
    {"long: a1 attacked", "r3k3/8/8/8/8/8/8/R3K3", CASTLE_E1_C1, 1},
    {"long: c1 attacked", "2r1k3/8/8/8/8/8/8/R3K3", CASTLE_E1_C1, 0},
    {"long: d1 attacked", "3rk3/8/8/8/8/8/8/R3K3", CASTLE_E1_C1, 0},
    {"long: b1 occupied", "4k3/8/8/8/8/8/8/RN2K3", CASTLE_E1_C1, 0},
    {"turned short: free", "3k4/8/8/8/8/8/8/R2K4", CASTLE_D1_B1, 1},
    {"turned short: b1 attacked", "1r1k4/8/8/8/8/8/8/R2K4", CASTLE_D1_B1, 0},
    {"turned short: c1 attacked", "2rk4/8/8/8/8/8/8/R2K4", CASTLE_D1_B1, 0},
    {"turned short: a1 attacked", "r2k4/8/8/8/8/8/8/R2K4", CASTLE_D1_B1, 1},
    {"turned short: in check", "3r3k/8/8/8/8/8/8/R2K4", CASTLE_D1_B1, 0},
    {"turned short: c1 occupied", "3k4/8/8/8/8/8/8/R1BK4", CASTLE_D1_B1, 0},
    {"turned long: free", "3k4/8/8/8/8/8/8/3K3R", CASTLE_D1_F1, 1},
    {"turned long: g1 attacked but empty", "3k2r1/8/8/8/8/8/8/3K3R", CASTLE_D1_F1, 1},
    {"turned long: f1 attacked", "3k1r2/8/8/8/8/8/8/3K3R", CASTLE_D1_F1, 0},
    {"turned long: e1 attacked", "3kr3/8/8/8/8/8/8/3K3R", CASTLE_D1_F1, 0},
    {"turned long: g1 occupied", "3k4/8/8/8/8/8/8/3K2NR", CASTLE_D1_F1, 0},
    {"turned long on a normal board", "4k3/8/8/8/8/8/8/4K2R", CASTLE_D1_F1, 0},
    {"no castling code 0", "4k3/8/8/8/8/8/8/R3K2R", 0, 0},
    {"human's code", "4k3/8/8/8/8/8/8/R3K2R", CASTLE_E8_G8, 0},
    {"code 128", "4k3/8/8/8/8/8/8/R3K2R", 128, 0},
    {"code 133", "4k3/8/8/8/8/8/8/R3K2R", 133, 0},
};

class MovegenCastling : public MovegenFixture,
                        public ::testing::WithParamInterface<CastlingCase> {};

TEST_P(MovegenCastling, LegalityLeavesThePositionAsItWas) {
    const CastlingCase &c = GetParam();
    set_up_diagram(pos, c.diagram);
    int saved_board[BOARD_SIZE];
    std::memcpy(saved_board, pos.board, sizeof pos.board);
    // With the board, these are what trying out the castling could disturb. They are compared
    // after legal and illegal cases alike, so an early refusal must leave them intact too.
    const int saved_king = pos.white_king_square, saved_ply = pos.ply;
    EXPECT_EQ(castling_is_legal(pos, c.code), c.legal);
    EXPECT_EQ(std::memcmp(saved_board, pos.board, sizeof pos.board), 0);
    EXPECT_EQ(pos.white_king_square, saved_king);
    EXPECT_EQ(pos.ply, saved_ply);
}

INSTANTIATE_TEST_SUITE_P(Movegen, MovegenCastling, ::testing::ValuesIn(castling_cases),
                         test_support::CaseName());

using MovegenCastlingState = MovegenFixture;

TEST_F(MovegenCastlingState, GeneratesOneRowUpAndRestoresAStaleKingSquare) {
    set_up_diagram(pos, "4r1k1/8/8/8/8/8/8/4K2R"); // the king on e1 is in check
    pos.white_king_square = sq("h1");              // stale: the rook's square
    // Marks the current ply's row with -5, which is no square, so that any write to it shows. The
    // moves are one flat array, hence the offset of ply times row size.
    for (int i = 0; i < MOVE_ROW_SIZE; ++i) pos.move_from[pos.ply * MOVE_ROW_SIZE + i] = -5;
    EXPECT_EQ(castling_is_legal(pos, CASTLE_E1_G1), 0);
    // The caller's value comes back exactly, even though it was wrong; it is not corrected to e1.
    EXPECT_EQ(pos.white_king_square, sq("h1"));
    // Unlike the king square, this flag is not put back: it reads 1 after the call, as the rook on
    // e8 can take on e1.
    EXPECT_EQ(pos.black_captures_king, 1);
    for (int i = 0; i < MOVE_ROW_SIZE; ++i)
        EXPECT_EQ(pos.move_from[pos.ply * MOVE_ROW_SIZE + i], -5);
}

// Each code needs its own wing's right; short is the king's rook on either board.
TEST_F(MovegenCastlingState, EachCodeNeedsItsWingsRight) {
    struct Case {
        const char *diagram;
        int code;
        int wings;
        int legal;
    };
    // Both rooks and the king are at home and no path is blocked or attacked, so the wings alone
    // decide each row.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R", CASTLE_E1_G1, CASTLE_SHORT_WING, 1},
        {"4k3/8/8/8/8/8/8/R3K2R", CASTLE_E1_G1, CASTLE_LONG_WING, 0},
        {"4k3/8/8/8/8/8/8/R3K2R", CASTLE_E1_C1, CASTLE_LONG_WING, 1},
        {"4k3/8/8/8/8/8/8/R3K2R", CASTLE_E1_C1, CASTLE_SHORT_WING, 0},
        {"3k4/8/8/8/8/8/8/R2K3R", CASTLE_D1_B1, CASTLE_SHORT_WING, 1},
        {"3k4/8/8/8/8/8/8/R2K3R", CASTLE_D1_B1, CASTLE_LONG_WING, 0},
        {"3k4/8/8/8/8/8/8/R2K3R", CASTLE_D1_F1, CASTLE_LONG_WING, 1},
        {"3k4/8/8/8/8/8/8/R2K3R", CASTLE_D1_F1, CASTLE_SHORT_WING, 0},
        {"4k3/8/8/8/8/8/8/R3K2R", CASTLE_E1_G1, 0, 0},
    };
    for (const Case &c : cases) {
        // The rows share one test and a failed EXPECT does not stop the loop; the trace tells
        // which row failed.
        SCOPED_TRACE(::testing::Message()
                     << c.diagram << " code " << c.code << " wings " << c.wings);
        set_up_diagram(pos, c.diagram);
        // Set after the diagram, so that the row's rights are the ones in force at the call
        // whatever the set-up leaves there.
        pos.castling_wings = c.wings;
        EXPECT_EQ(castling_is_legal(pos, c.code), c.legal);
    }
    // The last row leaves no rights at all; the fixture's position gets both back before the test
    // ends.
    pos.castling_wings = BOTH_CASTLING_WINGS;
}

TEST_F(MovegenCastlingState, TopPlyHasNoRowAbove) {
    set_up_diagram(pos, "4k3/8/8/8/8/8/8/4K2R");
    // The check generates into the row at ply + 1, which would here be MOVE_STACK_ROWS, one past
    // the last. It must answer 0 although the castling itself is legal.
    pos.ply = MOVE_STACK_ROWS - 1;
    EXPECT_EQ(castling_is_legal(pos, CASTLE_E1_G1), 0);
    // One ply lower, the row above is the last one of the stack, and the same castling is
    // accepted.
    pos.ply = MOVE_STACK_ROWS - 2;
    EXPECT_EQ(castling_is_legal(pos, CASTLE_E1_G1), 1);
}

} // namespace
} // namespace movegen_test
