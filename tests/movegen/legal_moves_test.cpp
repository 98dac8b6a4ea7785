// Legal-move counts from the initial position and random walks that compare the
// generators, the piece lists and the attack tests with slow scans of the board.
#include <cstring>
#include <random>

#include "movegen_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/test_engine.h"

namespace movegen_test {
namespace {

// Plays generated moves and checks the outcome against known totals and independent board scans.
// count_legal plays each listed move, drops those that leave the mover's king attacked and takes
// the move back, so its totals test the lists, the piece updates and the attack tests together.
// The random walk goes forwards and backwards through legal moves, and at each step compares both
// sides' lists, the attack functions and the piece lists with the board. The helpers share one
// Engine, so moves must be taken back in reverse order, with the side that played them.
bool own_king_attacked(Engine &pos, bool white) {
    return white ? black_attacks(pos, pos.white_king_square)
                 : white_attacks(pos, pos.black_king_square);
}

// Counts the legal move sequences of the given length; row ply holds this node's list.
long count_legal(Engine &pos, bool white, int depth, int &flags_seen) {
    if (white)
        generate_white_moves(pos);
    else
        generate_black_moves(pos);
    // A non-zero sum means an earlier move left its own king attacked and slipped through the
    // filter below.
    flags_seen += white ? pos.white_captures_king : pos.black_captures_king;
    // Read once before the loop, because the call two plies down generates for the same colour and
    // overwrites this cursor.
    const int last = white ? pos.white_move_end : pos.black_move_end;
    long n = 0;
    for (int i = pos.ply * MOVE_ROW_SIZE; i <= last; ++i) {
        const Played p = play(pos, white, pos.move_from[i], pos.move_to[i]);
        // Pins, ignored checks and king steps onto attacked squares all show up only after the
        // move is played.
        if (!own_king_attacked(pos, white)) {
            if (depth == 1) {
                ++n;
            } else {
                // The child writes its list to the next row, since this row is still being read.
                // Depth 4 from ply 1 uses rows 1 to 4.
                ++pos.ply;
                n += count_legal(pos, !white, depth - 1, flags_seen);
                --pos.ply;
            }
        }
        take_back(pos, white, p);
    }
    return n;
}

struct CountCase {
    const char *name;
    int computer_colour;
    bool white_first;
    int depth;
    long count;
};

// GoogleTest finds this overload through the parameter's namespace and prints the name instead of
// raw bytes.
void PrintTo(const CountCase &c, std::ostream *os) { *os << c.name; }

class MovegenLegalCount : public MovegenFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(MovegenLegalCount, FromTheInitialPosition) {
    const CountCase &c = GetParam();
    // The fixture placed the pieces before this colour was set, so the board and the lists are
    // built again.
    pos.computer_colour = c.computer_colour;
    set_up_initial_position(pos);
    rebuild_piece_lists(pos);
    pos.ply = 1;
    int flags_seen = 0;
    EXPECT_EQ(count_legal(pos, c.white_first, c.depth, flags_seen), c.count);
    EXPECT_EQ(flags_seen, 0); // a legal position never lets the mover take a king
    EXPECT_EQ(pos.ply, 1);
}

// The generators leave out a white double push beside a black pawn. That pawn needs two moves to
// reach rank 4, so the omission could first matter on ply 5 with White first, or ply 4 with Black
// first, just beyond the depths used here.
INSTANTIATE_TEST_SUITE_P(Movegen, MovegenLegalCount,
                         ::testing::Values(CountCase{"program white depth 1", 1, true, 1, 20},
                                           CountCase{"program white depth 2", 1, true, 2, 400},
                                           CountCase{"program white depth 3", 1, true, 3, 8902},
                                           CountCase{"program white depth 4", 1, true, 4, 197281},
                                           CountCase{"program black depth 1", 2, false, 1, 20},
                                           CountCase{"program black depth 2", 2, false, 2, 400},
                                           CountCase{"program black depth 3", 2, false, 3, 8902}),
                         test_support::CaseName());

// --- Slow scans of the board, written for clarity rather than speed.

// 1 when the piece on a attacks t: the empty-board pattern, and an empty path for sliders.
bool slow_attacks(Engine &pos, int a, int t) {
    const int code = pos.board[a];
    // Must come first: it proves that t lies on a line from a, without which the stepping loop
    // below could miss t and leave the board.
    if (!reaches_on_empty_board(code, a, t)) return false;
    const bool slider = code == WHITE_ROOK || code == WHITE_BISHOP || code == WHITE_QUEEN ||
                        code == BLACK_ROOK || code == BLACK_BISHOP || code == BLACK_QUEEN;
    if (!slider) return true;
    // The signs of the differences give the step. From 54 to 87 both are +1, so s visits 65 and 76
    // and stops at 87 without looking at what stands there; a side therefore also attacks its own
    // pieces.
    const int df = (t % 10 > a % 10) - (t % 10 < a % 10);
    const int dr = (t / 10 > a / 10) - (t / 10 < a / 10);
    for (int s = a + df + 10 * dr; s != t; s += df + 10 * dr)
        if (pos.board[s] != 0) return false;
    return true;
}

int slow_attackers(Engine &pos, int colour_bit, int target) {
    // Geometry alone would let a rook on 28 reach the border square 29.
    if (!is_playing_square(target)) return 0;
    int n = 0;
    for (int a = 21; a <= 98; ++a)
        if (is_playing_square(a) && (pos.board[a] & colour_bit) && slow_attacks(pos, a, target))
            ++n;
    return n;
}

int king_on_board(Engine &pos, int code) {
    for (int s = 21; s <= 98; ++s)
        if (is_playing_square(s) && pos.board[s] == code) return s;
    // 0 is no playing square, so callers can use the result as a condition.
    return 0;
}

std::vector<int> as_multiset(const int *list, int end) {
    // Sorting a copy makes list order irrelevant, while a lost or doubled entry still shows.
    std::vector<int> v(list, list + end);
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::pair<int, int>> squares_of(const std::vector<Entry> &list) {
    std::vector<std::pair<int, int>> v;
    // Scores are dropped because a push to the last rank scores differently in the full and the
    // capture list.
    for (const Entry &e : list) v.push_back({e.from, e.to});
    std::sort(v.begin(), v.end());
    return v;
}

// What a generator should score an entry with, from the board.
int expected_score(Engine &pos, Gen g, const Entry &e, int enemy_bit) {
    // Tested first, so a pawn that captures on the last rank gets the capture score and not the
    // 26900 of a plain push.
    if (pos.board[e.to] & enemy_bit) return capture_score[pos.board[e.from]][pos.board[e.to]];
    if (g == Gen::WhiteCaptures || g == Gen::BlackCaptures) return 26900;
    return history_pattern(e.from, e.to);
}

// The three lists of one side agree with each other, their scores and the board.
void check_lists(Engine &pos, bool white) {
    const int enemy_bit = white ? BLACK_BIT : WHITE_BIT;
    const int enemy_king = white ? pos.black_king_square : pos.white_king_square;
    const Gen full_gen = white ? Gen::WhiteFull : Gen::BlackFull;
    const Gen capture_gen = white ? Gen::WhiteCaptures : Gen::BlackCaptures;
    const Gen quiet_gen = white ? Gen::WhiteQuiet : Gen::BlackQuiet;
    // A reference, so each check below reads what the latest generator left there.
    int &flag = white ? pos.white_captures_king : pos.black_captures_king;
    const bool king_attacked = slow_attackers(pos, white ? WHITE_BIT : BLACK_BIT, enemy_king) > 0;

    const std::vector<Entry> full = generate(pos, full_gen);
    EXPECT_EQ(flag, king_attacked ? 1 : 0);
    const std::vector<Entry> captures = generate(pos, capture_gen);
    EXPECT_EQ(flag, king_attacked ? 1 : 0);
    const std::vector<Entry> quiet = generate(pos, quiet_gen);
    EXPECT_EQ(flag, 0);
    if (king_attacked) return; // the other lists stopped early and are not read

    const std::pair<Gen, const std::vector<Entry> *> lists[] = {
        {full_gen, &full}, {capture_gen, &captures}, {quiet_gen, &quiet}};
    for (const auto &[g, list] : lists) {
        for (const Entry &e : *list) {
            ASSERT_EQ(e.score, expected_score(pos, g, e, enemy_bit)) << entry_text(e);
        }
    }
    // Captures and quiet moves must split the full list: no move appears twice, and none is
    // missing or extra.
    std::vector<Entry> both = captures;
    both.insert(both.end(), quiet.begin(), quiet.end());
    const auto joined = squares_of(both);
    EXPECT_EQ(std::adjacent_find(joined.begin(), joined.end()), joined.end());
    EXPECT_EQ(squares_of(full), joined);
}

void check_attacks(Engine &pos) {
    // Runs over the border squares too, where both functions must return 0.
    for (int t = 0; t < 120; ++t) {
        const int w = slow_attackers(pos, WHITE_BIT, t), b = slow_attackers(pos, BLACK_BIT, t);
        ASSERT_EQ(white_attacks(pos, t), w > 0 ? 1 : 0) << t;
        ASSERT_EQ(black_attacks(pos, t), b > 0 ? 1 : 0) << t;
    }
}

// Every piece of a side is listed, and a king on the board is where its square says.
void check_lists_cover_the_board(Engine &pos) {
    for (int s = 21; s <= 98; ++s) {
        if (!is_playing_square(s)) continue;
        // Checked from board to list only, because a captured piece's square stays in its side's
        // list.
        if (pos.board[s] & WHITE_BIT) {
            ASSERT_NE(std::find(pos.white_pieces, pos.white_pieces + pos.white_pieces_end, s),
                      pos.white_pieces + pos.white_pieces_end);
        }
        if (pos.board[s] & BLACK_BIT) {
            ASSERT_NE(std::find(pos.black_pieces, pos.black_pieces + pos.black_pieces_end, s),
                      pos.black_pieces + pos.black_pieces_end);
        }
    }
    if (const int k = king_on_board(pos, WHITE_KING)) { EXPECT_EQ(pos.white_king_square, k); }
    if (const int k = king_on_board(pos, BLACK_KING)) { EXPECT_EQ(pos.black_king_square, k); }
}

// Holds what play and take_back must restore: board, both piece lists as sorted sets, and king
// squares. Ply, flags and move rows are not covered.
struct Snapshot {
    int board_copy[BOARD_SIZE];
    std::vector<int> white_set, black_set;
    int white_king, black_king;
    explicit Snapshot(const Engine &pos) {
        std::memcpy(board_copy, pos.board, sizeof pos.board);
        white_set = as_multiset(pos.white_pieces, pos.white_pieces_end);
        black_set = as_multiset(pos.black_pieces, pos.black_pieces_end);
        white_king = pos.white_king_square;
        black_king = pos.black_king_square;
    }
};

void expect_position(Engine &pos, const Snapshot &s) {
    EXPECT_EQ(std::memcmp(s.board_copy, pos.board, sizeof pos.board), 0);
    EXPECT_EQ(as_multiset(pos.white_pieces, pos.white_pieces_end), s.white_set);
    EXPECT_EQ(as_multiset(pos.black_pieces, pos.black_pieces_end), s.black_set);
    EXPECT_EQ(pos.white_king_square, s.white_king);
    EXPECT_EQ(pos.black_king_square, s.black_king);
}

struct WalkCase {
    const char *name;
    const char *diagram; // nullptr: the initial position
    int computer_colour;
    bool white_first;
    unsigned seed;
};

void PrintTo(const WalkCase &c, std::ostream *os) { *os << c.name; }

// In the promotion case the pawn on b7 (82) can push to 92 or take on 91, and the one on b2 (32)
// can push to 22 or take on 21, so both colours promote with and without a capture.
const WalkCase walk_cases[] = {
    {"initial position", nullptr, 1, true, 11},
    {"initial position, board turned", nullptr, 2, false, 12},
    {"open middlegame", "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R", 1, true, 13},
    {"pawns about to promote", "n7/1P3pk1/8/8/8/8/1p3PK1/N7", 1, false, 14},
    {"rooks and queens", "3rk3/1q6/8/8/8/8/6Q1/3RK3", 2, true, 15},
};

class MovegenWalk : public MovegenFixture, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(MovegenWalk, ListsAndAttacksMatchTheBoard) {
    const WalkCase &c = GetParam();
    pos.computer_colour = c.computer_colour;
    if (c.diagram) {
        set_up_diagram(pos, c.diagram);
    } else {
        set_up_initial_position(pos);
        rebuild_piece_lists(pos);
    }
    // The generator's output is fixed by the standard, so a seed repeats its walk as long as the
    // order of the legal moves stays the same.
    std::mt19937 rng(c.seed);
    struct Step {
        Played played;
        Snapshot before;
    };
    std::vector<Step> line;
    bool white = c.white_first;
    for (int step = 0; step < 300 && !HasFailure(); ++step) {
        // Cycles through rows 1 to 20. Reusing a row is harmless, as generate returns a copy and
        // line keeps the moves played.
        pos.ply = 1 + static_cast<int>(line.size() % 20);
        check_lists(pos, true);
        check_lists(pos, false);
        check_attacks(pos);
        check_lists_cover_the_board(pos);

        std::vector<Entry> legal;
        for (const Entry &e : generate(pos, white ? Gen::WhiteFull : Gen::BlackFull)) {
            const Played p = play(pos, white, e.from, e.to);
            if (!own_king_attacked(pos, white)) legal.push_back(e);
            take_back(pos, white, p);
        }
        // Steps back in about one case of four, and whenever the side to move has no legal move.
        // The side is switched first, since the last move belongs to the other one.
        if (!line.empty() && (legal.empty() || rng() % 4 == 0)) {
            white = !white;
            take_back(pos, white, line.back().played);
            expect_position(pos, line.back().before);
            line.pop_back();
            continue;
        }
        // Reached with no legal move only when line is empty, so there is nothing to step back to.
        if (legal.empty()) break;
        const Entry &m = legal[rng() % legal.size()];
        Snapshot expected(pos); // the position the move should give
        // s.before copies expected while it still describes the position before the move; the
        // edits below do not touch that copy.
        const Step s{play(pos, white, m.from, m.to), expected};
        // Cleared last, because the lines between still read the moving piece through this
        // reference.
        int &at_from = expected.board_copy[m.from];
        expected.board_copy[m.to] = at_from;
        if (at_from == WHITE_PAWN && m.to > 90) expected.board_copy[m.to] = WHITE_QUEEN;
        if (at_from == BLACK_PAWN && m.to < 31) expected.board_copy[m.to] = BLACK_QUEEN;
        at_from = 0;
        std::vector<int> &moved = white ? expected.white_set : expected.black_set;
        // Removes one occurrence only, as a square can be listed twice. The other side's set stays
        // unchanged even when the move captures.
        moved.erase(std::find(moved.begin(), moved.end(), m.from));
        moved.push_back(m.to);
        std::sort(moved.begin(), moved.end());
        int &king = white ? expected.white_king : expected.black_king;
        if (king == m.from) king = m.to;
        expect_position(pos, expected);
        line.push_back(s);
        white = !white;
    }
    // Taking the whole line back gives the starting position.
    while (!line.empty() && !HasFailure()) {
        white = !white;
        take_back(pos, white, line.back().played);
        expect_position(pos, line.back().before);
        line.pop_back();
    }
}

INSTANTIATE_TEST_SUITE_P(Movegen, MovegenWalk, ::testing::ValuesIn(walk_cases),
                         test_support::CaseName());

} // namespace
} // namespace movegen_test
