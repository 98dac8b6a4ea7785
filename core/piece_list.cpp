// The piece-list updates made by the game moves and the search.
#include "core/piece_list.h"

template void move_piece<Side::White>(BoardState &pos, int from, int to);
template void move_piece<Side::Black>(BoardState &pos, int from, int to);
