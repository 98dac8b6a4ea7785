// Static evaluation: piece placement, king safety, bishop pair and pawn structure, in tenths.
#include "eval/evaluate.h"

#include <bit>
#include <cassert>
#include <utility>

#include "core/board.h"
#include "core/board_sets.h"
#include "core/side.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "movegen/piece_walk.h"
#include "movegen/slider_attacks.h"
#include "movegen/square_sets.h"
#include "platform/memory.h"

static_assert(sizeof(EvalState::eval_cache) == 4 * 1024 * 1024, "one 8-byte word per entry");

namespace {

// The terms are weighed in tenths of a point; the result is in whole points.
constexpr int TENTHS = 10;

// The weights, in tenths. Rooks and queens:
constexpr int NEAR_ENEMY_KING = 16;     // off per step of the nearer of file and rank distance
constexpr int ROOK_BEHIND = 120;        // an own rook further up the file, towards rank 8
constexpr int ROOK_OPEN_FILE = 160;     // no pawn ahead on the file
constexpr int ROOK_HALF_OPEN_FILE = 80; // an enemy pawn first ahead on the file
constexpr int QUEEN_OPEN_FILE = 80;
constexpr int QUEEN_HALF_OPEN_FILE = 40;
constexpr int ON_SEVENTH = 320;        // the first rook or queen on the side's seventh rank
constexpr int SECOND_ON_SEVENTH = 640; // the second one
// Minor pieces:
constexpr int KNIGHT_OUTPOST = 100; // per outpost grade
constexpr int BISHOP_OUTPOST = 50;  // per outpost grade
constexpr int BISHOP_AT_HOME = 110; // off for a bishop on the side's first rank
constexpr int BISHOP_PAIR = 420;    // two bishops, less the next per unit of the side
constexpr int BISHOP_PAIR_PER_UNIT = 10;
// The king:
constexpr int KING_CENTRE_STEP = 46;    // off per step from the centre lines, few pieces left
constexpr int KING_OFF_CORNER = 31;     // off outside the corners of its first two ranks
constexpr int KING_ONE_GUARD = 16;      // off with one own piece in the king zone
constexpr int KING_NO_GUARD = 31;       // off with none
constexpr int KING_FILE_OPEN = 41;      // off without an own pawn ahead on the king's file
constexpr int KING_FILES_OPEN = 36;     // off without one on the two files beside it either
constexpr int KING_ZONE_ATTACKERS = 12; // off times the square of the zone's enemy attackers
// Pawns:
constexpr int PAWNS_SIDE_BY_SIDE = 60;   // each neighbour on the rank, from the fourth rank on
constexpr int PASSED_PAWN = 80;          // and the ranks advanced squared, times a step:
constexpr int PASSED_FREE_STEP = 23;     // its stop square free and not attacked,
constexpr int PASSED_BLOCKED_STEP = 16;  // an enemy piece on it,
constexpr int PASSED_ATTACKED_STEP = 19; // the enemy attacking it;
constexpr int PASSED_DEFENDED_STEP = 3;  // more when the side attacks it too
constexpr int ISOLATED_FACING = 200;     // off per isolated pawn, the file holding enemy pawns
constexpr int ISOLATED_FREE = 220;       // off per isolated pawn, the file without enemy pawns
constexpr int UNSUPPORTED_FACING = 80;   // off per unsupported pawn, likewise
constexpr int UNSUPPORTED_FREE = 120;

// What one side's piece terms counted: units (1, +1 per rook or minor, +3 per queen) and
// bishops.
struct SideTally {
    int units = 1;
    int bishops = 0;
};

// +1 for White, -1 for Black: multiplies the offsets that point towards the enemy.
template <Side S> constexpr int ahead = S == Side::White ? 1 : -1;

constexpr int rank_of(int s) { return s / 10 - 1; }
constexpr int file_of(int s) { return s % 10; }

// Steps from the nearest centre line for a rank or file 1..8: 3 2 1 0 0 1 2 3.
constexpr int centre_steps(int x) { return x <= 4 ? 4 - x : x - 5; }

// True when the side's king square is a playing square that holds its king; the king terms
// and the distances to that king are skipped otherwise (set-up positions without a king).
// The square is tested by its bit, which is 0 off the playing area (no division by ten).
template <Side S> bool king_in_place(EvalState &pos) {
    const int k = king_square<S>(pos);
    return static_cast<unsigned>(k) < unsigned{BOARD_SIZE} &&
           (pos.code_squares[king_code<S>] & SQUARE_BITS.of_square[k]);
}
// The side's king square when the king is in place, else 0.
template <Side S> int king_in_place_square(EvalState &pos) {
    return king_in_place<S>(pos) ? king_square<S>(pos) : 0;
}

// A table by bit index 0..63, filled at compile time with value(bit).
struct ByBit {
    int of[64];
};
template <class Value> constexpr ByBit by_bit(Value value) {
    ByBit t{};
    for (int b = 0; b < 64; ++b) t.of[b] = value(b);
    return t;
}

// By bit index of the side's bishop: the penalty on the side's first rank, else 0.
template <Side S>
inline constexpr ByBit bishop_home_terms = by_bit([](int b) {
    return (S == Side::White ? b < 8 : b >= 56) ? -BISHOP_AT_HOME : 0;
});

// ---- The board as sets --------------------------------------------------------------------

constexpr uint64_t RANK_1 = 0xFFull, RANK_8 = RANK_1 << 56;
constexpr uint64_t FILE_A = 0x0101010101010101ull;
// Ranks 2 to 7, squares 31 to 88: the only squares the pawn walks look at.
constexpr uint64_t RANKS_2_TO_7 = ~(RANK_1 | RANK_8);

// What the evaluation reads of the board, as the board's sets keep it.
struct BoardSets {
    uint64_t occupied;     // any piece
    uint64_t white;        // White's pieces
    uint64_t black;        // Black's pieces
    uint64_t white_pawns;  // code 14
    uint64_t black_pawns;  // code 17
    uint64_t all_pawns;    // both
    const uint64_t *codes; // the board's sets by piece code
    explicit BoardSets(const BoardState &pos)
        : occupied(pos.white_squares | pos.black_squares), white(pos.white_squares),
          black(pos.black_squares), white_pawns(pos.code_squares[WHITE_PAWN]),
          black_pawns(pos.code_squares[BLACK_PAWN]), all_pawns(white_pawns | black_pawns),
          codes(pos.code_squares) {}
    template <Side S> uint64_t colour() const { return S == Side::White ? white : black; }
    template <Side S> uint64_t pawns() const {
        return S == Side::White ? white_pawns : black_pawns;
    }
    // Squares holding the piece code Code.
    template <int Code> uint64_t of_code() const {
        static_assert((Code & WHITE_BIT) != (Code & BLACK_BIT), "a piece code");
        return codes[Code];
    }
};

// Per side and by bit index of a square: the squares where an enemy pawn could chase a minor
// piece (the neighbouring files, one to three ranks ahead), and the three pawn walks of a king's
// shelter (its own file ahead, and the files beside it from the squares diagonally ahead),
// within ranks 2 to 7.
template <Side S> struct SideSquareSets {
    uint64_t chasers[64];
    uint64_t shelter[3][64];
};
template <Side S> constexpr SideSquareSets<S> make_side_square_sets() {
    SideSquareSets<S> t{};
    constexpr int chaser_offsets[6] = {9, 11, 19, 21, 29, 31};
    constexpr int shelter_starts[3] = {10, 9, 11};
    for (int b = 0; b < 64; ++b) {
        const int s = SQUARE_BITS.square_of[b];
        for (int d : chaser_offsets) {
            const int q = s + ahead<S> * d;
            if (q >= 0 && q < 128) t.chasers[b] |= SQUARE_BITS.of_square[q];
        }
        for (int w = 0; w < 3; ++w)
            for (int q = s + ahead<S> * shelter_starts[w]; q >= 0 && q < 128; q += forward<S>)
                t.shelter[w][b] |= SQUARE_BITS.of_square[q] & RANKS_2_TO_7;
    }
    return t;
}
template <Side S> inline constexpr SideSquareSets<S> side_square_sets = make_side_square_sets<S>();

// The nearest square of the side's line from bit sb in direction d that is in set; set must
// hold one.
template <int D> int nearest_bit(uint64_t on_line) {
    return rises(D) ? lowest_bit(on_line) : highest_bit(on_line);
}

// Squares a rook-like (Rook) or bishop-like piece on the square of bit sb reaches: the empty
// squares of each line up to its first occupied one, and that one when it holds an enemy
// piece of the side. The attacked squares go into attacks.
template <Side S, bool Rook> int mobility(int sb, const BoardSets &b, uint64_t &attacks) {
    const SliderEntry &e = Rook ? rook_entries[sb] : bishop_entries[sb];
    const unsigned i = e.index(b.occupied);
    attacks = e.attacks[i];
    int n = e.counts[i];
    for (uint64_t mine = attacks & b.colour<S>(); mine != 0; mine &= mine - 1) --n;
    return n;
}

// ---- Pieces -------------------------------------------------------------------------------

// Number of squares in a small set.
inline int count_squares(uint64_t set) {
    int n = 0;
    for (; set != 0; set &= set - 1) ++n;
    return n;
}

// The side's by-square tables: outpost grades and knight placement.
template <Side S>
constexpr const int (&outpost_grade)[99] = S == Side::White ? white_outpost : black_outpost;
template <Side S>
constexpr const int (&knight_placement)[99] = S == Side::White ? white_knight_square
                                                               : black_knight_square;

// The side's knight placement by bit index.
template <Side S>
inline constexpr ByBit knight_placement_by_bit = by_bit([](int b) {
    return knight_placement<S>[SQUARE_BITS.square_of[b]];
});

// The squares of the side's outpost grades above 0.
template <Side S> constexpr uint64_t make_outpost_squares() {
    uint64_t set = 0;
    for (int b = 0; b < 64; ++b)
        if (outpost_grade<S>[SQUARE_BITS.square_of[b]] != 0) set |= uint64_t{1} << b;
    return set;
}
template <Side S> inline constexpr uint64_t outpost_squares = make_outpost_squares<S>();

// Outpost bonuses of the side's minor pieces of one kind: weight per grade for each one on a
// graded square that no enemy pawn can chase. Only the graded squares are looked at.
template <Side S> int outposts(uint64_t minors, int weight, const BoardSets &b) {
    int v = 0;
    for_each_bit(minors & outpost_squares<S>, [&](int sb) {
        if (!(side_square_sets<S>.chasers[sb] & b.pawns<other<S>>()))
            v += weight * outpost_grade<S>[SQUARE_BITS.square_of[sb]];
    });
    return v;
}

// By the bit indexes of two playing squares: the rook's and queen's nearness term in tenths,
// off per step of the smaller of their file and rank distances (those of file_distance and
// rank_distance for them).
struct NearerKingTerms {
    int16_t of[NO_BIT_INDEX + 1][64]; // row NO_BIT_INDEX: zeros, for no king
};
constexpr NearerKingTerms make_nearer_king_terms() {
    NearerKingTerms t{};
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            const int files = a % 8 > b % 8 ? a % 8 - b % 8 : b % 8 - a % 8;
            const int ranks = a / 8 > b / 8 ? a / 8 - b / 8 : b / 8 - a / 8;
            t.of[a][b] = static_cast<int16_t>(-NEAR_ENEMY_KING * (files < ranks ? files : ranks));
        }
    }
    return t;
}
inline constexpr NearerKingTerms NEARER_KING_TERMS = make_nearer_king_terms();

// The enemy king's square, its bit and its rows of the distance tables; square 0, bit
// NO_BIT_INDEX and rows of zeros when it is not in place.
struct EnemyKing {
    int square;            // 0 when not in place
    int bit;               // its bit index, NO_BIT_INDEX for square 0
    const int16_t *nearer; // NEARER_KING_TERMS row of the square, by bit index
    const int *tropism;    // knight_tropism_by_bit row of the square
    explicit EnemyKing(int k)
        : square(k), bit(bit_index(k)), nearer(NEARER_KING_TERMS.of[bit]),
          tropism(knight_tropism_by_bit[bit]) {}
};

// Terms shared by rooks and queens on the square of bit sb, for the side; the file values
// differ by piece. The rook behind and the seventh rank are counted for all of them at once.
template <Side S>
inline int line_piece_terms(int sb, const EnemyKing &king, int open, int half_open,
                            const BoardSets &b) {
    int v = 0;
    v += king.nearer[sb];
    // The first pawn ahead on the file decides: own closes it, enemy makes it half-open. The
    // walk ahead stops before the side's last rank (White at 88, Black at 31): the squares
    // are those of the first walk of a king's shelter on the same square.
    const uint64_t pawns_ahead = side_square_sets<S>.shelter[0][sb] & b.all_pawns;
    if (pawns_ahead == 0)
        v += open;
    else if (S == Side::White ? pawns_ahead & (0 - pawns_ahead) & b.black_pawns
                              : (b.white_pawns >> nearest_bit<SOUTH>(pawns_ahead)) & 1)
        v += half_open;
    return v;
}

// A rook or queen gains when a rook of the side is the first piece further up its file,
// towards rank 8 for both. That rook then has it as the first piece below: so a rook on bit
// sb whose attacks (each line up to its first occupied square) hold one of the side's listed
// rooks and queens below it gives that piece the bonus.
inline int rook_behind(int sb, uint64_t attacks, uint64_t line_pieces) {
    return attacks & STEP_SETS.line[SOUTH][sb] & line_pieces ? ROOK_BEHIND : 0;
}

// The side's seventh rank as a set.
template <Side S> constexpr uint64_t seventh_rank = S == Side::White ? RANK_8 >> 8 : RANK_1 << 8;

// The rooks and queens of the side on its seventh rank: the second of them counts more.
template <Side S> int seventh_rank_terms(uint64_t line_pieces) {
    const uint64_t on_seventh = line_pieces & seventh_rank<S>;
    if (on_seventh == 0) return 0;
    const int n = count_squares(on_seventh);
    return ON_SEVENTH * n + (n >= 2 ? SECOND_ON_SEVENTH - ON_SEVENTH : 0);
}

// The enemy's attackers on a king zone, counted with the enemy's piece terms.
struct ZoneCount {
    int attackers = 0; // attacker count summed over the five squares, 0 when not counted
    int found = -1;    // square of a counted attacker, -1 for none
};

// The zone squares one kind's pieces attack, summed over its pieces, and the last of them
// (by bit) that attacks one, -1 for none.
struct ZonePart {
    int attackers = 0;
    int found = -1;
    void add(uint64_t hits, int sb) {
        if (hits == 0) return;
        attackers += count_squares(hits);
        found = SQUARE_BITS.square_of[sb];
    }
};

// Lowest piece code of the side: the kinds of its pieces are their codes less this one.
template <Side S> constexpr int lowest_code = S == Side::White ? WHITE_ROOK : BLACK_PAWN;
constexpr int PIECE_KINDS = 6;

// The distinct squares of the side's list that hold the side's pieces, one set per kind.
template <Side S> struct ListedPieces {
    uint64_t of_kind[PIECE_KINDS] = {}; // by code - lowest_code<S>
    uint64_t of(int code) const { return of_kind[code - lowest_code<S>]; }
};

// Walks the side's list once; a square listed twice lands in its set once. An entry outside
// 0..127 is passed over; one on the frame finds the frame code there, which is no piece's.
// Kept out of line: the short loop keeps its values in registers.
template <Side S> [[gnu::noinline]] ListedPieces<S> walk_listed_pieces(EvalState &pos) {
    ListedPieces<S> sets;
    const int *entry = pieces<S>(pos);
    const int *const end = entry + listed_count<S>(pos);
    auto take = [&](int s) {
        if (static_cast<unsigned>(s) >= 128u) return;
        const unsigned kind = static_cast<unsigned>(pos.board[s] - lowest_code<S>);
        if (kind < PIECE_KINDS) sets.of_kind[kind] |= SQUARE_BITS.of_square[s];
    };
    // Two entries a turn.
    for (; end - entry >= 2; entry += 2) {
        take(entry[0]);
        take(entry[1]);
    }
    if (entry != end) take(*entry);
    return sets;
}

// The side's listed pieces. A list with room for more holds every piece of the side (it is
// built from the board and each entry moves with its piece), so its pieces are the board's
// pieces of the side; a full list may have left pieces out and is walked.
template <Side S> ListedPieces<S> listed_pieces(EvalState &pos, const BoardSets &b) {
    if (listed_count<S>(pos) >= PIECE_LIST_SIZE - 1) return walk_listed_pieces<S>(pos);
    ListedPieces<S> sets;
    auto fill = [&]<int... K>(std::integer_sequence<int, K...>) {
        ((sets.of_kind[K] = b.of_code<lowest_code<S> + K>()), ...);
    };
    fill(std::make_integer_sequence<int, PIECE_KINDS>{});
    return sets;
}

// Squares from which a piece reaches a square on an empty board; t differs from s and both
// are playing squares. The same reach as the attack tables of movegen/attacks.
constexpr bool reaches(int kind_code, int s, int t) {
    const int d = t - s;
    const int files = s % 10 - t % 10, ranks = s / 10 - t / 10;
    const bool straight = files == 0 || ranks == 0;
    const bool diagonal = files == ranks || files == -ranks;
    switch (kind_code) {
    case WHITE_ROOK:
    case BLACK_ROOK: return straight;
    case WHITE_BISHOP:
    case BLACK_BISHOP: return diagonal;
    case WHITE_QUEEN:
    case BLACK_QUEEN: return straight || diagonal;
    case WHITE_KNIGHT:
    case BLACK_KNIGHT:
        return d == 8 || d == -8 || d == 12 || d == -12 || d == 19 || d == -19 || d == 21 ||
               d == -21;
    case WHITE_KING:
    case BLACK_KING:
        return d == 1 || d == -1 || d == 9 || d == -9 || d == 10 || d == -10 || d == 11 || d == -11;
    case WHITE_PAWN: return d == 9 || d == 11;
    case BLACK_PAWN: return d == -9 || d == -11;
    default: return false;
    }
}

// For the attacking side S, by the bit of the other king's square: the zone of that king as a
// set, and by kind the squares from which a piece of that kind reaches a square of the zone
// on an empty board (only pieces there can count as the zone's attackers); by the bit of a
// pawn's square, the squares the side's pawn there attacks.
template <Side S> struct ZoneSets {
    uint64_t zone[NO_BIT_INDEX + 1]; // zone[NO_BIT_INDEX]: none, for no king
    uint64_t sources[PIECE_KINDS][64];
    uint64_t pawn_attacks[64];
};
template <Side S> constexpr ZoneSets<S> make_zone_sets() {
    ZoneSets<S> z{};
    constexpr int toward = S == Side::White ? -1 : 1; // the defended king's forward direction
    for (int kb = 0; kb < 64; ++kb) {
        const int k = SQUARE_BITS.square_of[kb];
        const int targets[5] = {k + 1, k - 1, k + toward * 9, k + toward * 10, k + toward * 11};
        for (int t : targets)
            if (is_playing_square(t)) z.zone[kb] |= SQUARE_BITS.of_square[t];
        for (int kind = 0; kind < PIECE_KINDS; ++kind) {
            for (int sb = 0; sb < 64; ++sb) {
                const int s = SQUARE_BITS.square_of[sb];
                for (int t : targets)
                    if (t != s && is_playing_square(t) && reaches(lowest_code<S> + kind, s, t))
                        z.sources[kind][kb] |= uint64_t{1} << sb;
            }
        }
        for (int d : {9, 11}) {
            const int t = k - toward * d;
            if (is_playing_square(t)) z.pawn_attacks[kb] |= SQUARE_BITS.of_square[t];
        }
    }
    return z;
}
template <Side S> inline constexpr ZoneSets<S> zone_sets = make_zone_sets<S>();

// The side's attackers on the zone of the enemy king on k: for each listed piece that can
// reach the zone, the zone squares it attacks (lines up to their first occupied square),
// summed; a counted attacker is kept as the attack tests' hint. The rooks' and bishops' parts
// come from their mobility terms.
template <Side S>
void count_zone(const ListedPieces<S> &sets, int k, const BoardSets &b, const ZonePart &rooks,
                const ZonePart &bishops, ZoneCount &zone) {
    const ZoneSets<S> &z = zone_sets<S>;
    const int kb = bit_index(k);
    const uint64_t targets = z.zone[kb];
    auto take = [&](const ZonePart &part) {
        if (part.found < 0) return;
        zone.attackers += part.attackers;
        zone.found = part.found;
    };
    auto each = [&](int code, auto &&hits_of) {
        const int kind = code - lowest_code<S>;
        ZonePart part;
        for (uint64_t c = sets.of_kind[kind] & z.sources[kind][kb]; c != 0; c &= c - 1) {
            const int sb = lowest_bit(c);
            part.add(hits_of(sb), sb);
        }
        take(part);
    };
    each(pawn_code<S>, [&](int sb) { return z.pawn_attacks[sb] & targets; });
    each(knight_code<S>, [&](int sb) { return STEP_SETS.knight[sb] & targets; });
    each(king_code<S>, [&](int sb) { return STEP_SETS.king[sb] & targets; });
    take(rooks);
    take(bishops);
    // A queen's straight lines reach the zone only from the rooks' squares, its diagonals
    // only from the bishops'.
    const uint64_t straight_sources = z.sources[rook_code<S> - lowest_code<S>][kb];
    const uint64_t diagonal_sources = z.sources[bishop_code<S> - lowest_code<S>][kb];
    each(queen_code<S>, [&](int sb) {
        const uint64_t bit = uint64_t{1} << sb;
        uint64_t hits = 0;
        if (straight_sources & bit) hits |= rook_attacks(sb, b.occupied);
        if (diagonal_sources & bit) hits |= bishop_attacks(sb, b.occupied);
        return hits & targets;
    });
}

// The side's piece terms, own side positive, from its listed pieces kind by kind; the sums do
// not depend on the order. Its attackers on the enemy king's zone go into zone.
template <Side S>
int piece_terms(EvalState &pos, const BoardSets &b, int enemy_king, SideTally &tally,
                ZoneCount &zone) {
    const EnemyKing king(enemy_king);
    const ListedPieces<S> sets = listed_pieces<S>(pos, b);
    // The enemy king's zone, whose attackers the rooks and bishops count with their mobility.
    const uint64_t zone_targets = zone_sets<S>.zone[king.bit];
    ZonePart rook_zone, bishop_zone;
    int v = 0;
    const uint64_t line_pieces = sets.of(rook_code<S>) | sets.of(queen_code<S>);
    for_each_bit(sets.of(rook_code<S>), [&](int sb) {
        tally.units += 1;
        uint64_t attacks;
        v += rook_mobility_bonus[mobility<S, true>(sb, b, attacks)];
        rook_zone.add(attacks & zone_targets, sb);
        v += rook_behind(sb, attacks, line_pieces);
        v += line_piece_terms<S>(sb, king, ROOK_OPEN_FILE, ROOK_HALF_OPEN_FILE, b);
    });
    // Rooks that a full list left out still stand above listed pieces.
    for_each_bit(b.of_code<rook_code<S>>() & ~sets.of(rook_code<S>),
                 [&](int sb) { v += rook_behind(sb, rook_attacks(sb, b.occupied), line_pieces); });
    for_each_bit(sets.of(queen_code<S>), [&](int sb) {
        tally.units += 3;
        v += line_piece_terms<S>(sb, king, QUEEN_OPEN_FILE, QUEEN_HALF_OPEN_FILE, b);
    });
    v += seventh_rank_terms<S>(line_pieces);
    for_each_bit(sets.of(knight_code<S>), [&](int sb) {
        tally.units += 1;
        v += knight_placement_by_bit<S>.of[sb];
        v += king.tropism[sb];
    });
    for_each_bit(sets.of(bishop_code<S>), [&](int sb) {
        tally.units += 1;
        tally.bishops += 1;
        uint64_t attacks;
        v += bishop_mobility_bonus[mobility<S, false>(sb, b, attacks)];
        bishop_zone.add(attacks & zone_targets, sb);
        v += bishop_home_terms<S>.of[sb];
    });
    v += outposts<S>(sets.of(knight_code<S>), KNIGHT_OUTPOST, b);
    v += outposts<S>(sets.of(bishop_code<S>), BISHOP_OUTPOST, b);
    // The enemy king's terms read the zone count only while the side has more than three
    // units (its king's weight units - 2 above 1).
    if (king.square && tally.units > 3)
        count_zone<S>(sets, king.square, b, rook_zone, bishop_zone, zone);
    return v;
}

// ---- Kings --------------------------------------------------------------------------------

// By bit index of the side's king: 0 on the corner squares of the side's first two ranks (a1,
// b1, g1, h1, a2, b2, g2, h2 for White, the same ranks 8 and 7 for Black), else the penalty.
template <Side S>
inline constexpr ByBit king_corner_terms = by_bit([](int b) {
    constexpr uint64_t corners = S == Side::White ? 0xC3C3ull : 0xC3C3ull << 48;
    return corners >> b & 1 ? 0 : -KING_OFF_CORNER;
});

// The side's king, own side positive: centralisation when the enemy has at most two units
// beyond its king, else the shelter scaled by the enemy's units. zone holds the enemy's
// attackers on the king's zone, counted with the enemy's piece terms.
template <Side S>
int king_terms(EvalState &pos, const BoardSets &b, int k, int enemy_units, const ZoneCount &zone) {
    if (k == 0) return 0;
    const int w = enemy_units - 2;
    if (w <= 1) return -KING_CENTRE_STEP * (centre_steps(rank_of(k)) + centre_steps(file_of(k)));

    // Off the corners of the side's first two ranks.
    const int kb = bit_index(k);
    int h = king_corner_terms<S>.of[kb];

    // Own pieces beside the king and on the three squares in front of it: its zone.
    const uint64_t guards = zone_sets<other<S>>.zone[kb] & b.colour<S>();
    if (guards == 0)
        h -= KING_NO_GUARD;
    else if ((guards & (guards - 1)) == 0)
        h -= KING_ONE_GUARD;

    // Own pawns on the king's file ahead, else also none on the two files beside it.
    const uint64_t pawns = b.pawns<S>();
    const auto &shelter = side_square_sets<S>.shelter;
    if (!(shelter[0][kb] & pawns)) {
        h -= KING_FILE_OPEN;
        if (!(shelter[1][kb] & pawns) && !(shelter[2][kb] & pawns)) h -= KING_FILES_OPEN;
    }

    // The enemy attackers of the zone, with the last one found kept as the attack tests' hint.
    if (zone.found >= 0) pos.last_attacker[pos.ply] = zone.found;
    return w * (h - KING_ZONE_ATTACKERS * zone.attackers * zone.attackers);
}

int bishop_pair(const SideTally &tally) {
    return tally.bishops == 2 ? BISHOP_PAIR - BISHOP_PAIR_PER_UNIT * tally.units : 0;
}

// ---- Pawns --------------------------------------------------------------------------------

// Centre-pawn weight by file 0..9, for computer_colour 1 and for the turned board of 2.
constexpr int centre_weight[2][10] = {{0, 0, 0, 39, 54, 70, 23, 0, 0, 0},
                                      {0, 0, 0, 23, 70, 54, 39, 0, 0, 0}};

// By side and bit index of a pawn's square, within ranks 2 to 7: the neighbouring files (an
// isolated pawn has no own pawn there), the neighbouring files from the pawn's rank back
// towards the side's first rank (an unsupported pawn has none there), and the three files
// ahead (a passed pawn has no enemy pawn there).
template <Side S> struct PawnSquareSets {
    uint64_t beside[64];
    uint64_t support[64];
    uint64_t ahead[64];
};
template <Side S> constexpr PawnSquareSets<S> make_pawn_square_sets() {
    PawnSquareSets<S> t{};
    for (int b = 0; b < 64; ++b) {
        const int s = SQUARE_BITS.square_of[b];
        for (int side_step : {-1, 1}) {
            for (int q = s + side_step; q >= 0 && q < 128; q += forward<S>)
                t.beside[b] |= SQUARE_BITS.of_square[q];
            for (int q = s + side_step; q >= 0 && q < 128; q -= forward<S>) {
                t.beside[b] |= SQUARE_BITS.of_square[q];
                t.support[b] |= SQUARE_BITS.of_square[q];
            }
        }
        for (int d : {9, 10, 11})
            for (int q = s + ahead<S> * d; q >= 0 && q < 128; q += forward<S>)
                t.ahead[b] |= SQUARE_BITS.of_square[q];
        t.beside[b] &= RANKS_2_TO_7;
        t.support[b] &= RANKS_2_TO_7;
        t.ahead[b] &= RANKS_2_TO_7;
    }
    return t;
}
template <Side S> inline constexpr PawnSquareSets<S> pawn_square_sets = make_pawn_square_sets<S>();

// The pawn tests for the side's pawn on bit b, own and enemy being the pawns of ranks 2 to 7.
// No own pawn on either neighbouring file.
template <Side S> bool pawn_isolated(int b, uint64_t own) {
    return !(pawn_square_sets<S>.beside[b] & own);
}
// No own pawn beside the pawn or behind those two squares.
template <Side S> bool pawn_unsupported(int b, uint64_t own) {
    return !(pawn_square_sets<S>.support[b] & own);
}
// No enemy pawn ahead on its own file or on the two neighbouring files.
template <Side S> bool pawn_passed(int b, uint64_t enemy) {
    return !(pawn_square_sets<S>.ahead[b] & enemy);
}

// The doubled-pawn penalty that the k-th pawn of a colour on a file adds (k = 1 to 6, ranks 2
// to 7): its sums are the file's penalties of 0, 100, 280 and 640 for one to four pawns, and
// a fifth pawn takes them back, as a file with more than four pawns has none.
constexpr int doubled_step[7] = {0, 0, 100, 180, 360, -640, 0};

// The squares above those of a set on their files, towards rank 8.
constexpr uint64_t squares_above(uint64_t set) {
    set <<= 8;
    set |= set << 8;
    set |= set << 16;
    return set | set << 32;
}

// By computer colour (0 for 1, 1 for 2) and bit index of a side's pawn: the pawn's ranks
// advanced from its second rank times the centre weight of its file.
template <Side S, int Colour> constexpr ByBit make_centre_values() {
    return by_bit([](int b) {
        const int file = (b & 7) + 1, rank = (b >> 3) + 1;
        return (S == Side::White ? rank - 2 : 7 - rank) * centre_weight[Colour][file];
    });
}
template <Side S>
inline constexpr ByBit centre_values[2] = {make_centre_values<S, 0>(), make_centre_values<S, 1>()};

// The side's ranks from its fourth on, where pawns side by side count.
template <Side S>
constexpr uint64_t advanced_ranks = S == Side::White ? ~uint64_t{0} << 24 : ~uint64_t{0} >> 24;

// Terms of the side's pawns on ranks 2 to 7, own side positive. The doubled pawns and the
// pawns side by side are found as sets, the rarer cases walked; the others pawn by pawn.
template <Side S> int pawn_terms(EvalState &pos, uint64_t own, uint64_t enemy) {
    const int *centre = centre_values<S>[pos.computer_colour == 2 ? 1 : 0].of;
    int v = 0;
    // Pawns side by side from the side's fourth rank on: each gains per neighbour on its rank,
    // so a pair (found as its right-hand pawn) counts twice.
    const uint64_t advanced = own & advanced_ranks<S>;
    const uint64_t pairs = advanced & (advanced << 1) & ~FILE_A;
    if (pairs) v += 2 * PAWNS_SIDE_BY_SIDE * count_squares(pairs);
    // The k-th pawn of a file, counted from the lowest, adds doubled_step[k]; the first adds 0.
    for_each_bit(own & squares_above(own), [&](int b) {
        const uint64_t below_on_file = own & (FILE_A << (b & 7)) & ((uint64_t{1} << b) - 1);
        v -= doubled_step[1 + count_squares(below_on_file)];
    });
    for_each_bit(own, [&](int b) {
        // An isolated or else unsupported pawn, weighed by whether enemy pawns share its file.
        if (pawn_isolated<S>(b, own)) {
            v -= enemy & (FILE_A << (b & 7)) ? ISOLATED_FACING : ISOLATED_FREE;
        } else if (pawn_unsupported<S>(b, own)) {
            v -= enemy & (FILE_A << (b & 7)) ? UNSUPPORTED_FACING : UNSUPPORTED_FREE;
        }
        v += centre[b];
        if (pawn_passed<S>(b, enemy)) {
            const int s = SQUARE_BITS.square_of[b];
            const int t = S == Side::White ? (b >> 3) - 1 : 6 - (b >> 3);
            const int stop = s + forward<S>;
            int step = PASSED_FREE_STEP;
            if (pos.board[stop] & enemy_bit<S>)
                step = PASSED_BLOCKED_STEP;
            else if (attacks<other<S>>(pos, stop))
                step = PASSED_ATTACKED_STEP;
            if (attacks<S>(pos, stop)) step += PASSED_DEFENDED_STEP;
            v += PASSED_PAWN + t * t * step;
        }
    });
    return v;
}

} // namespace

namespace {
// The side's pawns of ranks 2 to 7, as the pawn terms see them.
template <Side S> uint64_t counted_pawns(EvalState &pos) {
    return pos.code_squares[pawn_code<S>] & RANKS_2_TO_7;
}
} // namespace

bool white_pawn_isolated(EvalState &pos, int s) {
    return pawn_isolated<Side::White>(bit_index(s), counted_pawns<Side::White>(pos));
}
bool black_pawn_isolated(EvalState &pos, int s) {
    return pawn_isolated<Side::Black>(bit_index(s), counted_pawns<Side::Black>(pos));
}
bool white_pawn_unsupported(EvalState &pos, int s) {
    return pawn_unsupported<Side::White>(bit_index(s), counted_pawns<Side::White>(pos));
}
bool black_pawn_unsupported(EvalState &pos, int s) {
    return pawn_unsupported<Side::Black>(bit_index(s), counted_pawns<Side::Black>(pos));
}
bool white_pawn_passed(EvalState &pos, int s) {
    return pawn_passed<Side::White>(bit_index(s), counted_pawns<Side::Black>(pos));
}
bool black_pawn_passed(EvalState &pos, int s) {
    return pawn_passed<Side::Black>(bit_index(s), counted_pawns<Side::White>(pos));
}

namespace {

// The pawn-structure term of a pawn key the pawn cache does not hold, kept under that key
// unless it is zero; out of line, so that a cache hit costs only the probe.
[[gnu::noinline]] int pawn_structure_and_keep(EvalState &pos, uint64_t key) {
    // 2. The pawns of ranks 2 to 7, with the pawn tests as sets. The sum is the one of the
    // file by file walk.
    const uint64_t white = pos.code_squares[WHITE_PAWN] & RANKS_2_TO_7;
    const uint64_t black = pos.code_squares[BLACK_PAWN] & RANKS_2_TO_7;
    int v = pawn_terms<Side::White>(pos, white, black);
    v -= pawn_terms<Side::Black>(pos, black, white);

    // 3. Keep it for this pawn key.
    if (key != 0)
        pos.pawn_cache[key & EVAL_CACHE_MASK] = EvalCacheEntry::of(key, static_cast<int16_t>(v));
    return v;
}

} // namespace

int evaluate_pawns(EvalState &pos, uint64_t key) {
    // 1. A stored value for exactly this pawn key.
    const EvalCacheEntry &entry = pos.pawn_cache[key & EVAL_CACHE_MASK];
    if (key != 0 && entry.holds(key)) return entry.score();
    // 2. and 3. Else computed and kept.
    return pawn_structure_and_keep(pos, key);
}

int evaluate_tenths(EvalState &pos, uint64_t pawn_key) {
    // 1. The piece and king terms look one ply above the caller; the board is read from its sets
    // (debug builds check that every board write kept them).
    assert(board_sets_consistent(pos));
    ++pos.ply;
    pos.white_captures_king = 0;
    pos.black_captures_king = 0;
    const BoardSets b(pos);
    // The kings in place (0 for one that is not: its terms and the distances to it are
    // skipped, as in set-up positions without a king).
    const int white_king = king_in_place_square<Side::White>(pos);
    const int black_king = king_in_place_square<Side::Black>(pos);
    SideTally white, black;
    // Attackers on each king's zone, by the other side's pieces.
    ZoneCount on_white_king, on_black_king;
    // 2. White's pieces, then Black's.
    int e = piece_terms<Side::White>(pos, b, black_king, white, on_black_king);
    e -= piece_terms<Side::Black>(pos, b, white_king, black, on_white_king);
    // 3. The kings, each against the other side's units.
    e += king_terms<Side::White>(pos, b, white_king, black.units, on_white_king);
    e -= king_terms<Side::Black>(pos, b, black_king, white.units, on_black_king);
    // 4. Bishop pairs.
    e += bishop_pair(white);
    e -= bishop_pair(black);
    // 5. Back to the caller's ply for the pawn structure.
    --pos.ply;
    e += evaluate_pawns(pos, pawn_key);
    return e;
}

int evaluate_and_keep(EvalState &pos, uint64_t key, uint64_t pawn_key) {
    // 1. The sum of the terms in tenths.
    int result = evaluate_tenths(pos, pawn_key) / TENTHS;
    // 2. Whole units, truncated toward zero, kept for this position key.
    if (key != 0)
        pos.eval_cache[key & EVAL_CACHE_MASK] =
            EvalCacheEntry::of(key, static_cast<int16_t>(result));
    return result;
}

void clear_eval_caches(EvalState &pos) {
    clear_table(pos.eval_cache, sizeof pos.eval_cache);
    clear_table(pos.pawn_cache, sizeof pos.pawn_cache);
}
