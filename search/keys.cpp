// Position keys: the additive lagged-Fibonacci generator, the key table and the board's keys.
#include "search/keys.h"

#include <cstring>

#include "core/board.h"

uint64_t key_table[23][128];

namespace {

// The generator's fixed seed; the book files depend on every bit of it.
constexpr uint32_t random_seed[RANDOM_LAGS] = {
    1410651636, 3012776752, 3497475623, 2892145026, 1571949714, 3253082284, 3489895018, 387949491,
    2597396737, 1981903553, 3160251843, 129444464,  1851443344, 4156445905, 224604922,  1455067070,
    3953493484, 1460937157, 2528362617, 317430674,  3229354360, 117491133,  832845075,  1961600170,
    1321557429, 747750121,  545747446,  810476036,  503334515,  4088144633, 2824216555, 3738252341,
    3493754131, 3672533954, 29494241,   1180928407, 4213624418, 33062851,   3221315737, 1145213552,
    2957984897, 4078668503, 2262661702, 65478801,   2527208841, 1960622036, 315685891,  1196037864,
    804614524,  1421733266, 2017105031, 3882325900, 810735053,  384606609,  2393861397};

// The piece codes in the order in which the key table is drawn.
constexpr int key_draw_order[12] = {WHITE_ROOK,   WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                                    WHITE_KING,   WHITE_PAWN,   BLACK_PAWN,   BLACK_ROOK,
                                    BLACK_KNIGHT, BLACK_BISHOP, BLACK_QUEEN,  BLACK_KING};

constexpr int KEY_CODES = 23;

} // namespace

KeyRandom::KeyRandom() { std::memcpy(lags, random_seed, sizeof lags); }

uint32_t KeyRandom::next32() {
    // 1. The long-lag word takes the sum of both lags, wrapping at 32 bits.
    uint32_t r = lags[k] + lags[j];
    lags[k] = r;
    // 2. Both indices step down, wrapping from 0 to 54.
    if (--j < 0) j = RANDOM_LAGS - 1;
    if (--k < 0) k = RANDOM_LAGS - 1;
    return r;
}

uint64_t KeyRandom::next64() {
    uint64_t low = next32();
    uint64_t high = next32();
    return low | high << 32;
}

void fill_key_table() {
    KeyRandom random;
    for (int code : key_draw_order)
        for (int s = 21; s <= 98; ++s) key_table[code][s] = random.next64();
}

void compute_keys(SearchThread &pos) {
    pos.position_key = 0;
    pos.pawn_key = 0;
    for (int s = 21; s <= 98; ++s) {
        int c = pos.board[s];
        // Only piece codes index the table; any other value a set-up could leave is skipped.
        if (c < 0 || c >= KEY_CODES || !(c & (WHITE_BIT | BLACK_BIT))) continue;
        pos.position_key ^= key_table[c][s];
        if (c == WHITE_PAWN || c == BLACK_PAWN) pos.pawn_key ^= key_table[c][s];
    }
}
