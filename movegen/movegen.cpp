// The six whole-side generators: every move, captures with last-rank pushes, quiet moves.
#include "movegen/movegen.h"

#include <bit>

#include "movegen/attacks.h"
#include "movegen/expand.h"
#include "movegen/piece_walk.h"
#include "movegen/square_sets.h"

void (*search_poll_hook)() = nullptr;

namespace {

// Expands every listed piece of the side into row ply, each square once, and closes the
// list so that the side's cursor holds its last entry. The full and capture families stop
// after the piece that found a capture of the enemy king.
template <Side S, Family F> void generate_side() {
    captures_king<S>() = 0;
    move_end<S>() = ply * MOVE_ROW_SIZE;
    walk_pieces<S>([](int s) {
        gen_from = s;
        expand_piece<S, F>(board[s]);
        if constexpr (F == Family::Quiet)
            return true;
        else
            return captures_king<S>() == 0;
    });
    --move_end<S>();
}

// The capture family of the whole-side frame, in the same order: pieces in list order, steps
// in pattern order, each line up to its first occupied square. The board is read once into
// sets, so that a knight, king or pawn with nothing to capture and a line with no enemy piece
// on it are passed over without stepping along them; the list is kept in a local cursor.
template <Side S> class CaptureList {
  public:
    CaptureList() : end_(ply * MOVE_ROW_SIZE), limit_((ply + 1) * MOVE_ROW_SIZE) {}
    // An enemy piece on to: the king's recorded square raises the flag, anything else is listed.
    void capture(int from, int to) {
        if (to == king_square<other<S>>())
            captures_king<S>() = 1;
        else
            add(from, to, capture_score[board[from]][board[to] & 31]);
    }
    void add(int from, int to, int score) {
        if (end_ >= limit_) return;
        move_from[end_] = from;
        move_to[end_] = to;
        move_score[end_] = score;
        ++end_;
    }
    int end() const { return end_; }

  private:
    int end_;         // the next entry
    const int limit_; // one past the row
};

// The side's pawns that could capture or push to the last rank: those with an enemy piece on
// a capture square, and those on the rank before the last. The others list nothing here.
template <Side S> uint64_t pawns_with_captures(const BoardSquares &squares, uint64_t enemy) {
    constexpr uint64_t FILE_A = 0x0101010101010101ull, FILE_H = FILE_A << 7;
    const uint64_t pawns = squares.holding(pawn_code<S>);
    if constexpr (S == Side::White) {
        // s + 11 is eight bits up and one right, s + 9 eight up and one left.
        constexpr uint64_t RANK_7 = 0xFFull << 48;
        return (pawns & ~FILE_H & (enemy >> 9)) | (pawns & ~FILE_A & (enemy >> 7)) |
               (pawns & RANK_7);
    } else {
        // s - 9 is eight bits down and one right, s - 11 eight down and one left.
        constexpr uint64_t RANK_2 = 0xFFull << 8;
        return (pawns & ~FILE_H & (enemy << 7)) | (pawns & ~FILE_A & (enemy << 9)) |
               (pawns & RANK_2);
    }
}

template <Side S> void generate_side_captures() {
    constexpr int fwd = forward<S>;
    captures_king<S>() = 0;
    CaptureList<S> list;
    const BoardSquares squares;
    const uint64_t occupied = squares.occupied();
    const uint64_t enemy = squares.with_bit(enemy_bit<S>);
    const uint64_t capturing_pawns = pawns_with_captures<S>(squares, enemy);
    // The first occupied square of each line, listed when it holds an enemy piece.
    auto slide = [&](int s, int sb, int first, int last) {
        for (int d = first; d <= last; ++d) {
            if (!(STEP_SETS.line[d][sb] & enemy)) continue;
            const int t = nearest_on_line(d, sb, occupied);
            if (board[t] & enemy_bit<S>) list.capture(s, t);
        }
    };
    auto jump = [&](int s, const int(&steps)[8]) {
        for (int step : steps)
            if (board[s + step] & enemy_bit<S>) list.capture(s, s + step);
    };
    // The walk of the frame; a square that lists nothing (no own piece, or a pawn with nothing
    // to take) is passed over before the set of handled squares, as it would list nothing
    // again. The king capture ends it after the piece that found it.
    const int *listed = pieces<S>();
    const int n = listed_count<S>();
    uint64_t done = 0;
    for (int i = 0; i < n && !captures_king<S>(); ++i) {
        const int s = listed[i];
        if (!is_list_square(s)) continue;
        const int code = board[s];
        const uint64_t bit = SQUARE_BITS.of_square[s];
        if (code == pawn_code<S>) {
            if (!(capturing_pawns & bit)) continue;
        } else if (!attack_detail::is_own_piece_code<S>(code)) {
            continue;
        }
        if (done & bit) continue;
        done |= bit;
        gen_from = s;
        const int sb = std::countr_zero(bit);
        switch (code) {
        case rook_code<S>: slide(s, sb, NORTH, SOUTH); break;
        case bishop_code<S>: slide(s, sb, NORTH_EAST, NORTH_WEST); break;
        case queen_code<S>: slide(s, sb, NORTH, NORTH_WEST); break;
        case knight_code<S>:
            if (STEP_SETS.knight[sb] & enemy) jump(s, knight_steps);
            break;
        case king_code<S>:
            if (STEP_SETS.king[sb] & enemy) jump(s, king_steps);
            break;
        default: // a pawn
            if (board[s + fwd + 1] & enemy_bit<S>) list.capture(s, s + fwd + 1);
            if (board[s + fwd - 1] & enemy_bit<S>) list.capture(s, s + fwd - 1);
            if (before_last_rank<S>(s) && board[s + fwd] == 0)
                list.add(s, s + fwd, PROMOTION_PUSH_SCORE);
            break;
        }
    }
    move_end<S>() = list.end() - 1;
}

} // namespace

template <Side S> void generate_moves() { generate_side<S, Family::Full>(); }
template <Side S> void generate_captures() { generate_side_captures<S>(); }
template <Side S> void generate_quiet() {
    generate_side<S, Family::Quiet>();
    if constexpr (S == Side::White)
        if (search_poll_hook != nullptr) search_poll_hook();
}

template void generate_moves<Side::White>();
template void generate_moves<Side::Black>();
template void generate_captures<Side::White>();
template void generate_captures<Side::Black>();
template void generate_quiet<Side::White>();
template void generate_quiet<Side::Black>();

void reset_generator_state() { search_poll_hook = nullptr; }
