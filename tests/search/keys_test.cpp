// Tests of the key generator, the key table and the keys of a board.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/board.h"
#include "search/keys.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

// Set-up for the key tests. `pos` is bound to the engine inside `test_engine`, so `test_engine`
// has to stay declared before it.
class KeysTest : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }
};

// The table and board keys pinned further down come from this sequence, so a change to the
// generator breaks those tests as well.
TEST_F(KeysTest, FirstDrawsOfTheGenerator) {
    const uint32_t expected[] = {60494271u,   1217451684u, 928226186u,
                                 2816712964u, 2334535705u, 3950095883u};
    KeyRandom random;
    for (uint32_t value : expected) EXPECT_EQ(random.next32(), value);
}

TEST_F(KeysTest, Random64TakesTheFirstDrawAsLowHalf) {
    uint64_t key = KeyRandom().next64();
    EXPECT_EQ(static_cast<uint32_t>(key), 60494271u);
    EXPECT_EQ(static_cast<uint32_t>(key >> 32), 1217451684u);
}

// The table is filled from the start of the generator's sequence, square after square within a
// code. The low half of entry (9, 21) is 0x039B11BF = 60494271, the first draw, and that of (9,
// 22) is 0x37539B8A = 928226186, the third. 12 piece codes times the 78 squares 21..98 give the
// 936 numbers.
TEST_F(KeysTest, KeyTableEntries) {
    fill_key_table();
    struct Case {
        int code, square;
        uint64_t value;
    };
    const Case cases[] = {
        {9, 21, 0x4890D6A4039B11BFull},
        {9, 22, 0xA7E3A10437539B8Aull},
        {22, 98, 0x548BB4B2F80B737Full}, // the last of the 936 numbers
        {0, 21, 0},                      // no piece code
        {15, 50, 0},                     // no piece code between the sides
        {9, 20, 0},                      // below the drawn squares
        {9, 99, 0},                      // above the drawn squares
    };
    for (const Case &c : cases)
        EXPECT_EQ(key_table[c.code][c.square], c.value) << c.code << " on " << c.square;
    // Border squares inside the range are drawn too.
    EXPECT_NE(key_table[14][30], 0u);
}

// The colour moves the king and queen between the d and e files but leaves the pawns where they
// are, so the position keys differ while the pawn keys agree.
TEST_F(KeysTest, InitialPositionKeysForBothColours) {
    struct Case {
        int colour;
        uint64_t position, pawns;
    };
    const Case cases[] = {
        {1, 0xB2122EC716EDB6B0ull, 0xDBD74253D71A3069ull},
        {2, 0xD5756EEA38F4C901ull, 0xDBD74253D71A3069ull},
    };
    for (const Case &c : cases) {
        reset_program_state(pos);
        pos.computer_colour = c.colour;
        set_up_initial_position(pos);
        fill_key_table();
        compute_keys(pos);
        EXPECT_EQ(pos.position_key, c.position) << "colour " << c.colour;
        EXPECT_EQ(pos.pawn_key, c.pawns) << "colour " << c.colour;
    }
    // The low 32 bits as an int: 0x16EDB6B0 is 384677552. Book files store this number in decimal,
    // so it must stay stable.
    EXPECT_EQ(key_low(0xB2122EC716EDB6B0ull), 384677552);
    EXPECT_EQ(key_low(0xD5756EEA38F4C901ull), 955566337);
}

TEST_F(KeysTest, ValuesThatAreNoPieceLeaveTheKeysAlone) {
    set_up_initial_position(pos);
    fill_key_table();
    compute_keys(pos);
    const uint64_t position = pos.position_key, pawns = pos.pawn_key;
    // Values a set-up could leave on an empty square; some carry a side bit but are no code.
    for (int value : {-1, 8, 15, 24, 31, 127, 128, 200, 1 << 20}) {
        // Square 55 is empty in the initial position. Values such as -1 or 1 << 20 would index
        // outside the table if used unchecked.
        pos.board[55] = value;
        compute_keys(pos);
        EXPECT_EQ(pos.position_key, position) << value;
        EXPECT_EQ(pos.pawn_key, pawns) << value;
    }
}

TEST_F(KeysTest, PawnKeyCoversOnlyPawns) {
    set_up_initial_position(pos);
    fill_key_table();
    for (int s = 0; s < BOARD_SIZE; ++s) pos.board[s] = (s >= 21 && s <= 98) ? 0 : OFF_BOARD;
    pos.board[25] = WHITE_KING;
    pos.board[95] = BLACK_KING;
    pos.board[52] = WHITE_PAWN;
    pos.board[67] = BLACK_PAWN;
    compute_keys(pos);
    // Keys are the XOR of the table entries of the pieces, so the position key is the pawn key
    // with the two king entries added.
    EXPECT_EQ(pos.pawn_key, key_table[WHITE_PAWN][52] ^ key_table[BLACK_PAWN][67]);
    EXPECT_EQ(pos.position_key,
              pos.pawn_key ^ key_table[WHITE_KING][25] ^ key_table[BLACK_KING][95]);
}

} // namespace
