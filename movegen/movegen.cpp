// The six whole-side generators: every move, captures with last-rank pushes, quiet moves.
#include "movegen/movegen.h"

#include <bit>
#include <cassert>
#include <utility>

#include "core/board_sets.h"
#include "movegen/attacks.h"
#include "movegen/expand.h"
#include "movegen/piece_walk.h"
#include "movegen/slider_attacks.h"
#include "movegen/square_sets.h"

namespace {

// Expands every listed piece of the side into row ply, each square once, and closes the
// list so that the side's cursor holds its last entry. The full family stops after the
// piece that found a capture of the enemy king.
template <Side S, Family F> void generate_side(GeneratorState &pos) {
    captures_king<S>(pos) = 0;
    move_end<S>(pos) = pos.ply * MOVE_ROW_SIZE;
    walk_pieces<S>(pos, [&](int s) {
        pos.gen_from = s;
        expand_piece<S, F>(pos, pos.board[s]);
        if constexpr (F == Family::Quiet)
            return true;
        else
            return captures_king<S>(pos) == 0;
    });
    --move_end<S>(pos);
}

// Of the side's pawns, those that could capture or push to the last rank: those with an enemy
// piece on a capture square, and those on the rank before the last. The others list nothing.
template <Side S> uint64_t pawns_with_captures(uint64_t pawns, uint64_t enemy) {
    constexpr uint64_t FILE_A = 0x0101010101010101ull, FILE_H = FILE_A << 7;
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

// The capture family of the whole-side frame, in the same order: pieces in list order, steps
// in pattern order, each line up to its first occupied square. The board's sets and the
// attack tables pick out the pieces that attack an enemy piece beforehand, so the walk stops
// after the last of them, and give each line's target without stepping along it.
template <Side S> class CaptureGeneration {
  public:
    explicit CaptureGeneration(GeneratorState &state)
        : pos(state), end_(pos.ply * MOVE_ROW_SIZE), limit_((pos.ply + 1) * MOVE_ROW_SIZE) {
        enemy_ = side_squares<other<S>>(pos);
        occupied_ = enemy_ | side_squares<S>(pos);
        const uint64_t pawns = pos.code_squares[pawn_code<S>];
        handled_ = pawns & pawns_with_captures<S>(pawns, enemy_);
        // The other pieces that attack an enemy piece, from their attack sets.
        // Their targets are kept for the expansion.
        auto take = [&](int code, auto &&attacks_of) {
            for (uint64_t c = pos.code_squares[code]; c != 0; c &= c - 1) {
                const int sb = lowest_bit(c);
                const uint64_t targets = attacks_of(sb) & enemy_;
                if (targets == 0) continue;
                handled_ |= c & (0 - c);
                targets_[sb] = targets;
            }
        };
        take(knight_code<S>, [](int sb) { return STEP_SETS.knight[sb]; });
        take(king_code<S>, [](int sb) { return STEP_SETS.king[sb]; });
        take(rook_code<S>, [&](int sb) { return rook_attacks(sb, occupied_); });
        // Most bishops have no enemy piece on their lines at all; those skip the table.
        take(bishop_code<S>, [&](int sb) {
            return STEP_SETS.diagonal[sb] & enemy_ ? bishop_attacks(sb, occupied_) : 0;
        });
        take(queen_code<S>,
             [&](int sb) { return rook_attacks(sb, occupied_) | bishop_attacks(sb, occupied_); });
    }

    // The walk of the frame. Only the squares still to be expanded are looked at: one that
    // lists nothing (no own piece, or a pawn with nothing to take) would list nothing again,
    // and one listed again was expanded at its first entry. Each such square's first entry is
    // the lowest of the list's entries on it, so the squares come out in list order without
    // walking the list. The king capture ends it after the piece that found it.
    void run() {
        const int *list = pieces<S>(pos);
        const int n = listed_count<S>(pos);
        // A list with room for more holds every piece of the side, so a single square to
        // expand needs no look at it.
        if ((handled_ & (handled_ - 1)) == 0 && n < PIECE_LIST_SIZE - 1) {
            if (handled_ != 0) {
                const int sb = lowest_bit(handled_);
                const int s = SQUARE_BITS.square_of[sb];
                expand(s, pos.board[s]);
            }
            move_end<S>(pos) = end_ - 1;
            return;
        }
        for (uint64_t left = handled_; left != 0; left &= left - 1) {
            const uint32_t entries = entries_on<S>(pos)[SQUARE_BITS.square_of[lowest_bit(left)]];
            first_entries_ |= entries & (0 - entries);
        }
        for (; first_entries_ != 0; first_entries_ &= first_entries_ - 1) {
            const int s = list[__builtin_ctz(first_entries_)];
            expand(s, pos.board[s]);
        }
        move_end<S>(pos) = end_ - 1;
    }

  private:
    GeneratorState &pos;   // the engine whose row is listed
    int end_;              // the next entry
    const int limit_;      // one past the row
    uint64_t enemy_;       // squares holding an enemy piece
    uint64_t occupied_;    // squares holding any piece
    uint64_t handled_;     // squares that list something: own pieces attacking an enemy piece,
                           // pawns with a capture or a push to the last rank
    uint64_t targets_[64]; // by bit, for the handled pieces but pawns: the enemy pieces they
                           // attack (the other entries are not written)

    const int *scores_ = nullptr; // capture_score row of the piece being expanded
    uint32_t first_entries_ = 0;  // bit k: list entry k is the first one of a square still to
                                  // expand (a king capture clears the others)

    // The piece with this code on s, kept out of the walk's loop; the pieces but pawns look up
    // their bit for their targets. It reads s, not the engine's gen_from, which the capture
    // family leaves alone.
    [[gnu::always_inline]] void expand(int s, int code) {
        constexpr int fwd = forward<S>;
        scores_ = capture_score[code];
        switch (code) {
        case rook_code<S>: slide<NORTH, SOUTH>(s); break;
        case bishop_code<S>: slide<NORTH_EAST, NORTH_WEST>(s); break;
        case queen_code<S>: slide<NORTH, NORTH_WEST>(s); break;
        case knight_code<S>: jump(s, targets_[bit_index(s)], knight_steps); break;
        case king_code<S>: jump(s, targets_[bit_index(s)], king_steps); break;
        default: // a pawn
            if (pos.board[s + fwd + 1] & enemy_bit<S>) capture(s, s + fwd + 1);
            if (pos.board[s + fwd - 1] & enemy_bit<S>) capture(s, s + fwd - 1);
            if (before_last_rank<S>(s) && pos.board[s + fwd] == 0)
                add(s, s + fwd, PROMOTION_PUSH_SCORE);
            break;
        }
    }
    // True when targets holds one square at most; that one is listed at once, as the order
    // of the lines or steps cannot matter.
    bool single_target(int s, uint64_t targets) {
        if (targets & (targets - 1)) return false;
        if (targets != 0) capture(s, lowest_square(targets));
        return true;
    }
    // Lines First to Last, in order: the enemy piece a line attacks (its first occupied
    // square, of the piece's targets) is listed.
    template <int D> void slide_line(int s, int sb, uint64_t targets) {
        const uint64_t on_line = STEP_SETS.line[D][sb] & targets;
        if (on_line != 0) capture(s, lowest_square(on_line));
    }
    template <int First, int... D>
    void slide_lines(int s, int sb, uint64_t targets, std::integer_sequence<int, D...>) {
        (slide_line<First + D>(s, sb, targets), ...);
    }
    template <int First, int Last> void slide(int s) {
        const int sb = bit_index(s);
        const uint64_t targets = targets_[sb];
        if (single_target(s, targets)) return;
        slide_lines<First>(s, sb, targets, std::make_integer_sequence<int, Last - First + 1>{});
    }
    // The steps in order; targets holds the enemy pieces on the step squares.
    void jump(int s, uint64_t targets, const int (&steps)[8]) {
        if (single_target(s, targets)) return;
        for (int step : steps)
            if (pos.board[s + step] & enemy_bit<S>) capture(s, s + step);
    }
    // An enemy piece on to: the king's recorded square raises the flag and leaves no piece
    // after this one to expand, anything else is listed. The board holds the enemy's code
    // there (below 32), which indexes the score row as it is.
    void capture(int from, int to) {
        if (to == king_square<other<S>>(pos)) {
            captures_king<S>(pos) = 1;
            first_entries_ &= 0 - first_entries_; // the lowest: the piece being expanded
        } else
            add(from, to, scores_[pos.board[to]]);
    }
    void add(int from, int to, int score) {
        if (end_ >= limit_) return;
        pos.move_from[end_] = from;
        pos.move_to[end_] = to;
        pos.move_score[end_] = score;
        ++end_;
    }
};

// The capture generation reads the board's sets (debug builds check that every board write
// kept them).
template <Side S> void generate_side_captures(GeneratorState &pos) {
    assert(board_sets_consistent(pos));
    captures_king<S>(pos) = 0;
    CaptureGeneration<S>(pos).run();
}

} // namespace

template <Side S> void generate_moves(GeneratorState &pos) { generate_side<S, Family::Full>(pos); }
template <Side S> void generate_captures(GeneratorState &pos) { generate_side_captures<S>(pos); }
template <Side S> void generate_quiet(GeneratorState &pos) {
    generate_side<S, Family::Quiet>(pos);
    if constexpr (S == Side::White) pos.front_end->search_poll();
}

template void generate_moves<Side::White>(GeneratorState &pos);
template void generate_moves<Side::Black>(GeneratorState &pos);
template void generate_captures<Side::White>(GeneratorState &pos);
template void generate_captures<Side::Black>(GeneratorState &pos);
template void generate_quiet<Side::White>(GeneratorState &pos);
template void generate_quiet<Side::Black>(GeneratorState &pos);
