// Tests of the pawn tests, the pawn-structure term and the pawn cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "eval/evaluate.h"
#include "eval_positions.h"
#include "tests/support/test_engine.h"

namespace {

class EvalPawns : public EvalFixture {};

TEST_F(EvalPawns, PawnTestsLookOnlyAtPawnsOnRanksTwoToSeven) {
    using PawnTest = bool (*)(EvalState &, int);
    struct Case {
        const char *what;
        PawnTest test;
        const char *pawn;
        std::vector<Placed> others;
        int expected;
    };
    const int P = WHITE_PAWN, p = BLACK_PAWN;
    const Case cases[] = {
        {"isolated alone", white_pawn_isolated, "e4", {}, 1},
        {"isolated, own pawn on d7", white_pawn_isolated, "e4", {{sq("d7"), P}}, 0},
        {"isolated, own pawn on f2", white_pawn_isolated, "e4", {{sq("f2"), P}}, 0},
        {"isolated, own pawn on d8 not looked at", white_pawn_isolated, "e4", {{sq("d8"), P}}, 1},
        {"isolated, own pawn on d1 not looked at", white_pawn_isolated, "e4", {{sq("d1"), P}}, 1},
        {"isolated, enemy pawn beside", white_pawn_isolated, "e4", {{sq("d4"), p}}, 1},
        {"isolated a-file, pawn on h3", white_pawn_isolated, "a4", {{sq("h3"), P}}, 1},
        {"isolated h-file, pawn on a5", white_pawn_isolated, "h4", {{sq("a5"), P}}, 1},
        {"unsupported, own pawn on d3", white_pawn_unsupported, "e4", {{sq("d3"), P}}, 0},
        {"unsupported, own pawn beside", white_pawn_unsupported, "e4", {{sq("f4"), P}}, 0},
        {"unsupported, own pawn on f2", white_pawn_unsupported, "e4", {{sq("f2"), P}}, 0},
        {"unsupported, own pawn ahead", white_pawn_unsupported, "e4", {{sq("d5"), P}}, 1},
        {"unsupported, own pawn on d1 not looked at",
         white_pawn_unsupported,
         "e4",
         {{sq("d1"), P}},
         1},
        {"passed alone", white_pawn_passed, "e4", {}, 1},
        {"passed, enemy on e7", white_pawn_passed, "e4", {{sq("e7"), p}}, 0},
        {"passed, enemy on d5", white_pawn_passed, "e4", {{sq("d5"), p}}, 0},
        {"passed, enemy on f7", white_pawn_passed, "e4", {{sq("f7"), p}}, 0},
        {"passed, enemy beside", white_pawn_passed, "e4", {{sq("d4"), p}}, 1},
        {"passed, enemy on c5", white_pawn_passed, "e4", {{sq("c5"), p}}, 1},
        {"passed, enemy on e8 not looked at", white_pawn_passed, "e4", {{sq("e8"), p}}, 1},
        {"passed, own pawn ahead", white_pawn_passed, "e4", {{sq("e6"), P}}, 1},
        {"passed a-file, enemy on h5", white_pawn_passed, "a4", {{sq("h5"), p}}, 1},
        {"black isolated, own pawn on d2", black_pawn_isolated, "e5", {{sq("d2"), p}}, 0},
        {"black isolated, own pawn on d1 not looked at",
         black_pawn_isolated,
         "e5",
         {{sq("d1"), p}},
         1},
        {"black isolated, own pawn on f8 not looked at",
         black_pawn_isolated,
         "e5",
         {{sq("f8"), p}},
         1},
        {"black unsupported, own pawn on d6", black_pawn_unsupported, "e5", {{sq("d6"), p}}, 0},
        {"black unsupported, own pawn beside", black_pawn_unsupported, "e5", {{sq("f5"), p}}, 0},
        {"black unsupported, own pawn ahead", black_pawn_unsupported, "e5", {{sq("d4"), p}}, 1},
        {"black unsupported, own pawn on f8 not looked at",
         black_pawn_unsupported,
         "e5",
         {{sq("f8"), p}},
         1},
        {"black passed, enemy on e2", black_pawn_passed, "e5", {{sq("e2"), P}}, 0},
        {"black passed, enemy on f4", black_pawn_passed, "e5", {{sq("f4"), P}}, 0},
        {"black passed, enemy on e1 not looked at", black_pawn_passed, "e5", {{sq("e1"), P}}, 1},
        {"black passed, enemy beside", black_pawn_passed, "e5", {{sq("f5"), P}}, 1},
        {"black passed, enemy behind", black_pawn_passed, "e5", {{sq("d6"), P}}, 1},
    };
    for (const Case &c : cases) {
        const bool white = c.test == white_pawn_isolated || c.test == white_pawn_unsupported ||
                           c.test == white_pawn_passed;
        place_pieces(pos, {{sq(c.pawn), white ? P : p}});
        for (const Placed &o : c.others) pos.board[o.square] = o.code;
        rebuild_piece_lists(pos);
        EXPECT_EQ(c.test(pos, sq(c.pawn)), c.expected) << c.what;
    }
}

// Pawn-structure values in tenths; the comments give each pawn's terms.
TEST_F(EvalPawns, StructureValues) {
    struct Case {
        const char *what;
        int colour;
        std::vector<Placed> pieces;
        int expected;
    };
    const int P = WHITE_PAWN, p = BLACK_PAWN;
    const int N = WHITE_KNIGHT, n = BLACK_KNIGHT;
    const Case cases[] = {
        // Pawns on the a-file, all isolated (-220 each) and passed (80 + t*t*23 each).
        {"a2", 1, {{sq("a2"), P}}, -140},
        {"a2 a3: doubled -100", 1, {{sq("a2"), P}, {sq("a3"), P}}, 183 - 440 - 100},
        {"a2..a4: tripled -280", 1, {{sq("a2"), P}, {sq("a3"), P}, {sq("a4"), P}}, 355 - 660 - 280},
        {"a2..a5: four -640",
         1,
         {{sq("a2"), P}, {sq("a3"), P}, {sq("a4"), P}, {sq("a5"), P}},
         642 - 880 - 640},
        {"a2..a6: five, no doubled penalty",
         1,
         {{sq("a2"), P}, {sq("a3"), P}, {sq("a4"), P}, {sq("a5"), P}, {sq("a6"), P}},
         1090 - 1100},
        // Isolated -200 when the file holds an enemy pawn: e4 centre 2*70 (colour 2: 2*54),
        // e7 isolated for Black.
        {"e4 against e7", 1, {{sq("e4"), P}, {sq("e7"), p}}, 140 - 200 + 200},
        {"e4 against e7, turned board", 2, {{sq("e4"), P}, {sq("e7"), p}}, 108 - 200 + 200},
        // d4 unsupported (-120), centre 108, passed 80+4*23; e5 centre 210, passed 80+9*23.
        {"d4 e5", 1, {{sq("d4"), P}, {sq("e5"), P}}, 108 + 172 + 210 + 287 - 120},
        {"d5 e4 for Black", 1, {{sq("d5"), p}, {sq("e4"), p}}, -(108 + 172 + 210 + 287 - 120)},
        // A Black pawn on d7 stops both and makes d4's weakness -80; it is isolated itself.
        {"d4 e5 against d7",
         1,
         {{sq("d4"), P}, {sq("e5"), P}, {sq("d7"), p}},
         108 + 210 - 80 + 200},
        // Side by side from the fourth rank: +60 each; the stop squares are guarded (+3).
        {"d5 e5", 1, {{sq("d5"), P}, {sq("e5"), P}}, 120 + 162 + 210 + 2 * (80 + 9 * 26)},
        // Three in a row: +60 per neighbour, the middle pawn has two; all stops guarded.
        {"d5 e5 f5",
         1,
         {{sq("d5"), P}, {sq("e5"), P}, {sq("f5"), P}},
         240 + 162 + 210 + 69 + 3 * (80 + 9 * 26)},
        // h4 and a5 follow each other as bits but are not neighbours: both isolated and passed.
        {"h4 a5", 1, {{sq("h4"), P}, {sq("a5"), P}}, -440 + (80 + 4 * 23) + (80 + 9 * 23)},
        {"d3 e3, too far back for the pair bonus",
         1,
         {{sq("d3"), P}, {sq("e3"), P}},
         54 + 70 + 2 * (80 + 26)},
        {"d4 e4 for Black",
         1,
         {{sq("d4"), p}, {sq("e4"), p}},
         -(120 + 162 + 210 + 2 * (80 + 9 * 26))},
        {"d6 e6 for Black", 1, {{sq("d6"), p}, {sq("e6"), p}}, -(54 + 70 + 2 * (80 + 26))},
        // Centre weights by real file: c and f swap with d and e on the turned board.
        {"c3", 1, {{sq("c3"), P}}, 39 - 220 + 103},
        {"c3, turned board", 2, {{sq("c3"), P}}, 23 - 220 + 103},
        {"f3", 1, {{sq("f3"), P}}, 23 - 220 + 103},
        {"f3, turned board", 2, {{sq("f3"), P}}, 39 - 220 + 103},
        // A passed pawn on e6: centre 280, isolated -220, and 80 + 16*v by its stop square.
        {"e6, free stop square", 1, {{sq("e6"), P}}, 60 + 80 + 16 * 23},
        {"e6, blocked", 1, {{sq("e6"), P}, {sq("e7"), n}}, 60 + 80 + 16 * 16},
        {"e6, stop square attacked", 1, {{sq("e6"), P}, {sq("g8"), n}}, 60 + 80 + 16 * 19},
        {"e6, stop square guarded", 1, {{sq("e6"), P}, {sq("c8"), N}}, 60 + 80 + 16 * 26},
        {"e6, blocked and guarded",
         1,
         {{sq("e6"), P}, {sq("e7"), n}, {sq("c8"), N}},
         60 + 80 + 16 * 19},
        {"e6, attacked and guarded",
         1,
         {{sq("e6"), P}, {sq("g8"), n}, {sq("c8"), N}},
         60 + 80 + 16 * 22},
        {"e3 for Black, blocked", 1, {{sq("e3"), p}, {sq("e2"), N}}, -(60 + 80 + 16 * 16)},
    };
    for (const Case &c : cases) {
        pos.computer_colour = c.colour;
        place_pieces(pos, {});
        for (const Placed &o : c.pieces) pos.board[o.square] = o.code;
        rebuild_piece_lists(pos);
        EXPECT_EQ(evaluate_pawns(pos, 0), c.expected) << c.what;
    }
}

TEST_F(EvalPawns, ZeroKeyNeitherReadsNorWritesTheCache) {
    pos.pawn_cache[0] = EvalCacheEntry::of(0, 1234); // a zero key must not match this entry
    place_pieces(pos, {{sq("a2"), WHITE_PAWN}});
    EXPECT_EQ(evaluate_pawns(pos, 0), -140);
    EXPECT_EQ(pos.pawn_cache[0].key(0), 0u);
    EXPECT_EQ(pos.pawn_cache[0].score(), 1234);
}

TEST_F(EvalPawns, CacheKeepsTheValueOfTheFullKey) {
    const uint64_t key = 0x123456789ABCDEF1ull;
    const uint64_t same_entry = key ^ 0xFF00000000000000ull; // same low 19 bits
    const unsigned index = key & (EVAL_CACHE_SIZE - 1);
    place_pieces(pos, {{sq("a2"), WHITE_PAWN}});
    EXPECT_EQ(evaluate_pawns(pos, key), -140);
    EXPECT_EQ(pos.pawn_cache[index].key(index), key);
    EXPECT_EQ(pos.pawn_cache[index].score(), -140);
    // The same key is served from the cache even though the pawns have gone.
    place_pieces(pos, {});
    EXPECT_EQ(evaluate_pawns(pos, key), -140);
    // Another key on the same entry is computed afresh and replaces it.
    EXPECT_EQ(evaluate_pawns(pos, same_entry), 0);
    EXPECT_EQ(pos.pawn_cache[index].key(index), same_entry);
}

} // namespace
