// The evaluation's fixed tables and the square-distance tables.
#include "eval/tables.h"

#include <cstring>

#include "core/board.h"

// Indexed by the number of squares a rook reaches; only 0..14 can occur.
const int rook_mobility_bonus[32] = {-90, -50, -20, 0,  10, 20, 30, 40, 40, 40, 40,
                                     40,  40,  40,  40, 40, 40, 40, 40, 40, 40, 40,
                                     40,  40,  0,   0,  0,  0,  0,  0,  0,  0};
// Indexed by the number of squares a bishop reaches; only 0..13 can occur.
const int bishop_mobility_bonus[32] = {-300, -240, -180, -120, -60, -20, 10, 20, 30, 40, 50,
                                       50,   50,   50,   50,   50,  50,  50, 50, 50, 0,  0,
                                       0,    0,    0,    0,    0,   0,   0,  0,  0,  0};

int file_distance[99][99];
int rank_distance[99][99];
int knight_tropism[99][99];
int knight_tropism_by_bit[NO_BIT_INDEX + 1][64];

void build_distance_tables() {
    // The bounds take in the frame squares between rows as well, so their entries are filled too,
    // but only pairs of playing squares hold a meaningful distance.
    for (int a = 21; a <= 98; ++a) {
        for (int b = 21; b <= 98; ++b) {
            int files = a % 10 - b % 10;
            int ranks = a / 10 - b / 10;
            file_distance[a][b] = files < 0 ? -files : files;
            rank_distance[a][b] = ranks < 0 ? -ranks : ranks;
            // Falls by 12 per step of file or rank: 60 on the same square, 0 at five steps, and
            // for 21 and 98, seven files and seven ranks apart, 12 * (5 - 14) = -108.
            knight_tropism[a][b] = 12 * (5 - file_distance[a][b] - rank_distance[a][b]);
        }
    }
    // Copies from knight_tropism, so it must follow the loops above. Row NO_BIT_INDEX is not
    // written and keeps its zeros.
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b)
            knight_tropism_by_bit[a][b] =
                knight_tropism[SQUARE_BITS.square_of[a]][SQUARE_BITS.square_of[b]];
}

// Afterwards each distance reads 0 until build_distance_tables runs again; the bonus tables are
// const and need no reset.
void reset_table_state() {
    std::memset(file_distance, 0, sizeof file_distance);
    std::memset(rank_distance, 0, sizeof rank_distance);
    std::memset(knight_tropism, 0, sizeof knight_tropism);
    std::memset(knight_tropism_by_bit, 0, sizeof knight_tropism_by_bit);
}
