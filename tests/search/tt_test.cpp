// Tests of the transposition table: buckets, stores, probes, removal and broken slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "core/print.h"
#include "platform/doubles.h"
#include "platform/program_end.h"
#include "search/search_state.h"
#include "search/tt.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

constexpr uint64_t KEY = 0x1234567800001000ull; // low half 4096: White bucket 4097, Black 4098
constexpr int UNSET = -99999;                   // marks an output the probe did not write

struct Probe {
    int bound, score, from, to;
};

Probe probe(Engine &pos, int side, uint64_t key) {
    Probe p{0, UNSET, UNSET, UNSET};
    const int draft = pos.DMAX - pos.ply;
    p.bound = static_cast<int>(
        side == 1 ? tt_probe_white(key, draft, pos.ply, pos.quiet != 0, p.score, p.from, p.to)
                  : tt_probe_black(key, draft, pos.ply, pos.quiet != 0, p.score, p.from, p.to));
    return p;
}

// Stores at the given remaining depth.
void store(Engine &pos, int side, uint64_t key, int draft, int from, int to, int first, int second,
           int score) {
    pos.DMAX = pos.ply + draft;
    if (side == 1)
        tt_store_white(key, draft, pos.ply, from, to, first, second, score);
    else
        tt_store_black(key, draft, pos.ply, from, to, first, second, score);
}

// A slot's contents, and a slot's side byte changed.
TTEntry slot(uint32_t bucket, int index) { return transposition_table.entry(bucket, index); }
void set_side(uint32_t bucket, int index, uint8_t side) {
    TTEntry e = slot(bucket, index);
    e.side = side;
    transposition_table.put(bucket, index, e);
}

class TTTest : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        pos.ply = 3;
        pos.DMAX = 8;
    }
};

TEST_F(TTTest, BucketIndexWrapsAtThirtyTwoBits) {
    struct Case {
        uint32_t low;
        int side;
        uint32_t bucket;
    };
    const Case cases[] = {
        {4096, 1, 4097},          {4096, 2, 4098},     {0xFFFFFFFFu, 1, 0}, {0xFFFFFFFFu, 2, 1},
        {0xFFFFFFFEu, 1, 524287}, {0x0007FFFFu, 1, 0}, // past the mask without wrapping
    };
    for (const Case &c : cases) {
        reset_program_state(pos);
        pos.ply = 3;
        uint64_t key = 0xABCD000000000000ull | c.low;
        store(pos, c.side, key, 2, 35, 55, -10, 10, 0);
        EXPECT_EQ(slot(c.bucket, 0).key, key) << c.low << " side " << c.side;
        EXPECT_EQ(slot(c.bucket, 0).side, c.side);
    }
}

TEST_F(TTTest, BoundKindAndStoredScore) {
    // White passes (alpha, beta), Black (upper, lower); the edge tested first differs.
    struct Case {
        int side, first, second, score, bound, stored;
    };
    const Case cases[] = {
        {1, -10, 10, 20, 3, 10},
        {1, -10, 10, 10, 3, 10},
        {1, -10, 10, -10, 2, -10},
        {1, -10, 10, -30, 2, -10},
        {1, -10, 10, 5, 1, 5},
        {1, 0, 0, 0, 3, 0},
        {2, 10, -10, -30, 2, -10},
        {2, 10, -10, -10, 2, -10},
        {2, 10, -10, 10, 3, 10},
        {2, 10, -10, 20, 3, 10},
        {2, 10, -10, 5, 1, 5},
        {2, 0, 0, 0, 2, 0},
        {1, -32000, 32000, 31993, 1, 31993},
        {2, 32000, -32000, -19986, 1, -19986},
    };
    for (const Case &c : cases) {
        reset_program_state(pos);
        pos.ply = 3;
        store(pos, c.side, KEY, 2, 35, 55, c.first, c.second, c.score);
        Probe p = probe(pos, c.side, KEY);
        EXPECT_EQ(p.bound, c.bound)
            << c.side << ": " << c.first << " " << c.second << " " << c.score;
        EXPECT_EQ(p.score, c.stored);
        EXPECT_EQ(p.from, 35);
        EXPECT_EQ(p.to, 55);
    }
}

TEST_F(TTTest, ShallowEntryReturnsZeroButHandsBackItsMove) {
    store(pos, 1, KEY, 2, 35, 55, -10, 10, 5);
    pos.DMAX = pos.ply + 3;
    Probe p = probe(pos, 1, KEY);
    EXPECT_EQ(p.bound, 0);
    EXPECT_EQ(p.score, UNSET);
    EXPECT_EQ(p.from, 35);
    EXPECT_EQ(p.to, 55);
}

TEST_F(TTTest, ShallowProbePrefersSlotZerosMoveUnlessItHasNone) {
    // Slot 0 and slot 1 both hold the key, both too shallow for the probe.
    struct Case {
        int slot0_from, expected_from;
    };
    const Case cases[] = {{42, 42}, {0, 61}};
    for (const Case &c : cases) {
        reset_program_state(pos);
        pos.ply = 3;
        transposition_table.put(
            4097, 0, TTEntry{KEY, 7, 1, 1, Bound::Exact, static_cast<int8_t>(c.slot0_from), 52});
        transposition_table.put(4097, 1, TTEntry{KEY, 7, 1, 1, Bound::Exact, 61, 71});
        pos.DMAX = pos.ply + 4;
        Probe p = probe(pos, 1, KEY);
        EXPECT_EQ(p.bound, 0);
        EXPECT_EQ(p.from, c.expected_from);
        EXPECT_EQ(p.score, UNSET);
    }
}

TEST_F(TTTest, MissWritesNothing) {
    store(pos, 1, KEY, 2, 35, 55, -10, 10, 5);
    Probe p = probe(pos, 1, KEY ^ 0x100000000ull); // same bucket, other high half
    EXPECT_EQ(p.bound, 0);
    EXPECT_EQ(p.score, UNSET);
    EXPECT_EQ(p.from, UNSET);
    EXPECT_EQ(p.to, UNSET);
}

TEST_F(TTTest, NeighbouringBucketsNeverAnswerTheOtherSide) {
    store(pos, 1, KEY, 2, 35, 55, -10, 10, 5);
    store(pos, 2, KEY, 2, 85, 65, 10, -10, -7);
    EXPECT_EQ(slot(4097, 0).side, 1);
    EXPECT_EQ(slot(4098, 0).side, 2);
    Probe white = probe(pos, 1, KEY), black = probe(pos, 2, KEY);
    EXPECT_EQ(white.score, 5);
    EXPECT_EQ(white.from, 35);
    EXPECT_EQ(black.score, -7);
    EXPECT_EQ(black.from, 85);
    // An entry of the other side in the probed bucket does not answer either.
    set_side(4097, 0, 2);
    Probe p = probe(pos, 1, KEY);
    EXPECT_EQ(p.bound, 0);
    EXPECT_EQ(p.from, UNSET);
}

TEST_F(TTTest, DeepEnoughStorePushesSlotZeroWhateverItHolds) {
    // Black's entry for the key below sits in the same bucket as White's entry for KEY.
    const uint64_t other = KEY - 1; // Black bucket (4095 + 2) = White bucket of KEY
    struct Case {
        int old_draft, new_draft;
    };
    const Case cases[] = {{3, 3}, {3, 5}};
    for (const Case &c : cases) {
        reset_program_state(pos);
        pos.ply = 3;
        store(pos, 2, other, c.old_draft, 85, 65, 10, -10, -7);
        store(pos, 1, KEY, c.new_draft, 35, 55, -10, 10, 5);
        const TTEntry slot0 = slot(4097, 0), slot1 = slot(4097, 1);
        EXPECT_EQ(slot0.key, KEY);
        EXPECT_EQ(slot0.side, 1);
        EXPECT_EQ(slot0.draft, c.new_draft);
        EXPECT_EQ(slot1.key, other);
        EXPECT_EQ(slot1.side, 2);
        EXPECT_EQ(slot1.draft, c.old_draft);
        EXPECT_EQ(slot1.bound, Bound::Exact);
        EXPECT_EQ(slot1.score, -7);
        EXPECT_EQ(slot1.from, 85);
        EXPECT_EQ(slot1.to, 65);
    }
}

TEST_F(TTTest, ShallowerStoreGoesToSlotOne) {
    store(pos, 1, KEY, 5, 35, 55, -10, 10, 5);
    store(pos, 1, KEY + 0x100000000ull, 4, 36, 56, -10, 10, 6);
    EXPECT_EQ(slot(4097, 0).key, KEY);
    EXPECT_EQ(slot(4097, 0).draft, 5);
    EXPECT_EQ(slot(4097, 0).score, 5);
    EXPECT_EQ(slot(4097, 1).key, KEY + 0x100000000ull);
    EXPECT_EQ(slot(4097, 1).draft, 4);
    EXPECT_EQ(slot(4097, 1).score, 6);
    // Slot 1 answers a probe that slot 0 cannot.
    pos.DMAX = pos.ply + 4;
    EXPECT_EQ(probe(pos, 1, KEY + 0x100000000ull).score, 6);
}

TEST_F(TTTest, StoreWithoutMoveKeepsTheSlotsMoveFields) {
    store(pos, 1, KEY, 2, 35, 55, -10, 10, 5);
    store(pos, 1, KEY, 2, 0, 0, -10, 10, 15);
    Probe p = probe(pos, 1, KEY);
    EXPECT_EQ(p.bound, 3);
    EXPECT_EQ(p.from, 35);
    EXPECT_EQ(p.to, 55);
    // Slot 1 received the pushed copy with the same move.
    EXPECT_EQ(slot(4097, 1).from, 35);
}

TEST_F(TTTest, CastlingCodeComesBackAsSignedByte) {
    store(pos, 1, KEY, 2, 129, 129, -10, 10, 5);
    Probe p = probe(pos, 1, KEY);
    EXPECT_EQ(p.from, -127);
    EXPECT_EQ(p.to, -127);
    store(pos, 1, KEY, 2, 132, 132, -10, 10, 5);
    EXPECT_EQ(probe(pos, 1, KEY).from, -124);
}

TEST_F(TTTest, RemoveErasesBothSlotsHoldingTheKey) {
    const uint64_t stranger = KEY + 0x100000000ull;
    store(pos, 1, KEY, 2, 35, 55, -10, 10, 5);
    store(pos, 1, KEY, 4, 36, 56, -10, 10, 6); // pushes the first entry into slot 1
    tt_remove(KEY, Side::White);
    EXPECT_EQ(slot(4097, 0).key, 0u);
    EXPECT_EQ(slot(4097, 0).bound, Bound::None);
    EXPECT_EQ(slot(4097, 1).key, 0u);
    EXPECT_EQ(slot(4097, 1).from, 0);
    EXPECT_EQ(probe(pos, 1, KEY).from, UNSET);
    // Another key in the bucket stays; the side byte plays no part.
    store(pos, 1, stranger, 4, 36, 56, -10, 10, 6);
    store(pos, 1, KEY, 4, 35, 55, -10, 10, 5);
    set_side(4097, 0, 2);
    tt_remove(KEY, Side::White);
    EXPECT_EQ(slot(4097, 0).key, 0u);
    EXPECT_EQ(slot(4097, 1).key, stranger);
    // The side picks the bucket: the Black entry is untouched by a White removal.
    store(pos, 2, KEY, 2, 85, 65, 10, -10, -7);
    tt_remove(KEY, Side::White);
    EXPECT_EQ(probe(pos, 2, KEY).score, -7);
    tt_remove(KEY, Side::Black);
    EXPECT_EQ(probe(pos, 2, KEY).from, UNSET);
}

TEST_F(TTTest, ClearEmptiesEverySlot) {
    store(pos, 1, KEY, 2, 35, 55, -10, 10, 5);
    store(pos, 2, 0xFFFFFFFFull, 2, 35, 55, 10, -10, 5);
    tt_clear();
    EXPECT_EQ(probe(pos, 1, KEY).from, UNSET);
    EXPECT_EQ(slot(1, 0).key, 0u);
}

// A slot whose data word was replaced while its key word stayed, as another thread's write
// seen half done leaves it, no longer holds the key: no answer, no move, and no message, even
// when the new body holds no bound.
TEST_F(TTTest, SlotWithAlteredDataWordFailsTheProbe) {
    using namespace tt_detail;
    struct Case {
        const char *what;
        uint64_t data;
    };
    const Case cases[] = {
        {"other score", pack(6, 1, 2, Bound::Exact, 35, 55)},
        {"other move", pack(5, 1, 2, Bound::Exact, 36, 56)},
        {"deeper draft", pack(5, 1, 9, Bound::Exact, 35, 55)},
        {"no bound", pack(5, 1, 2, Bound::None, 35, 55)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset_program_state(pos);
        pos.ply = 3;
        store(pos, 1, KEY, 2, 35, 55, -10, 10, 5);
        ASSERT_EQ(probe(pos, 1, KEY).bound, static_cast<int>(Bound::Exact));
        PlatformDoubles doubles;
        // The slot is written here the way a racing store would leave it: data word only.
        const_cast<TTSlot &>(transposition_table.buckets()[4097][0])
            .data.store(c.data, std::memory_order_relaxed);
        int status = -1;
        Probe p{};
        try {
            p = probe(pos, 1, KEY);
        } catch (const ProgramEnded &ended) { status = ended.status; }
        EXPECT_EQ(status, -1);
        EXPECT_EQ(p.bound, static_cast<int>(Bound::None));
        EXPECT_EQ(p.score, UNSET);
        EXPECT_EQ(p.from, UNSET);
        EXPECT_EQ(doubles.console_double.out, "");
    }
}

// A slot that matches key, side and draft but holds no bound code ends the program.
class TTBrokenTest : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        pos.ply = 4;
        pos.DMAX = 9;
    }
};

TEST_F(TTBrokenTest, MessagesBySideAndSlot) {
    struct Case {
        int side, slot, bound;
        const char *message;
    };
    const uint64_t key = 0xFFFFFFF0u; // low half -16 as a signed number
    const Case cases[] = {
        {1, 0, 0, "ERROR #2\n"},
        {1, 1, 4, "ERROR #1\n"},
        {2, 1, 0, "ERROR #3\n"},
        {2, 0, 7,
         "ERROR #4\npos:-16\nindex:524274\nhash_table_draft[index][0]:6\n"
         "hash_table_score[index][0]:-321\nhash_table_bound[index][0]:7\nply:4\nDMAX:9\n"},
    };
    for (const Case &c : cases) {
        for (int quiet_flag : {0, 1}) {
            reset_program_state(pos);
            pos.ply = 4;
            pos.DMAX = 9;
            PlatformDoubles doubles;
            uint32_t index = (0xFFFFFFF0u + c.side) & transposition_table.mask();
            // Slot 0 is too shallow when slot 1 is the broken one.
            int8_t draft0 = c.slot == 0 ? 6 : 2;
            transposition_table.put(index, 0,
                                    TTEntry{key, -321, static_cast<uint8_t>(c.side), draft0,
                                            static_cast<Bound>(c.slot == 0 ? c.bound : 1), 35, 55});
            if (c.slot == 1)
                transposition_table.put(index, 1,
                                        TTEntry{key, 12, static_cast<uint8_t>(c.side), 5,
                                                static_cast<Bound>(c.bound), 36, 56});
            pos.quiet = quiet_flag;
            int status = -1;
            try {
                probe(pos, c.side, key);
            } catch (const ProgramEnded &ended) { status = ended.status; }
            pos.quiet = 0;
            EXPECT_EQ(status, 0) << c.side << "/" << c.slot;
            EXPECT_EQ(doubles.console_double.out, quiet_flag ? "" : c.message)
                << c.side << "/" << c.slot;
        }
    }
}

} // namespace

// The size chosen: a power of two from 1 to 1024 MB, others rounded down; 16 MB and less
// keep the program's own array, which the bench and the console programs use.
TEST_F(TTTest, ResizeRoundsDownToAPowerOfTwoWithinTheAcceptedSizes) {
    struct Case {
        int asked;
        int megabytes;
    };
    const Case cases[] = {{16, 16},     {1, 1},       {0, 1},       {-5, 1},
                          {3, 2},       {15, 8},      {32, 32},     {33, 32},
                          {1024, 1024}, {1025, 1024}, {4096, 1024}, {2147483647, 1024},
                          {16, 16}};
    const TTBucket *own_table = transposition_table.buckets();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(tt_resize(c.asked), c.megabytes);
        EXPECT_EQ(tt_megabytes(), c.megabytes);
        EXPECT_EQ(transposition_table.mask() + 1, static_cast<uint32_t>(c.megabytes) * 32768u);
        if (c.megabytes <= 16) { EXPECT_EQ(transposition_table.buckets(), own_table); }
    }
}

// A store and a probe in the last bucket of a larger table, and a resize that empties it.
TEST_F(TTTest, LargerTableHoldsEntriesPastTheDefaultBucketsAndResizingEmptiesIt) {
    ASSERT_EQ(tt_resize(32), 32);
    const uint64_t key = 0xABCDEF0000000000ull | (2u * TT_BUCKETS - 2); // bucket 2^20 - 1 for White
    store(pos, 1, key, 3, 35, 55, -100, 100, 7);
    EXPECT_EQ(slot(2 * TT_BUCKETS - 1, 0).key, key);
    Probe p = probe(pos, 1, key);
    EXPECT_EQ(p.bound, static_cast<int>(Bound::Exact));
    EXPECT_EQ(p.score, 7);
    ASSERT_EQ(tt_resize(32), 32);
    EXPECT_EQ(probe(pos, 1, key).bound, static_cast<int>(Bound::None));
    EXPECT_EQ(tt_resize(16), 16);
}

#if defined(__linux__)
// Megabytes of the n bytes at p that are resident (rounded down).
int resident_megabytes(const void *p, std::size_t n) {
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(p) / page * page;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(p) + n;
    std::vector<unsigned char> vec((end - start + page - 1) / page);
    if (mincore(reinterpret_cast<void *>(start), end - start, vec.data()) != 0) return -1;
    std::size_t pages = 0;
    for (unsigned char v : vec) pages += v & 1;
    return static_cast<int>(pages * page / (1024 * 1024));
}

// A table not in use takes no memory: the program's own array while a larger one serves, and
// its buckets past a smaller size. Back at 16 MB it is whole and empty again.
TEST_F(TTTest, TableNotInUseTakesNoMemory) {
    const TTBucket *own_table = transposition_table.buckets();
    constexpr std::size_t OWN_BYTES = sizeof(TTBucket) * TT_BUCKETS;
    ASSERT_EQ(tt_resize(16), 16);
    EXPECT_EQ(resident_megabytes(own_table, OWN_BYTES), 16);
    ASSERT_EQ(tt_resize(32), 32);
    EXPECT_EQ(resident_megabytes(own_table, OWN_BYTES), 0);
    EXPECT_EQ(resident_megabytes(transposition_table.buckets(), 2 * OWN_BYTES), 32);
    ASSERT_EQ(tt_resize(4), 4);
    EXPECT_EQ(transposition_table.buckets(), own_table);
    EXPECT_EQ(resident_megabytes(own_table, OWN_BYTES), 4);
    ASSERT_EQ(tt_resize(16), 16);
    EXPECT_EQ(resident_megabytes(own_table, OWN_BYTES), 16);
    for (uint32_t b = 0; b <= transposition_table.mask(); b += 4099)
        EXPECT_EQ(slot(b, 1).side, 0) << b;
}

// A field of /proc/self/status in kilobytes ("VmRSS:", "VmHWM:"), -1 when it cannot be read.
long status_kilobytes(const char *field) {
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    long kilobytes = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, field, length) == 0) kilobytes = std::atol(line + length);
    std::fclose(f);
    return kilobytes;
}

// Starts the peak resident size (VmHWM) again from the present size; false where it cannot.
bool reset_peak_resident() {
    std::FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (f == nullptr) return false;
    const bool written = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && written;
}

// Growing past the program's own table never holds both at once: the peak grows by the new
// table less the own one (48 MB for 64), not by the whole new table.
TEST_F(TTTest, GrowingPastTheOwnTableNeverHoldsBothAtOnce) {
    ASSERT_EQ(tt_resize(16), 16);
    if (!reset_peak_resident()) GTEST_SKIP() << "the peak resident size cannot be reset here";
    const long before = status_kilobytes("VmRSS:");
    ASSERT_EQ(tt_resize(64), 64);
    const long peak = status_kilobytes("VmHWM:");
    ASSERT_GT(before, 0);
    EXPECT_LT(peak - before, 60 * 1024L);
    ASSERT_EQ(tt_resize(16), 16);
}
#endif

TEST_F(TTTest, PermilleUsedCountsTheFirstThousandSlots) {
    EXPECT_EQ(tt_permille_used(), 0);
    set_side(0, 0, 1);
    set_side(0, 1, 2);
    set_side(499, 1, 1);
    set_side(500, 0, 1); // past the sample
    EXPECT_EQ(tt_permille_used(), 3);
}

// A mate score found at one ply comes back from another with the distance from the probing
// node: the king is taken as many plies below the node as when it was stored. Window edges
// beyond the mates and the widest window's edges come back as they went in.
TEST_F(TTTest, MateScoresKeepTheirDistanceFromTheNode) {
    struct Case {
        int side, store_ply, probe_ply, first, second, score, expected;
    };
    const Case cases[] = {
        // Black's king taken 4 plies below a White node (stored at ply 3, king at ply 7).
        {1, 3, 5, -32000, 32000, 10000 - 7 * 7, 10000 - 7 * 9},
        {1, 5, 3, -32000, 32000, 10000 - 7 * 9, 10000 - 7 * 7},
        // White's king taken 2 plies below a Black node.
        {2, 4, 8, 32000, -32000, 7 * 6 - 20000, 7 * 10 - 20000},
        // A bound at a mate edge: the stored edge moves with the node too.
        {1, 3, 7, 9958, 9980, 9990, 9980 - 7 * 4},
        // The widest window's edge is no score.
        {1, 3, 7, -32000, 32000, 32000, 32000},
        {2, 4, 6, 32000, -32000, -32000, -32000},
        // Ordinary scores are left alone.
        {1, 3, 7, -32000, 32000, 7999, 7999},
        {2, 4, 6, 32000, -32000, -8000, -8000},
    };
    for (const Case &c : cases) {
        reset_program_state(pos);
        pos.ply = c.store_ply;
        store(pos, c.side, KEY, 5, 35, 55, c.first, c.second, c.score);
        pos.ply = c.probe_ply;
        pos.DMAX = pos.ply;
        EXPECT_EQ(probe(pos, c.side, KEY).score, c.expected)
            << "side " << c.side << " score " << c.score << " stored at ply " << c.store_ply;
    }
}
