// The move stack, the side cursors, the generator flags and the capture scores.
#include "movegen/movestack.h"

#include <cstring>

int capture_score[32][32];

namespace {

// Kind of piece by code, in the victim order pawn, knight, bishop, rook, queen, king;
// -1 for codes of no piece.
constexpr int kind_of_code[23] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, 3, 1, 2,
                                  4,  5,  0,  -1, -1, 0,  3,  1,  2,  4, 5};
constexpr int KING_KIND = 5;
// Penalty of the attacker by kind (pawn, knight, bishop, rook, queen, king).
constexpr int attacker_penalty[6] = {0, 200, 400, 600, 800, 900};
// A capture scores its base, its victim's kind times the step, less its attacker's penalty;
// a capture of the king scores above them all.
constexpr int CAPTURE_BASE_SCORE = 23000;
constexpr int VICTIM_KIND_STEP = 1200;
constexpr int KING_CAPTURE_SCORE = 29000;

// Fills the entries for attackers carrying attacker_bit and victims carrying victim_bit.
void fill_capture_scores_for(int attacker_bit, int victim_bit) {
    for (int a = 0; a < 23; ++a) {
        if (!(a & attacker_bit) || kind_of_code[a] < 0) continue;
        for (int v = 0; v < 23; ++v) {
            if (!(v & victim_bit) || kind_of_code[v] < 0) continue;
            capture_score[a][v] = kind_of_code[v] == KING_KIND
                                      ? KING_CAPTURE_SCORE
                                      : CAPTURE_BASE_SCORE + VICTIM_KIND_STEP * kind_of_code[v] -
                                            attacker_penalty[kind_of_code[a]];
        }
    }
}

} // namespace

void fill_capture_scores() {
    fill_capture_scores_for(WHITE_BIT, BLACK_BIT);
    fill_capture_scores_for(BLACK_BIT, WHITE_BIT);
}
