// Endgame mode: few pieces left, and the null-move conditions it brings.
#include "eval/endgame.h"

#include "core/board.h"
#include "core/print.h"
#include "core/side.h"
#include "eval/tables.h"
#include "movegen/piece_walk.h"

namespace {

// Each side keeps at most this many rooks and minor pieces in the endgame mode (and not both
// their queens).
constexpr int ENDGAME_PIECES = 2;
// A side whose pieces weigh no more than its rook makes its null move only with at most this
// many plies left before the horizon.
constexpr int LIGHT_SIDE_NULL_MOVE_DEPTH = 6;

} // namespace

void update_endgame_mode(EvalState &pos) {
    // Queens and rooks-plus-minors of each side on the playing squares.
    int white_queens = 0, black_queens = 0, white_pieces_count = 0, black_pieces_count = 0;
    for (int s = 21; s <= 98; ++s) {
        int code = pos.board[s];
        if (code == WHITE_QUEEN)
            ++white_queens;
        else if (code == BLACK_QUEEN)
            ++black_queens;
        else if (code >= WHITE_ROOK && code <= WHITE_BISHOP)
            ++white_pieces_count;
        else if (code >= BLACK_ROOK && code <= BLACK_BISHOP)
            ++black_pieces_count;
    }
    pos.endgame_mode = 1;
    if ((white_queens > 0 && black_queens > 0) || white_pieces_count > ENDGAME_PIECES ||
        black_pieces_count > ENDGAME_PIECES)
        pos.endgame_mode = 0;
    if (pos.endgame_mode) print(pos, "Using endgame heuristics\n");
}

// The side may try its null move: it has a piece other than pawns and king, and either those
// pieces outweigh its rook or little depth remains. A square listed twice counts twice.
template <Side S> bool endgame_null_move_ok(EvalState &pos) {
    if (!pos.endgame_mode) return true;
    const int *list = pieces<S>(pos);
    const int length = listed_count<S>(pos);
    int found = 0, sum = 0;
    for (int i = 0; i < length; ++i) {
        const int s = list[i];
        if (!is_list_square(s)) continue;
        const int code = pos.board[s];
        if (code == rook_code<S> || code == knight_code<S> || code == bishop_code<S> ||
            code == queen_code<S>) {
            found = 1;
            sum += pos.piece_value[code];
        }
    }
    if (!found) return false;
    return sum > pos.piece_value[rook_code<S>] || pos.DMAX - pos.ply <= LIGHT_SIDE_NULL_MOVE_DEPTH;
}

template bool endgame_null_move_ok<Side::White>(EvalState &pos);
template bool endgame_null_move_ok<Side::Black>(EvalState &pos);
