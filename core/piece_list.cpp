// The piece-list updates made by the game moves and the search, and the lists' square index.
#include "core/piece_list.h"

#include <cstring>

namespace {

// A list's index: every entry before its end (kept within 0..31) that is a square 0..127.
void compute_index(const int *list, int end, uint32_t (&on)[BOARD_SIZE]) {
    std::memset(on, 0, sizeof on);
    const int n = end < 0 ? 0 : end < PIECE_LIST_SIZE - 1 ? end : PIECE_LIST_SIZE - 1;
    for (int k = 0; k < n; ++k)
        if (list[k] >= 0 && list[k] < BOARD_SIZE) on[list[k]] |= uint32_t{1} << k;
}

} // namespace

void index_piece_lists(BoardState &pos) {
    compute_index(pos.white_pieces, pos.white_pieces_end, pos.white_entries_on);
    compute_index(pos.black_pieces, pos.black_pieces_end, pos.black_entries_on);
}

bool piece_list_index_consistent(const BoardState &pos) {
    uint32_t white[BOARD_SIZE], black[BOARD_SIZE];
    compute_index(pos.white_pieces, pos.white_pieces_end, white);
    compute_index(pos.black_pieces, pos.black_pieces_end, black);
    return std::memcmp(white, pos.white_entries_on, sizeof white) == 0 &&
           std::memcmp(black, pos.black_entries_on, sizeof black) == 0;
}

template void move_piece<Side::White>(BoardState &pos, int from, int to);
template void move_piece<Side::Black>(BoardState &pos, int from, int to);
