// Static evaluation: piece placement, king safety, bishop pair and pawn structure, in tenths.
#include "eval/evaluate.h"

#include "core/board.h"
#include "core/side.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "movegen/piece_walk.h"
#include "movegen/ply_state.h"
#include "platform/memory.h"

alignas(64) EvalCacheEntry eval_cache[EVAL_CACHE_SIZE];
alignas(64) EvalCacheEntry pawn_cache[EVAL_CACHE_SIZE];
static_assert(sizeof eval_cache == 4 * 1024 * 1024, "one 8-byte word per entry");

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

// What one side's piece walk counted: units (1, +1 per rook or minor, +3 per queen),
// bishops, and rooks and queens on the side's seventh rank.
struct SideTally {
    int units = 1;
    int bishops = 0;
    int seventh = 0;
};

// Pawns of one colour on one file, gathered by the pawn walk.
struct FileTally {
    int pawns = 0;
    int isolated = 0;
    int unsupported = 0;
};

// +1 for White, -1 for Black: multiplies the offsets that point towards the enemy.
template <Side S> constexpr int ahead = S == Side::White ? 1 : -1;

constexpr int rank_of(int s) { return s / 10 - 1; }
constexpr int file_of(int s) { return s % 10; }

// Steps from the nearest centre line for a rank or file 1..8: 3 2 1 0 0 1 2 3.
constexpr int centre_steps(int x) { return x <= 4 ? 4 - x : x - 5; }

// True when the side's king square is a playing square that holds its king; the king terms
// and the distances to that king are skipped otherwise (set-up positions without a king).
template <Side S> bool king_in_place() {
    int k = king_square<S>();
    return is_playing_square(k) && board[k] == king_code<S>;
}

template <Side S> bool on_seventh(int s) {
    return S == Side::White ? s >= 81 && s <= 88 : s >= 31 && s <= 38;
}

template <Side S> bool on_back_rank(int s) { return S == Side::White ? s <= 28 : s >= 91; }

// True while a walk towards the side's enemy may go on: up to 88 for White, down to 31 for Black.
template <Side S> bool walk_goes_on(int q) { return S == Side::White ? q <= 88 : q > 30; }

// True when a pawn of side P stands on q, q + step, ...; only squares 31..88 are looked at.
template <Side P> bool pawn_on_walk(int q, int step) {
    if (step > 0) {
        while (q < 31) q += step; // squares before 31 are not looked at
        for (; q <= 88; q += step)
            if (board[q] == pawn_code<P>) return true;
    } else {
        for (; q >= 31; q += step)
            if (q <= 88 && board[q] == pawn_code<P>) return true;
    }
    return false;
}

// Squares a rook-like or bishop-like piece on s reaches, counted through the side's cursor.
template <Side S, bool Rook> int mobility(int s) {
    gen_from = s;
    move_end<S>() = ply * MOVE_ROW_SIZE;
    if constexpr (Rook)
        count_rook_mobility<S>();
    else
        count_bishop_mobility<S>();
    int n = move_end<S>() - ply * MOVE_ROW_SIZE;
    return n < 0 ? 0 : n > 31 ? 31 : n;
}

// The side's by-square tables: outpost grades and knight placement.
template <Side S>
constexpr const int (&outpost_grade)[99] = S == Side::White ? white_outpost : black_outpost;
template <Side S>
constexpr const int (&knight_placement)[99] = S == Side::White ? white_knight_square
                                                               : black_knight_square;

// Outpost bonus of a minor piece on s: weight per grade unless an enemy pawn can chase it.
template <Side S> int outpost(int s, int weight) {
    int grade = outpost_grade<S>[s];
    if (grade == 0) return 0;
    // The neighbouring files, one to three ranks ahead: where an enemy pawn could chase it.
    static constexpr int chasers[6] = {9, 11, 19, 21, 29, 31};
    for (int d : chasers)
        if (board[s + ahead<S> * d] == pawn_code<other<S>>) return 0;
    return weight * grade;
}

// Terms shared by rooks and queens on s, for the side; the file values differ by piece.
template <Side S>
int line_piece_terms(int s, int enemy_king, int open, int half_open, SideTally &tally) {
    int v = 0;
    if (enemy_king) {
        int files = file_distance[enemy_king][s];
        int ranks = rank_distance[enemy_king][s];
        v -= NEAR_ENEMY_KING * (files < ranks ? files : ranks);
    }
    // A rook of the side further up the file, towards rank 8 for both colours.
    for (int q = s + 10; q <= 98; q += 10) {
        if (board[q] == 0) continue;
        if (board[q] == rook_code<S>) v += ROOK_BEHIND;
        break;
    }
    // The first pawn ahead on the file decides: own closes it, enemy makes it half-open.
    int first_pawn = 0;
    for (int q = s + forward<S>; walk_goes_on<S>(q); q += forward<S>) {
        if (board[q] == WHITE_PAWN || board[q] == BLACK_PAWN) {
            first_pawn = board[q];
            break;
        }
    }
    if (first_pawn == 0)
        v += open;
    else if (first_pawn == pawn_code<other<S>>)
        v += half_open;
    if (on_seventh<S>(s)) {
        ++tally.seventh;
        v += tally.seventh == 2 ? SECOND_ON_SEVENTH : ON_SEVENTH;
    }
    return v;
}

// Beside the side's king on k and the three squares in front of it.
template <Side S> struct KingZone {
    int targets[5];
    explicit KingZone(int k)
        : targets{k + 1, k - 1, k + ahead<S> * 9, k + ahead<S> * 10, k + ahead<S> * 11} {}
};

// The enemy's attackers on a king zone, counted during the enemy's piece walk.
struct ZoneCount {
    bool counted = false; // false when the king is not in place and nothing was counted
    int attackers = 0;    // attacker count summed over the five squares
    int found = -1;       // last counted attacker's square, -1 for none
};

// Walks the side's piece list once per square and sums its piece terms, own side positive.
// The same walk counts the side's attackers on the enemy king's zone into zone.
template <Side S> int piece_terms(SideTally &tally, ZoneCount &zone) {
    const int enemy_king = king_in_place<other<S>>() ? king_square<other<S>>() : 0;
    const KingZone<other<S>> around(enemy_king);
    zone.counted = enemy_king != 0;
    int v = 0;
    walk_pieces<S>([&](int s) {
        if (enemy_king)
            zone.attackers += zone_attackers_at<S>(s, enemy_king, around.targets, zone.found);
        const int code = board[s];
        if (code == rook_code<S>) {
            tally.units += 1;
            v += rook_mobility_bonus[mobility<S, true>(s)];
            v += line_piece_terms<S>(s, enemy_king, ROOK_OPEN_FILE, ROOK_HALF_OPEN_FILE, tally);
        } else if (code == queen_code<S>) {
            tally.units += 3;
            v += line_piece_terms<S>(s, enemy_king, QUEEN_OPEN_FILE, QUEEN_HALF_OPEN_FILE, tally);
        } else if (code == knight_code<S>) {
            tally.units += 1;
            v += knight_placement<S>[s];
            v += outpost<S>(s, KNIGHT_OUTPOST);
            if (enemy_king) v += knight_tropism[enemy_king][s];
        } else if (code == bishop_code<S>) {
            tally.units += 1;
            tally.bishops += 1;
            v += bishop_mobility_bonus[mobility<S, false>(s)];
            v += outpost<S>(s, BISHOP_OUTPOST);
            if (on_back_rank<S>(s)) v -= BISHOP_AT_HOME;
        }
        return true;
    });
    return v;
}

// The side's king, own side positive: centralisation when the enemy has at most two units
// beyond its king, else the shelter scaled by the enemy's units. zone holds the enemy's
// attackers on the king's zone, counted in the enemy's piece walk.
template <Side S> int king_terms(int enemy_units, const ZoneCount &zone) {
    if (!king_in_place<S>()) return 0;
    const int k = king_square<S>();
    const int w = enemy_units - 2;
    if (w <= 1) return -KING_CENTRE_STEP * (centre_steps(rank_of(k)) + centre_steps(file_of(k)));

    // Corner squares of the side's first two ranks; the set is the same turned round.
    static constexpr int corners[8] = {21, 22, 27, 28, 31, 32, 37, 38};
    const int home = S == Side::White ? k : 119 - k;
    int h = -KING_OFF_CORNER;
    for (int q : corners)
        if (home == q) h = 0;

    const KingZone<S> zone_squares(k);
    const int *around = zone_squares.targets;
    int guards = 0;
    for (int q : zone_squares.targets)
        if (board[q] & own_bit<S>) ++guards;
    if (guards == 1)
        h -= KING_ONE_GUARD;
    else if (guards == 0)
        h -= KING_NO_GUARD;

    if (!pawn_on_walk<S>(k + forward<S>, forward<S>)) {
        h -= KING_FILE_OPEN;
        if (!pawn_on_walk<S>(around[2], forward<S>) && !pawn_on_walk<S>(around[4], forward<S>))
            h -= KING_FILES_OPEN;
    }

    // The enemy attackers of the zone, with the last one found kept as the attack tests' hint.
    const int attackers = zone.counted ? zone.attackers : 0;
    if (zone.found >= 0) last_attacker[ply] = zone.found;
    return w * (h - KING_ZONE_ATTACKERS * attackers * attackers);
}

int bishop_pair(const SideTally &tally) {
    return tally.bishops == 2 ? BISHOP_PAIR - BISHOP_PAIR_PER_UNIT * tally.units : 0;
}

// Centre-pawn weight by file 0..9, for computer_colour 1 and for the turned board of 2.
constexpr int centre_weight[2][10] = {{0, 0, 0, 39, 54, 70, 23, 0, 0, 0},
                                      {0, 0, 0, 23, 70, 54, 39, 0, 0, 0}};

// No pawn of the side on either neighbouring file, ranks 2 to 7.
template <Side S> int pawn_isolated(int s) {
    const int column = (s % 10 + 10) % 10;
    return !pawn_on_walk<S>(29 + column, 10) && !pawn_on_walk<S>(31 + column, 10);
}

// No pawn of the side beside s or behind those two squares.
template <Side S> int pawn_unsupported(int s) {
    return !pawn_on_walk<S>(s - 1, -forward<S>) && !pawn_on_walk<S>(s + 1, -forward<S>);
}

// No enemy pawn ahead of s on its own file or on the two neighbouring files.
template <Side S> int pawn_passed(int s) {
    static constexpr int starts[3] = {9, 10, 11};
    for (int d : starts)
        if (pawn_on_walk<other<S>>(s + ahead<S> * d, forward<S>)) return 0;
    return 1;
}

// Terms of one pawn of the side on s, own side positive; counts it into its file tally.
template <Side S> int pawn_terms(int s, FileTally &tally) {
    int v = 0;
    const int t = S == Side::White ? rank_of(s) - 2 : 7 - rank_of(s);
    // Pawns side by side, from the side's fourth rank on.
    const bool advanced = S == Side::White ? s > 50 : s <= 69;
    if (advanced) {
        if (board[s - 1] == pawn_code<S>) v += PAWNS_SIDE_BY_SIDE;
        if (board[s + 1] == pawn_code<S>) v += PAWNS_SIDE_BY_SIDE;
    }
    ++tally.pawns;
    if (pawn_isolated<S>(s))
        ++tally.isolated;
    else if (pawn_unsupported<S>(s))
        ++tally.unsupported;
    v += t * centre_weight[computer_colour == 2 ? 1 : 0][file_of(s)];
    if (pawn_passed<S>(s)) {
        const int stop = s + forward<S>;
        int step = PASSED_FREE_STEP;
        if (board[stop] & enemy_bit<S>)
            step = PASSED_BLOCKED_STEP;
        else if (attacks<other<S>>(stop))
            step = PASSED_ATTACKED_STEP;
        if (attacks<S>(stop)) step += PASSED_DEFENDED_STEP;
        v += PASSED_PAWN + t * t * step;
    }
    return v;
}

// File terms of one colour's pawns, own side positive; enemy_pawns tells whether the file
// also holds pawns of the other colour.
int file_terms(const FileTally &tally, bool enemy_pawns) {
    static constexpr int doubled[5] = {0, 0, 100, 280, 640};
    int v = tally.pawns <= 4 ? -doubled[tally.pawns] : 0;
    v -= tally.isolated * (enemy_pawns ? ISOLATED_FACING : ISOLATED_FREE);
    v -= tally.unsupported * (enemy_pawns ? UNSUPPORTED_FACING : UNSUPPORTED_FREE);
    return v;
}

} // namespace

int white_pawn_isolated(int s) { return pawn_isolated<Side::White>(s); }
int black_pawn_isolated(int s) { return pawn_isolated<Side::Black>(s); }
int white_pawn_unsupported(int s) { return pawn_unsupported<Side::White>(s); }
int black_pawn_unsupported(int s) { return pawn_unsupported<Side::Black>(s); }
int white_pawn_passed(int s) { return pawn_passed<Side::White>(s); }
int black_pawn_passed(int s) { return pawn_passed<Side::Black>(s); }

int evaluate_pawns(uint64_t key) {
    // 1. A stored value for exactly this pawn key.
    EvalCacheEntry &entry = pawn_cache[key & EVAL_CACHE_MASK];
    if (key != 0 && entry.holds(key)) return entry.score();

    // 2. File by file, ranks 2 to 7 upwards, then the file's doubled and weak pawns.
    int v = 0;
    for (int file = 1; file <= 8; ++file) {
        FileTally white, black;
        for (int s = 30 + file; s <= 80 + file; s += 10) {
            if (board[s] == WHITE_PAWN)
                v += pawn_terms<Side::White>(s, white);
            else if (board[s] == BLACK_PAWN)
                v -= pawn_terms<Side::Black>(s, black);
        }
        v += file_terms(white, black.pawns > 0);
        v -= file_terms(black, white.pawns > 0);
    }

    // 3. Keep it for this pawn key.
    if (key != 0) entry = EvalCacheEntry::of(key, static_cast<int16_t>(v));
    return v;
}

int evaluate_tenths(uint64_t pawn_key) {
    // 1. The piece and king terms look one ply above the caller.
    ++ply;
    white_captures_king = 0;
    black_captures_king = 0;
    SideTally white, black;
    // Attackers on each king's zone, by the other side's pieces.
    ZoneCount on_white_king, on_black_king;
    // 2. White's pieces, then Black's.
    int e = piece_terms<Side::White>(white, on_black_king);
    e -= piece_terms<Side::Black>(black, on_white_king);
    // 3. The kings, each against the other side's units.
    e += king_terms<Side::White>(black.units, on_white_king);
    e -= king_terms<Side::Black>(white.units, on_black_king);
    // 4. Bishop pairs.
    e += bishop_pair(white);
    e -= bishop_pair(black);
    // 5. Back to the caller's ply for the pawn structure.
    --ply;
    e += evaluate_pawns(pawn_key);
    return e;
}

int evaluate(uint64_t key, uint64_t pawn_key) {
    // 1. A stored result for exactly this position key.
    EvalCacheEntry &entry = eval_cache[key & EVAL_CACHE_MASK];
    if (key != 0 && entry.holds(key)) return entry.score();
    // 2. The sum of the terms in tenths.
    int result = evaluate_tenths(pawn_key) / TENTHS;
    // 3. Whole units, truncated toward zero, kept for this position key.
    if (key != 0) entry = EvalCacheEntry::of(key, static_cast<int16_t>(result));
    return result;
}

void reset_eval_state() {
    clear_table(eval_cache, sizeof eval_cache);
    clear_table(pawn_cache, sizeof pawn_cache);
}
