// The attack tables, the attack tests with their per-ply cache, the attacker counts and the
// castling test.
#include <cstring>

#include "core/game_moves.h"
#include "movegen/piece_walk.h"
#include "movegen_fixture.h"
#include "tests/support/case_name.h"

namespace movegen_test {
namespace {

using MovegenReach = MovegenFixture;

TEST_F(MovegenReach, TableDescribesTheEmptyBoardWhateverStandsOnIt) {
    // Built on the initial position, which has pieces on 32 squares.
    for (int code = 0; code < 24; ++code)
        for (int a = 21; a <= 98; ++a)
            for (int t = 0; t < 128; ++t) {
                if (!is_playing_square(a)) continue;
                const bool expected = is_playing_square(t) && reaches_on_empty_board(code, a, t);
                ASSERT_EQ((reach_bits[a][t] >> code) & 1u, expected ? 1u : 0u)
                    << code << " " << square_name(a) << " " << t;
            }
}

TEST_F(MovegenReach, DirectionLeadsAlongEveryLine) {
    for (int a = 21; a <= 98; ++a)
        for (int t = 21; t <= 98; ++t) {
            if (!is_playing_square(a) || !((reach_bits[a][t] >> WHITE_QUEEN) & 1u)) continue;
            const int d = direction_table[t - a + 77];
            ASSERT_NE(d, 0);
            int s = a + d;
            for (int n = 1; s != t && n < 7; ++n) s += d;
            ASSERT_EQ(s, t) << square_name(a) << square_name(t);
        }
}

struct AttackCase {
    const char *name;
    const char *diagram;
    bool white; // attacks by White, else by Black
    int target;
    int count;
};

void PrintTo(const AttackCase &c, std::ostream *os) { *os << c.name; }

const AttackCase attack_cases[] = {
    {"white pawn left", "4k3/8/8/8/4P3/8/8/K7", true, sq("d5"), 1},
    {"white pawn right", "4k3/8/8/8/4P3/8/8/K7", true, sq("f5"), 1},
    {"white pawn not ahead", "4k3/8/8/8/4P3/8/8/K7", true, sq("e5"), 0},
    {"white pawn not behind", "4k3/8/8/8/4P3/8/8/K7", true, sq("d3"), 0},
    {"black pawn left", "4k3/8/8/4p3/8/8/8/K7", false, sq("d4"), 1},
    {"black pawn right", "4k3/8/8/4p3/8/8/8/K7", false, sq("f4"), 1},
    {"black pawn not ahead", "4k3/8/8/4p3/8/8/8/K7", false, sq("e4"), 0},
    {"black pawn not behind", "4k3/8/8/4p3/8/8/8/K7", false, sq("d6"), 0},
    {"rook along an empty file", "7k/8/8/8/8/8/8/R6K", true, sq("a8"), 1},
    {"rook blocked by own pawn", "7k/8/8/8/P7/8/8/R6K", true, sq("a8"), 0},
    {"rook blocked by black knight", "7k/8/8/8/n7/8/8/R6K", true, sq("a8"), 0},
    {"rook reaches the blocker", "7k/8/8/8/n7/8/8/R6K", true, sq("a4"), 1},
    {"queen blocked by own rook", "7k/8/8/8/8/8/3R4/3Q3K", true, sq("d8"), 1},
    {"five white attackers", "7Q/8/8/8/3P4/5N2/7B/4R2K", true, sq("e5"), 5},
    {"three black attackers", "3q3k/8/2n5/4p3/8/8/8/K7", false, sq("d4"), 3},
    {"knight and king", "7k/8/8/8/8/3N4/8/K7", true, sq("b2"), 2},
    {"black does not attack with white pieces", "7k/8/8/8/8/8/8/R6K", false, sq("a8"), 0},
    {"target below the board", "4k3/8/8/8/8/8/8/R3K3", true, -11, 0},
    {"target -1", "4k3/8/8/8/8/8/8/R3K3", false, -1, 0},
    {"target on the frame", "4k3/8/8/8/8/8/8/R3K3", true, 20, 0},
    {"target 0", "4k3/8/8/8/8/8/8/R3K3", true, 0, 0},
    {"target above the table", "4k3/8/8/8/8/8/8/R3K3", true, 130, 0},
    {"target far off", "4k3/8/8/8/8/8/8/R3K3", false, 4000, 0},
};

class MovegenAttacks : public MovegenFixture, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(MovegenAttacks, TestAndCount) {
    const AttackCase &c = GetParam();
    set_up_diagram(c.diagram);
    EXPECT_EQ(c.white ? white_attacks(c.target) : black_attacks(c.target), c.count > 0 ? 1 : 0);
    EXPECT_EQ(c.white ? count_white_attackers(c.target) : count_black_attackers(c.target), c.count);
}

INSTANTIATE_TEST_SUITE_P(Movegen, MovegenAttacks, ::testing::ValuesIn(attack_cases),
                         test_support::CaseName());

using MovegenAttackCache = MovegenFixture;

TEST_F(MovegenAttackCache, CachedSquareOfTheOtherColourIsIgnored) {
    set_up_diagram("r6k/8/8/8/8/8/8/7K");
    last_attacker[ply] = sq("a8"); // a Black rook that does attack a1
    EXPECT_EQ(white_attacks(sq("a1")), 0);
    EXPECT_EQ(black_attacks(sq("a1")), 1);
}

TEST_F(MovegenAttackCache, BlockedCachedSliderFallsBackToTheList) {
    set_up_diagram("7k/8/1N6/8/P7/8/8/R6K");
    last_attacker[ply] = sq("a1");
    EXPECT_EQ(white_attacks(sq("a8")), 1);
    EXPECT_EQ(last_attacker[ply], sq("b6"));
    EXPECT_EQ(last_attacker[ply + 1], 0);
}

TEST_F(MovegenAttackCache, SuccessfulCacheIsKept) {
    // Both knights attack d4; the list would find b3 first, the cache names f5.
    set_up_diagram("7k/8/8/5N2/8/1N6/8/7K");
    last_attacker[ply] = sq("f5");
    EXPECT_EQ(white_attacks(sq("d4")), 1);
    EXPECT_EQ(last_attacker[ply], sq("f5"));
    last_attacker[ply] = sq("h1"); // the king does not reach d4
    EXPECT_EQ(white_attacks(sq("d4")), 1);
    EXPECT_EQ(last_attacker[ply], sq("f5"));
}

TEST_F(MovegenAttackCache, SquareListedTwiceIsCountedOnce) {
    set_up_diagram("7k/8/8/8/8/8/8/R6K");
    white_pieces[0] = sq("a1");
    white_pieces[1] = sq("a1");
    white_pieces[2] = sq("h1");
    white_pieces[3] = -1;
    white_pieces_end = 3;
    EXPECT_EQ(count_white_attackers(sq("a5")), 1);
    EXPECT_EQ(count_white_attackers(sq("g2")), 1);
    EXPECT_EQ(count_white_attackers(sq("g1")), 2);
}

// A zone count must equal the sum of the single-square counts, whichever path it takes.
struct ZoneCase {
    const char *name;
    const char *diagram;
    bool white; // attackers of White, else of Black
    int centre;
    int targets[5];
    int n;
};

void PrintTo(const ZoneCase &c, std::ostream *os) { *os << c.name; }

const ZoneCase zone_cases[] = {
    {"king zone: queen, rook and knight",
     "6k1/8/8/8/8/2n5/8/q2rK3",
     true,
     sq("e1"),
     {sq("f1"), sq("d1"), sq("d2"), sq("e2"), sq("f2")},
     5},
    {"king zone: slider blocked",
     "6k1/8/8/8/8/8/3P4/q2rK3",
     true,
     sq("e1"),
     {sq("f1"), sq("d1"), sq("d2"), sq("e2"), sq("f2")},
     5},
    {"black king zone on the edge",
     "7k/8/8/8/8/8/8/R5QK",
     false,
     sq("h8"),
     {sq("h8") + 1, sq("g8"), sq("g7"), sq("h7"), sq("h7") + 1},
     5},
    {"targets beyond the box",
     "6k1/8/8/8/8/8/8/R3K2R",
     false,
     sq("e1"),
     {sq("a8"), sq("h8"), sq("d1"), sq("e2"), sq("f2")},
     5},
    {"targets outside the table", "6k1/8/8/8/8/8/8/R3K2R", false, 5, {-11, 0, 4, 130, 16}, 5},
    {"fewer targets", "6k1/8/8/8/8/8/8/R3K2R", false, sq("b1"), {sq("a1"), sq("c2")}, 2},
};

class MovegenZones : public MovegenFixture, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(MovegenZones, SumOfTheSquareCounts) {
    const ZoneCase &c = GetParam();
    set_up_diagram(c.diagram);
    int expected = 0;
    for (int i = 0; i < c.n; ++i)
        expected +=
            c.white ? count_black_attackers(c.targets[i]) : count_white_attackers(c.targets[i]);
    EXPECT_EQ(c.white ? count_black_attackers_around(c.centre, c.targets, c.n)
                      : count_white_attackers_around(c.centre, c.targets, c.n),
              expected);
}

INSTANTIATE_TEST_SUITE_P(Movegen, MovegenZones, ::testing::ValuesIn(zone_cases),
                         test_support::CaseName());

TEST_F(MovegenAttackCache, ZoneCountsASquareListedTwiceOnce) {
    set_up_diagram("7k/8/8/8/8/8/8/R6K");
    white_pieces[0] = sq("a1");
    white_pieces[1] = sq("a1");
    white_pieces[2] = sq("h1");
    white_pieces[3] = -1;
    white_pieces_end = 3;
    // Around g2: h2 by the king, f1 by the rook, g1 by both, h1 by the rook.
    const int zone[5] = {sq("h2"), sq("f2"), sq("f1"), sq("g1"), sq("h1")};
    EXPECT_EQ(count_white_attackers_around(sq("g2"), zone, 5), 5);
}

// The per-square zone count, summed over a walk of Black's list, against the whole count.
struct ZoneWalkCase {
    const char *name;
    const char *diagram;
    int duplicate; // list index that is set to the square of entry 0, -1 for none
    int stale;     // list index that is set to the White king's square, -1 for none
};

void PrintTo(const ZoneWalkCase &c, std::ostream *os) { *os << c.name; }

const ZoneWalkCase zone_walk_cases[] = {
    {"no attacker", "7k/8/8/8/8/8/8/6K1", -1, -1},
    {"queen, knight and blocked rook", "6rk/8/8/8/8/6p1/4n3/q5K1", -1, -1},
    {"slider blocked in front of the zone", "6qk/8/8/8/8/6p1/8/6K1", -1, -1},
    {"queen listed twice", "7k/8/8/8/8/8/8/q5K1", 1, -1},
    {"entry on a White square", "7k/8/8/8/8/8/4n3/1r4K1", -1, 2},
    {"pawns and king next to the zone", "8/8/8/8/8/5pkp/8/6K1", 2, -1},
};

class MovegenZoneWalk : public MovegenFixture,
                        public ::testing::WithParamInterface<ZoneWalkCase> {};

TEST_P(MovegenZoneWalk, SumsToTheZoneCountWithTheSameHint) {
    const ZoneWalkCase &c = GetParam();
    set_up_diagram(c.diagram);
    if (c.duplicate >= 0 && c.duplicate < black_pieces_end)
        black_pieces[c.duplicate] = black_pieces[0];
    if (c.stale >= 0 && c.stale < black_pieces_end) black_pieces[c.stale] = white_king_square;
    const int k = white_king_square;
    const int zone[5] = {k + 1, k - 1, k + 9, k + 10, k + 11};
    int sum = 0, found = -1;
    walk_pieces<Side::Black>([&](int s) {
        sum += zone_attackers_at<Side::Black>(s, k, zone, found);
        return true;
    });
    last_attacker[ply] = -7;
    EXPECT_EQ(sum, count_black_attackers_around(k, zone, 5));
    EXPECT_EQ(last_attacker[ply], found >= 0 ? found : -7);
}

INSTANTIATE_TEST_SUITE_P(Movegen, MovegenZoneWalk, ::testing::ValuesIn(zone_walk_cases),
                         test_support::CaseName());

struct CastlingCase {
    const char *name;
    const char *diagram;
    int code;
    int legal;
};

void PrintTo(const CastlingCase &c, std::ostream *os) { *os << c.name; }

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
    set_up_diagram(c.diagram);
    int saved_board[BOARD_SIZE];
    std::memcpy(saved_board, board, sizeof board);
    const int saved_king = white_king_square, saved_ply = ply;
    EXPECT_EQ(castling_is_legal(c.code), c.legal);
    EXPECT_EQ(std::memcmp(saved_board, board, sizeof board), 0);
    EXPECT_EQ(white_king_square, saved_king);
    EXPECT_EQ(ply, saved_ply);
}

INSTANTIATE_TEST_SUITE_P(Movegen, MovegenCastling, ::testing::ValuesIn(castling_cases),
                         test_support::CaseName());

using MovegenCastlingState = MovegenFixture;

TEST_F(MovegenCastlingState, GeneratesOneRowUpAndRestoresAStaleKingSquare) {
    set_up_diagram("4r1k1/8/8/8/8/8/8/4K2R"); // the king on e1 is in check
    white_king_square = sq("h1");             // stale: the rook's square
    for (int i = 0; i < MOVE_ROW_SIZE; ++i) move_from[ply * MOVE_ROW_SIZE + i] = -5;
    EXPECT_EQ(castling_is_legal(CASTLE_E1_G1), 0);
    EXPECT_EQ(white_king_square, sq("h1"));
    EXPECT_EQ(black_captures_king, 1);
    for (int i = 0; i < MOVE_ROW_SIZE; ++i) EXPECT_EQ(move_from[ply * MOVE_ROW_SIZE + i], -5);
}

// Each code needs its own wing's right; short is the king's rook on either board.
TEST_F(MovegenCastlingState, EachCodeNeedsItsWingsRight) {
    struct Case {
        const char *diagram;
        int code;
        int wings;
        int legal;
    };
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
        SCOPED_TRACE(::testing::Message()
                     << c.diagram << " code " << c.code << " wings " << c.wings);
        set_up_diagram(c.diagram);
        castling_wings = c.wings;
        EXPECT_EQ(castling_is_legal(c.code), c.legal);
    }
    castling_wings = BOTH_CASTLING_WINGS;
}

TEST_F(MovegenCastlingState, TopPlyHasNoRowAbove) {
    set_up_diagram("4k3/8/8/8/8/8/8/4K2R");
    ply = MOVE_STACK_ROWS - 1;
    EXPECT_EQ(castling_is_legal(CASTLE_E1_G1), 0);
    ply = MOVE_STACK_ROWS - 2;
    EXPECT_EQ(castling_is_legal(CASTLE_E1_G1), 1);
}

} // namespace
} // namespace movegen_test
