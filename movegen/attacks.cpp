// Attack tables, attack tests with their per-ply cache and the castling test.
#include "movegen/attacks.h"

#include <bit>
#include <cstring>
#include <utility>

#include "core/game_moves.h"
#include "core/squares.h"
#include "movegen/expand.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "movegen/piece_walk.h"
#include "movegen/square_sets.h"

uint32_t reach_bits[128][128];
int direction_table[155];

namespace {

using attack_detail::DIRECTION_OFFSET;
using attack_detail::is_own_piece_code;
using attack_detail::is_slider_code;
using attack_detail::line_is_clear;

// 1 when the side's piece p on a (both within 0..127) reaches target: one bit of reach_bits,
// then the line traced for a slider. The reach bit is tested first as it fails most often;
// codes 0 and OFF_BOARD land on bit 0, which no piece sets.
template <Side S> inline bool code_attacks(GeneratorState &pos, int p, int a, int target) {
    if (!((reach_bits[a][target] >> (p & 31)) & 1) || !is_own_piece_code<S>(p)) return false;
    return !is_slider_code<S>(p) || line_is_clear(pos, a, target);
}

// 1 when the side's piece on a reaches target; a is a square within 0..127.
template <Side S> inline bool piece_attacks(GeneratorState &pos, int a, int target) {
    return code_attacks<S>(pos, pos.board[a], a, target);
}

// By the bit index of a target square: the squares from which a pawn of the side attacks it.
template <Side S> struct PawnSources { uint64_t of[64]; };
template <Side S> constexpr PawnSources<S> make_pawn_sources() {
    PawnSources<S> t{};
    for (int b = 0; b < 64; ++b) {
        const int target = SQUARE_BITS.square_of[b];
        for (int d : {9, 11}) {
            const int s = S == Side::White ? target - d : target + d;
            if (s >= 0 && s < 128) t.of[b] |= SQUARE_BITS.of_square[s];
        }
    }
    return t;
}
template <Side S> inline constexpr PawnSources<S> pawn_sources = make_pawn_sources<S>();

// True when the first occupied square of line D from the square of bit tb is in set.
template <int D> inline bool first_on_line_in(int tb, uint64_t occupied, uint64_t set) {
    const uint64_t on_line = STEP_SETS.line[D][tb] & occupied;
    if (!(on_line & set)) return false;
    if constexpr (rises(D))
        return (on_line & (0 - on_line) & set) != 0;
    else
        return (set >> highest_bit(on_line)) & 1;
}

// True when a piece of the side on the board attacks the playing square of bit tb: its
// knight, king and pawn squares, and the first occupied square of each line from it, read
// from the board's sets. Every listed piece that attacks the square is such a piece, so false
// means no listed piece does.
template <Side S> bool board_attacker(GeneratorState &pos, int tb) {
    if (STEP_SETS.knight[tb] & pos.code_squares[knight_code<S>]) return true;
    if (STEP_SETS.king[tb] & pos.code_squares[king_code<S>]) return true;
    if (pawn_sources<S>.of[tb] & pos.code_squares[pawn_code<S>]) return true;
    const uint64_t occupied = pos.white_squares | pos.black_squares;
    const uint64_t queens = pos.code_squares[queen_code<S>];
    const uint64_t straight = pos.code_squares[rook_code<S>] | queens;
    if (STEP_SETS.straight[tb] & straight) {
        if (first_on_line_in<NORTH>(tb, occupied, straight) ||
            first_on_line_in<EAST>(tb, occupied, straight) ||
            first_on_line_in<WEST>(tb, occupied, straight) ||
            first_on_line_in<SOUTH>(tb, occupied, straight))
            return true;
    }
    const uint64_t diagonal = pos.code_squares[bishop_code<S>] | queens;
    if (STEP_SETS.diagonal[tb] & diagonal) {
        if (first_on_line_in<NORTH_EAST>(tb, occupied, diagonal) ||
            first_on_line_in<SOUTH_EAST>(tb, occupied, diagonal) ||
            first_on_line_in<SOUTH_WEST>(tb, occupied, diagonal) ||
            first_on_line_in<NORTH_WEST>(tb, occupied, diagonal))
            return true;
    }
    return false;
}

// 1 when a listed piece of the side attacks target, which is then kept in cached. Out of line,
// so that the quick tests before it stay small.
template <Side S>
[[gnu::noinline]] int listed_attacker(GeneratorState &pos, int target, int &cached) {
    const int *list = pieces<S>(pos);
    const int n = listed_count<S>(pos);
    for (int i = 0; i < n; ++i) {
        const int s = list[i];
        if (is_list_square(s) && piece_attacks<S>(pos, s, target)) {
            cached = s;
            return 1;
        }
    }
    return 0;
}

} // namespace

template <Side S> int attacks(GeneratorState &pos, int target) {
    if (target < 0 || target >= 128) return 0;
    // Only playing squares are reached; a quick look from the target rules out most others.
    // The cached attacker is a piece on the board, so it is only tried when the look finds
    // one.
    const int target_index = bit_index(target);
    if (target_index == NO_BIT_INDEX || !board_attacker<S>(pos, target_index)) return 0;
    int &cached = pos.last_attacker[pos.ply];
    if (static_cast<unsigned>(cached) < 128u && piece_attacks<S>(pos, cached, target)) return 1;
    return listed_attacker<S>(pos, target, cached);
}

namespace {

// Calls mark(t, first) for each square of the ray from s up to the border, within 21..98.
template <class Mark> void walk_ray(GeneratorState &pos, int s, int step, Mark &&mark) {
    bool first = true;
    for (int t = s + step; (step > 0 ? t <= 98 : t > 20) && pos.board[t] != OFF_BOARD; t += step) {
        mark(t, first);
        first = false;
    }
}

void set_reach(int code, int from, int to) { reach_bits[from][to] |= 1u << code; }

// What each castling code needs: king and rook squares, the squares that must be empty,
// and the two squares after the king's own that must not be attacked.
struct CastlingRule {
    int code;
    int wing; // CASTLE_SHORT_WING or CASTLE_LONG_WING: the right it needs in castling_wings
    int king_home;
    int rook_home;
    int empty[3];
    int empty_count;
    int crossed[2];
};
constexpr CastlingRule castling_rules[4] = {
    {CASTLE_E1_G1, CASTLE_SHORT_WING, E1, H1, {F1, G1, 0}, 2, {F1, G1}},
    {CASTLE_E1_C1, CASTLE_LONG_WING, E1, A1, {D1, C1, B1}, 3, {D1, C1}},
    {CASTLE_D1_B1, CASTLE_SHORT_WING, D1, A1, {C1, B1, 0}, 2, {C1, B1}},
    {CASTLE_D1_F1, CASTLE_LONG_WING, D1, H1, {E1, F1, G1}, 3, {E1, F1}},
};

// 1 when a Black piece could capture on white_king_square, generated in row ply + 1.
int black_reaches_king(GeneratorState &pos) {
    ++pos.ply;
    generate_black_captures(pos);
    --pos.ply;
    return pos.black_captures_king;
}

} // namespace

void build_attack_tables(GeneratorState &pos) {
    std::memset(reach_bits, 0, sizeof reach_bits);
    static constexpr int knight_offsets[8] = {21, 12, -8, -19, -21, -12, 8, 19};
    static constexpr int straight_steps[4] = {10, -10, -1, 1};
    static constexpr int diagonal_steps[4] = {9, -9, -11, 11};
    static constexpr int straight_sliders[4] = {WHITE_ROOK, BLACK_ROOK, WHITE_QUEEN, BLACK_QUEEN};
    static constexpr int diagonal_sliders[4] = {WHITE_BISHOP, BLACK_BISHOP, WHITE_QUEEN,
                                                BLACK_QUEEN};
    static constexpr int line_steps[4] = {10, 9, 11, 1};
    for (int s = 21; s <= 98; ++s) {
        for (int off : knight_offsets) {
            if (pos.board[s + off] == OFF_BOARD) continue;
            set_reach(WHITE_KNIGHT, s, s + off);
            set_reach(BLACK_KNIGHT, s, s + off);
        }
        for (int step : straight_steps) {
            walk_ray(pos, s, step, [&](int t, bool first) {
                for (int code : straight_sliders) set_reach(code, s, t);
                if (first) {
                    set_reach(WHITE_KING, s, t);
                    set_reach(BLACK_KING, s, t);
                }
            });
        }
        for (int step : diagonal_steps) {
            walk_ray(pos, s, step, [&](int t, bool first) {
                for (int code : diagonal_sliders) set_reach(code, s, t);
                if (first) {
                    set_reach(WHITE_KING, s, t);
                    set_reach(BLACK_KING, s, t);
                    set_reach(step > 0 ? WHITE_PAWN : BLACK_PAWN, s, t);
                }
            });
        }
    }
    std::memset(direction_table, 0, sizeof direction_table);
    for (int k = 1; k <= 7; ++k) {
        for (int step : line_steps) {
            direction_table[DIRECTION_OFFSET + step * k] = step;
            direction_table[DIRECTION_OFFSET - step * k] = -step;
        }
    }
}

template int attacks<Side::White>(GeneratorState &pos, int target);
template int attacks<Side::Black>(GeneratorState &pos, int target);

bool castling_is_legal(GeneratorState &pos, int code) {
    const CastlingRule *rule = nullptr;
    for (const CastlingRule &r : castling_rules)
        if (r.code == code) rule = &r;
    if (rule == nullptr || (pos.castling_wings & rule->wing) == 0) return false;
    if (pos.board[rule->king_home] != WHITE_KING || pos.board[rule->rook_home] != WHITE_ROOK)
        return false;
    for (int i = 0; i < rule->empty_count; ++i)
        if (pos.board[rule->empty[i]] != 0) return false;
    // The Black generation runs one row up; there is no row above the last.
    if (pos.ply + 1 >= MOVE_STACK_ROWS) return false;

    const int saved_king_square = pos.white_king_square;
    pos.white_king_square = rule->king_home;
    bool legal = !black_reaches_king(pos);
    // A second White king on each crossed square, the first one staying at home.
    for (int i = 0; i < 2 && legal; ++i) {
        const int q = rule->crossed[i];
        put_on_square(pos, q, WHITE_KING);
        pos.white_king_square = q;
        legal = !black_reaches_king(pos);
        put_on_square(pos, q, 0);
    }
    pos.white_king_square = saved_king_square;
    return legal;
}
