// Tests of the static evaluation: piece and king terms, bishop pairs, truncation, the cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "eval/evaluate.h"
#include "eval_positions.h"
#include "movegen/movestack.h"
#include "search/search_state.h"
#include "tests/support/test_engine.h"

namespace {

const int R = WHITE_ROOK, N = WHITE_KNIGHT, B = WHITE_BISHOP, Q = WHITE_QUEEN, K = WHITE_KING,
          P = WHITE_PAWN;
const int r = BLACK_ROOK, n = BLACK_KNIGHT, b = BLACK_BISHOP, q = BLACK_QUEEN, k = BLACK_KING,
          p = BLACK_PAWN;

class EvalTerms : public EvalFixture {
  protected:
    // Everything but the pawn structure, in tenths.
    int piece_and_king_terms() { return evaluate_tenths(pos, 0) - evaluate_pawns(pos, 0); }
};

struct TermCase {
    const char *what;
    std::vector<Placed> pieces;
    int expected; // tenths, without the pawn structure
};

void expect_terms(Engine &pos, const TermCase *cases, int count) {
    for (int i = 0; i < count; ++i) {
        const TermCase &c = cases[i];
        place_pieces(pos, {});
        for (const Placed &o : c.pieces) pos.board[o.square] = o.code;
        rebuild_piece_lists(pos);
        EXPECT_EQ(evaluate_tenths(pos, 0) - evaluate_pawns(pos, 0), c.expected) << c.what;
    }
}

// Rooks: mobility 40 each below, distance to the enemy king -16 per step of the nearer line.
TEST_F(EvalTerms, RooksAndQueens) {
    const TermCase cases[] = {
        // Rooks on a7 and b7 against the king on e5: 40+40, -32-32, open files 160+160, and
        // 320 + 640 on the seventh; both kings in the centre score 0.
        {"two rooks on the seventh",
         {{sq("a7"), R}, {sq("b7"), R}, {sq("d4"), K}, {sq("e5"), k}},
         80 - 64 + 320 + 960},
        // A third rook adds 40-32+160 and 320; Black's king now has its shelter scored with
        // W = 2: h = -31-31-41-36 and the White king attacks d5 and e4 (A = 2).
        {"three rooks on the seventh",
         {{sq("a7"), R}, {sq("b7"), R}, {sq("c7"), R}, {sq("d4"), K}, {sq("e5"), k}},
         120 - 96 + 480 + 1280 - 2 * (-139 - 12 * 4)},
        {"two Black rooks on their seventh",
         {{sq("a2"), r}, {sq("b2"), r}, {sq("e4"), K}, {sq("d5"), k}},
         -(80 - 64 + 320 + 960)},
        // Rook d1 with the kings on e4 and e5: mobility 40, distance -16, then the file.
        {"open file", {{sq("d1"), R}, {sq("e4"), K}, {sq("e5"), k}}, 40 - 16 + 160},
        {"half-open file",
         {{sq("d1"), R}, {sq("d6"), p}, {sq("e4"), K}, {sq("e5"), k}},
         40 - 16 + 80},
        {"closed file", {{sq("d1"), R}, {sq("d3"), P}, {sq("e4"), K}, {sq("e5"), k}}, 40 - 16},
        {"own pawn first closes it",
         {{sq("d1"), R}, {sq("d3"), P}, {sq("d6"), p}, {sq("e4"), K}, {sq("e5"), k}},
         40 - 16},
        {"enemy pawn first makes it half-open",
         {{sq("d1"), R}, {sq("d3"), p}, {sq("d6"), P}, {sq("e4"), K}, {sq("e5"), k}},
         40 - 16 + 80},
        {"a pawn on the eighth rank is not looked at",
         {{sq("d1"), R}, {sq("d8"), P}, {sq("e4"), K}, {sq("e5"), k}},
         40 - 16 + 160},
        // Rook d1 below rook d4: +120 for d1; both files open.
        {"rook behind rook",
         {{sq("d1"), R}, {sq("d4"), R}, {sq("e4"), K}, {sq("e5"), k}},
         (40 - 16 + 120 + 160) + (40 - 16 + 160)},
        // The walk goes up the board for Black too: the queen on d1 finds the rook on d4.
        // Each piece: distance -48 to the king on a8; queen open 80, rook 40 + open 160. The
        // White king's shelter with W = 3: -31-31-41-36.
        {"Black queen below its rook",
         {{sq("d1"), q}, {sq("d4"), r}, {sq("e5"), k}, {sq("a8"), K}},
         -(-48 + 120 + 80) - (40 - 48 + 160) + 3 * -139},
        // Bishop on its first rank: mobility 7 (20) and -110.
        {"White bishop on c1", {{sq("c1"), B}, {sq("e4"), K}, {sq("e5"), k}}, 20 - 110},
        {"Black bishop on f8", {{sq("f8"), b}, {sq("e4"), K}, {sq("e5"), k}}, -(20 - 110)},
    };
    expect_terms(pos, cases, sizeof cases / sizeof cases[0]);
}

// Knights and bishops on outposts; the kings on a1 and h8 centralise to -276 and +276.
TEST_F(EvalTerms, Outposts) {
    const TermCase cases[] = {
        // Knight e5: placement 96, outpost 2 * 100, nearness to h8 -12.
        {"knight on e5", {{sq("e5"), N}, {sq("a1"), K}, {sq("h8"), k}}, 96 + 200 - 12},
        {"spoilt by a pawn on d7",
         {{sq("e5"), N}, {sq("d7"), p}, {sq("a1"), K}, {sq("h8"), k}},
         96 - 12},
        {"spoilt by a pawn on f6",
         {{sq("e5"), N}, {sq("f6"), p}, {sq("a1"), K}, {sq("h8"), k}},
         96 - 12},
        {"not spoilt by a pawn on c7",
         {{sq("e5"), N}, {sq("c7"), p}, {sq("a1"), K}, {sq("h8"), k}},
         96 + 200 - 12},
        {"not spoilt by an own pawn",
         {{sq("e5"), N}, {sq("d7"), P}, {sq("a1"), K}, {sq("h8"), k}},
         96 + 200 - 12},
        {"no outpost on the a-file", {{sq("a5"), N}, {sq("a1"), K}, {sq("h8"), k}}, 0 - 60},
        // Bishop e5: mobility 12 (50), outpost 2 * 50.
        {"bishop on e5", {{sq("e5"), B}, {sq("a1"), K}, {sq("h8"), k}}, 50 + 100},
        {"bishop spoilt by a pawn on d7",
         {{sq("e5"), B}, {sq("d7"), p}, {sq("a1"), K}, {sq("h8"), k}},
         50},
        // Black knight e4: placement 96, outpost 200, nearness to a1 -24.
        {"Black knight on e4", {{sq("e4"), n}, {sq("a1"), K}, {sq("h8"), k}}, -(96 + 200 - 24)},
        {"Black knight spoilt by a pawn on d2",
         {{sq("e4"), n}, {sq("d2"), P}, {sq("a1"), K}, {sq("h8"), k}},
         -(96 - 24)},
    };
    expect_terms(pos, cases, sizeof cases / sizeof cases[0]);
}

TEST_F(EvalTerms, Kings) {
    const TermCase cases[] = {
        // Black rook h5 scores 40 - 64 + 160 for Black; W = 0 for the White king on a1.
        {"W = 0: centralised on a1", {{sq("a1"), K}, {sq("e5"), k}, {sq("h5"), r}}, -276 - 136},
        // A Black knight on h8 (-190, nearness -108) makes W = 1: still centralised.
        {"W = 1: still centralised",
         {{sq("a1"), K}, {sq("e5"), k}, {sq("h5"), r}, {sq("h8"), n}},
         -276 - 136 + 298},
        {"centralised on h8 against nothing", {{sq("d4"), K}, {sq("h8"), k}}, 276},
        // Black queen c8 alone, W = 2; it scores 80 (open file) - 32 (distance to e1).
        // King e1 off the corners -31, three guards, pawn in front, no attacker.
        {"W = 2: shelter doubled",
         {{sq("e1"), K}, {sq("d2"), P}, {sq("e2"), P}, {sq("f2"), P}, {sq("c8"), q}, {sq("e5"), k}},
         2 * -31 - 48},
        // Queen a5 attacks d2 (A = 1): 2 * (-31 - 12); the queen scores 80 - 64.
        {"W = 2: one attacker",
         {{sq("e1"), K}, {sq("d2"), P}, {sq("e2"), P}, {sq("f2"), P}, {sq("a5"), q}, {sq("e5"), k}},
         2 * (-31 - 12) - 16},
        {"W = 2: the Black king's shelter",
         {{sq("e8"), k}, {sq("d7"), p}, {sq("e7"), p}, {sq("f7"), p}, {sq("a4"), Q}, {sq("e4"), K}},
         -2 * (-31 - 12) + 16},
        // A Black rook on h8 as well (40 - 48 + 160) makes W = 3.
        {"W = 3",
         {{sq("e1"), K},
          {sq("d2"), P},
          {sq("e2"), P},
          {sq("f2"), P},
          {sq("c8"), q},
          {sq("h8"), r},
          {sq("e5"), k}},
         3 * -31 - 48 - 152},
        // A White pawn on c3 makes the queen's file half-open: 40 instead of 80.
        {"W = 2, queen on a half-open file",
         {{sq("e1"), K},
          {sq("d2"), P},
          {sq("e2"), P},
          {sq("f2"), P},
          {sq("c3"), P},
          {sq("c8"), q},
          {sq("e5"), k}},
         2 * -31 - 8},
        // King g1 (a corner square), one guard on h2: -16, no pawn on the g-file: -41.
        {"corner, one guard, open king file",
         {{sq("g1"), K}, {sq("h2"), P}, {sq("c8"), q}, {sq("e5"), k}},
         2 * (-16 - 41) - 16},
        // No guard (-31) and no pawn on f, g or h (-41 - 36).
        {"corner, bare", {{sq("g1"), K}, {sq("c8"), q}, {sq("e5"), k}}, 2 * (-31 - 41 - 36) - 16},
    };
    expect_terms(pos, cases, sizeof cases / sizeof cases[0]);
}

TEST_F(EvalTerms, BishopPairs) {
    const TermCase cases[] = {
        // Bishops e4 and d4: each mobility 50 and outpost 50; the pair alone gives 390.
        {"two bishops alone",
         {{sq("e4"), B}, {sq("d4"), B}, {sq("a1"), K}, {sq("h8"), k}},
         100 + 100 + 390},
        {"one bishop", {{sq("e4"), B}, {sq("a1"), K}, {sq("h8"), k}}, 100},
    };
    expect_terms(pos, cases, sizeof cases / sizeof cases[0]);
}

// The whole initial position is level: every term of one side has its mirror in the other.
// Taking away one bishop drops its -300 (no mobility) and -110 (first rank), the pair of
// 420 - 10*10 = 320, and lowers W of the other king from 8 to 7 (31 less shelter loss).
TEST_F(EvalTerms, InitialPositionAndBishopPairInFull) {
    struct Case {
        const char *what;
        int colour;
        int removed;
        int expected;
    };
    const Case cases[] = {
        {"initial position", 1, 0, 0},
        {"initial position, turned board", 2, 0, 0},
        {"without White's f1 bishop", 1, sq("f1"), 410 - 320 - 31},
        {"without Black's f8 bishop", 1, sq("f8"), -(410 - 320 - 31)},
    };
    for (const Case &c : cases) {
        pos.computer_colour = c.colour;
        set_up_initial_position(pos);
        if (c.removed) pos.board[c.removed] = 0;
        rebuild_piece_lists(pos);
        EXPECT_EQ(evaluate_tenths(pos, 0), c.expected) << c.what;
    }
}

TEST_F(EvalTerms, ListEntriesScoredOncePerSquare) {
    place_pieces(pos, {{sq("a7"), R}, {sq("b7"), R}, {sq("d4"), K}, {sq("e5"), k}});
    const int value = evaluate_tenths(pos, 0);
    ASSERT_EQ(value, 1296);
    // b7 listed again, a square now holding the Black king, and an empty square.
    const int extra[] = {sq("b7"), sq("e5"), sq("d3")};
    for (int s : extra) pos.white_pieces[pos.white_pieces_end++] = s;
    pos.white_pieces[pos.white_pieces_end] = -1;
    pos.black_pieces[pos.black_pieces_end++] = sq("e5");
    pos.black_pieces[pos.black_pieces_end] = -1;
    EXPECT_EQ(evaluate_tenths(pos, 0), value);
}

TEST_F(EvalTerms, AFullListScoresOnlyItsListedPieces) {
    // White pieces on all of ranks 1 to 4: the list keeps 31 of them, from h4 down, and leaves
    // a1 out, so the piece there scores nothing whatever it is; a listed one does.
    auto value_with = [&](int square, int code) {
        place_pieces(pos, {});
        for (int s = sq("a1"); s <= sq("h4"); ++s)
            if (s % 10 >= 1 && s % 10 <= 8) pos.board[s] = N;
        pos.board[square] = code;
        rebuild_piece_lists(pos);
        EXPECT_EQ(pos.white_pieces_end, PIECE_LIST_SIZE - 1);
        return piece_and_king_terms();
    };
    EXPECT_EQ(value_with(sq("a1"), B), value_with(sq("a1"), N));
    EXPECT_NE(value_with(sq("b1"), B), value_with(sq("b1"), N));
}

TEST_F(EvalTerms, ARookLeftOutOfAFullListStillCountsAsTheRookAbove) {
    // Rook d1 below a d4 piece that a full list (d1 over and over) leaves out: the d4 piece
    // scores nothing, but as a rook it still gives d1 the rook-behind bonus.
    auto value_with = [&](int code_on_d4) {
        place_pieces(pos, {{sq("d1"), R}, {sq("d4"), code_on_d4}, {sq("e4"), K}, {sq("e5"), k}});
        int entries = 0;
        pos.white_pieces[entries++] = sq("e4");
        while (entries < PIECE_LIST_SIZE - 1) pos.white_pieces[entries++] = sq("d1");
        pos.white_pieces[entries] = -1;
        pos.white_pieces_end = entries;
        return piece_and_king_terms();
    };
    EXPECT_EQ(value_with(R) - value_with(N), 120);
}

TEST_F(EvalTerms, KingSquareWithoutItsKingSkipsTheKingTerms) {
    // A set-up position may lack a king, whose square then keeps an old value. Rook d1 scores
    // mobility 40 and open file 160; the missing king adds nothing, not even distances.
    struct Case {
        const char *what;
        bool white_king_on_e4;
        int white_king, black_king;
    };
    const Case cases[] = {
        {"no Black king, square 0", true, sq("e4"), 0},
        {"no Black king, stale square h8", true, sq("e4"), sq("h8")},
        {"no kings, squares outside the board", false, -5, 500},
        {"no kings, frame squares", false, 20, 99},
    };
    for (const Case &c : cases) {
        if (c.white_king_on_e4)
            place_pieces(pos, {{sq("d1"), R}, {sq("e4"), K}});
        else
            place_pieces(pos, {{sq("d1"), R}});
        pos.white_king_square = c.white_king;
        pos.black_king_square = c.black_king;
        EXPECT_EQ(evaluate_tenths(pos, 0), 40 + 160) << c.what;
    }
}

class EvalCache : public EvalFixture {
  protected:
    void SetUp() override {
        EvalFixture::SetUp();
        // Without White's f1 bishop: +59 tenths (see the bishop-pair test).
        pos.board[sq("f1")] = 0;
        rebuild_piece_lists(pos);
    }
    static bool cache_empty(const EvalCacheEntry *cache) {
        for (int i = 0; i < EVAL_CACHE_SIZE; ++i)
            if (cache[i].key(i) != 0) return false;
        return true;
    }
};

TEST_F(EvalCache, ResultIsTruncatedTowardZero) {
    EXPECT_EQ(evaluate(pos, 0, 0), 5);
    pos.board[sq("f1")] = WHITE_BISHOP;
    pos.board[sq("f8")] = 0;
    rebuild_piece_lists(pos);
    EXPECT_EQ(evaluate(pos, 0, 0), -5);
    place_pieces(pos, {{sq("a1"), K}, {sq("e5"), k}, {sq("h5"), r}});
    EXPECT_EQ(evaluate(pos, 0, 0), -41); // -412 tenths
}

TEST_F(EvalCache, ZeroKeysComputeAndWriteNothing) {
    // Zero keys must not be served from an empty-looking entry.
    pos.eval_cache[0] = EvalCacheEntry::of(0, 999);
    pos.pawn_cache[0] = EvalCacheEntry::of(0, 888);
    EXPECT_EQ(evaluate(pos, 0, 0), 5);
    EXPECT_EQ(pos.eval_cache[0].score(), 999);
    EXPECT_EQ(pos.pawn_cache[0].score(), 888);
    EXPECT_TRUE(cache_empty(pos.eval_cache));
    EXPECT_TRUE(cache_empty(pos.pawn_cache));
}

TEST_F(EvalCache, KeysAreTestedForZeroSeparately) {
    const uint64_t key = 0xDEADBEEF00012345ull, pawns = 0x0BADF00D00054321ull;
    pos.pawn_cache[0] = EvalCacheEntry::of(0, 888);
    EXPECT_EQ(evaluate(pos, key, 0), 5); // a position without pawns keeps off the pawn cache
    EXPECT_TRUE(cache_empty(pos.pawn_cache));
    EXPECT_EQ(pos.eval_cache[key & EVAL_CACHE_MASK].key(key), key);

    clear_eval_caches(pos);
    EXPECT_EQ(evaluate(pos, 0, pawns), 5);
    EXPECT_TRUE(cache_empty(pos.eval_cache));
    EXPECT_EQ(pos.pawn_cache[pawns & EVAL_CACHE_MASK].key(pawns), pawns);
    EXPECT_EQ(pos.pawn_cache[pawns & EVAL_CACHE_MASK].score(), 0); // the pawns are level
}

TEST_F(EvalCache, HitReturnsStoredValueAndTouchesNothing) {
    const uint64_t key = 0x0123456789ABCDEFull, pawns = 0x1111222233334444ull;
    EXPECT_EQ(evaluate(pos, key, pawns), 5);
    EXPECT_EQ(pos.eval_cache[key & EVAL_CACHE_MASK].score(), 5);
    // Change the board, the ply and the flags: a hit must not see or touch them.
    pos.board[sq("f8")] = 0;
    rebuild_piece_lists(pos);
    pos.ply = 7;
    pos.white_captures_king = pos.black_captures_king = 1;
    EXPECT_EQ(evaluate(pos, key, pawns), 5);
    EXPECT_EQ(pos.ply, 7);
    EXPECT_EQ(pos.white_captures_king, 1);
    EXPECT_EQ(pos.black_captures_king, 1);
    // A key on the same entry with other high bits is computed afresh.
    EXPECT_EQ(evaluate(pos, key ^ (1ull << 63), pawns), 0);
    EXPECT_EQ(pos.ply, 7);
    EXPECT_EQ(pos.white_captures_king, 0);
    EXPECT_EQ(pos.black_captures_king, 0);
}

TEST_F(EvalCache, StoredValuesAreUsed) {
    const uint64_t key = 0x00000000000ABCDEull, pawns = 0x00000000000FEDCBull;
    pos.eval_cache[key & EVAL_CACHE_MASK] = EvalCacheEntry::of(key, -1234);
    EXPECT_EQ(evaluate(pos, key, pawns), -1234);
    // The pawn term inside a computed evaluation comes from the pawn cache.
    pos.pawn_cache[pawns & EVAL_CACHE_MASK] = EvalCacheEntry::of(pawns, 500);
    EXPECT_EQ(evaluate(pos, key + 1, pawns), (59 + 500) / 10);
}

TEST_F(EvalCache, ComputingLeavesThePositionAsFound) {
    int saved_board[BOARD_SIZE], saved_white[PIECE_LIST_SIZE], saved_black[PIECE_LIST_SIZE];
    std::memcpy(saved_board, pos.board, sizeof pos.board);
    std::memcpy(saved_white, pos.white_pieces, sizeof pos.white_pieces);
    std::memcpy(saved_black, pos.black_pieces, sizeof pos.black_pieces);
    pos.ply = 3;
    evaluate(pos, 42, 43);
    EXPECT_EQ(pos.ply, 3);
    EXPECT_EQ(std::memcmp(saved_board, pos.board, sizeof pos.board), 0);
    EXPECT_EQ(std::memcmp(saved_white, pos.white_pieces, sizeof pos.white_pieces), 0);
    EXPECT_EQ(std::memcmp(saved_black, pos.black_pieces, sizeof pos.black_pieces), 0);
}

} // namespace
