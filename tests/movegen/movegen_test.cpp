// The whole-side generators: what each family lists, with which score, in which order, and
// the king-capture flag with its early stop.
#include <algorithm>
#include <initializer_list>

#include "movegen_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/test_engine.h"

namespace movegen_test {
namespace {

// Checks the six whole-side generators on small diagrams: which moves they list, with what score
// and in what order, and when they stop early. Each test sets up a position, runs a generator
// through generate and compares the copied entries with literal expectations. The list always
// starts at row ply and ends at the side's own cursor, inclusive. Results also depend on state
// outside the board, namely the piece lists, the recorded king squares and the history and capture
// tables, which the fixture fills before each test.
constexpr int HISTORY = -1; // the entry scores its history value
// Both markers are negative, so they cannot be mistaken for a real expectation: history values of
// board squares and the capture scores used here are positive.
constexpr int ABSENT = -2;  // the entry is not in the list

struct ListCase {
    const char *name;
    const char *diagram;
    Gen gen;
    // Four characters, origin then target; the test reads the squares at offsets 0 and 2.
    const char *move;
    int score;
};

void PrintTo(const ListCase &c, std::ostream *os) { *os << c.name; }

// Several rules show only when rows are compared. A black pawn beside the target removes White's
// double push but not the single one, while a knight or an own pawn there does not, and Black's
// double push has no such limit. A push to the last rank scores 26900 in the capture list, its
// history value in the full list, and is absent from the quiet list. For the same victim a cheaper
// attacker scores higher: a queen taken by a pawn gives 27800, by a bishop 27400, by a king 26900.
const ListCase list_cases[] = {
    {"white double push beside black pawn d4", "4k3/8/8/8/3p4/8/4P3/4K3", Gen::WhiteFull, "e2e3",
     HISTORY},
    {"white double push beside black pawn d4", "4k3/8/8/8/3p4/8/4P3/4K3", Gen::WhiteFull, "e2e4",
     ABSENT},
    {"white double push beside black pawn d4", "4k3/8/8/8/3p4/8/4P3/4K3", Gen::WhiteQuiet, "e2e3",
     HISTORY},
    {"white double push beside black pawn d4", "4k3/8/8/8/3p4/8/4P3/4K3", Gen::WhiteQuiet, "e2e4",
     ABSENT},
    {"white double push beside black pawn f4", "4k3/8/8/8/5p2/8/4P3/4K3", Gen::WhiteFull, "e2e4",
     ABSENT},
    {"white double push beside black pawn f4", "4k3/8/8/8/5p2/8/4P3/4K3", Gen::WhiteQuiet, "e2e4",
     ABSENT},
    {"white double push beside own pawn", "4k3/8/8/8/3P4/8/4P3/4K3", Gen::WhiteFull, "e2e4",
     HISTORY},
    {"white double push beside black knight", "4k3/8/8/8/3n4/8/4P3/4K3", Gen::WhiteQuiet, "e2e4",
     HISTORY},
    {"white double push onto a piece", "4k3/8/8/8/4n3/8/4P3/4K3", Gen::WhiteFull, "e2e4", ABSENT},
    {"white push onto a piece", "4k3/8/8/8/8/4n3/4P3/4K3", Gen::WhiteFull, "e2e3", ABSENT},
    {"white double push over a piece", "4k3/8/8/8/8/4n3/4P3/4K3", Gen::WhiteFull, "e2e4", ABSENT},
    {"black double push beside white pawn", "4k3/3p4/8/4P3/8/8/8/4K3", Gen::BlackFull, "d7d6",
     HISTORY},
    {"black double push beside white pawn", "4k3/3p4/8/4P3/8/8/8/4K3", Gen::BlackFull, "d7d5",
     HISTORY},
    {"black double push beside white pawn", "4k3/3p4/8/4P3/8/8/8/4K3", Gen::BlackQuiet, "d7d6",
     HISTORY},
    {"black double push beside white pawn", "4k3/3p4/8/4P3/8/8/8/4K3", Gen::BlackQuiet, "d7d5",
     HISTORY},
    {"black double push over a piece", "4k3/3p4/3N4/8/8/8/8/4K3", Gen::BlackFull, "d7d5", ABSENT},
    {"white push to the last rank", "k7/4P3/8/8/8/8/8/4K3", Gen::WhiteCaptures, "e7e8", 26900},
    {"white push to the last rank", "k7/4P3/8/8/8/8/8/4K3", Gen::WhiteQuiet, "e7e8", ABSENT},
    {"white push to the last rank", "k7/4P3/8/8/8/8/8/4K3", Gen::WhiteFull, "e7e8", HISTORY},
    {"white push to rank 7 is quiet", "k7/8/4P3/8/8/8/8/4K3", Gen::WhiteCaptures, "e6e7", ABSENT},
    {"white push to rank 7 is quiet", "k7/8/4P3/8/8/8/8/4K3", Gen::WhiteQuiet, "e6e7", HISTORY},
    {"black push to the last rank", "4k3/8/8/8/8/8/4p3/K7", Gen::BlackCaptures, "e2e1", 26900},
    {"black push to the last rank", "4k3/8/8/8/8/8/4p3/K7", Gen::BlackQuiet, "e2e1", ABSENT},
    {"black push to the last rank", "4k3/8/8/8/8/8/4p3/K7", Gen::BlackFull, "e2e1", HISTORY},
    {"blocked push to the last rank", "k3n3/4P3/8/8/8/8/8/4K3", Gen::WhiteCaptures, "e7e8", ABSENT},
    {"white pawn takes rook on the last rank", "3r3k/4P3/8/8/8/8/8/4K3", Gen::WhiteCaptures, "e7d8",
     26600},
    {"white pawn takes rook on the last rank", "3r3k/4P3/8/8/8/8/8/4K3", Gen::WhiteFull, "e7d8",
     26600},
    {"white pawn takes rook on the last rank", "3r3k/4P3/8/8/8/8/8/4K3", Gen::WhiteQuiet, "e7d8",
     ABSENT},
    {"white pawn takes pawn", "4k3/8/8/3p4/4P3/8/8/4K3", Gen::WhiteCaptures, "e4d5", 23000},
    {"white pawn takes pawn", "4k3/8/8/3p4/4P3/8/8/4K3", Gen::WhiteFull, "e4d5", 23000},
    {"white pawn does not take straight", "4k3/8/8/4p3/4P3/8/8/4K3", Gen::WhiteFull, "e4e5",
     ABSENT},
    {"white bishop takes queen", "4k3/8/8/3q4/8/1B6/8/4K3", Gen::WhiteCaptures, "b3d5", 27400},
    {"black knight takes rook", "4k3/8/8/8/8/2n5/8/3R1K2", Gen::BlackCaptures, "c3d1", 26400},
    {"black pawn takes queen", "4k3/8/8/8/8/8/3p4/2Q3K1", Gen::BlackCaptures, "d2c1", 27800},
    {"black pawn takes queen", "4k3/8/8/8/8/8/3p4/2Q3K1", Gen::BlackFull, "d2c1", 27800},
    {"rook capture ends the quiet slide", "4k3/8/8/8/8/8/8/R2n2K1", Gen::WhiteQuiet, "a1c1",
     HISTORY},
    {"rook capture ends the quiet slide", "4k3/8/8/8/8/8/8/R2n2K1", Gen::WhiteQuiet, "a1d1",
     ABSENT},
    {"rook capture ends the quiet slide", "4k3/8/8/8/8/8/8/R2n2K1", Gen::WhiteQuiet, "a1e1",
     ABSENT},
    {"rook capture ends the quiet slide", "4k3/8/8/8/8/8/8/R2n2K1", Gen::WhiteCaptures, "a1d1",
     23600},
    {"rook capture ends the quiet slide", "4k3/8/8/8/8/8/8/R2n2K1", Gen::WhiteCaptures, "a1c1",
     ABSENT},
    {"king takes queen", "4k3/8/8/8/8/8/4q3/4K3", Gen::WhiteCaptures, "e1e2", 26900},
};

class MovegenLists : public MovegenFixture, public ::testing::WithParamInterface<ListCase> {};

TEST_P(MovegenLists, EntryAndScore) {
    const ListCase &c = GetParam();
    set_up_diagram(pos, c.diagram);
    const int from = sq(c.move), to = sq(c.move + 2);
    const std::vector<Entry> list = generate(pos, c.gen);
    // Matched by squares alone, so a wrong score is reported as such and not as a missing move.
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const Entry &e) { return e.from == from && e.to == to; });
    if (c.score == ABSENT) {
        // The message is built only on failure, when the iterator points at a real entry.
        EXPECT_EQ(it, list.end()) << entry_text(*it);
    } else {
        // ASSERT stops the test here, because the next line dereferences the iterator.
        ASSERT_NE(it, list.end());
        EXPECT_EQ(it->score, c.score == HISTORY ? history_pattern(from, to) : c.score);
    }
    // A raised flag would mean the generator stopped early, and an ABSENT move might then be
    // missing for that reason alone.
    EXPECT_EQ(pos.white_captures_king, 0);
    EXPECT_EQ(pos.black_captures_king, 0);
}

// One position gives several rows: the name adds the generator and the move looked for.
std::string list_case_name(const ::testing::TestParamInfo<ListCase> &info) {
    // GoogleTest needs unique names made of letters, digits and underscores. Rows share their
    // descriptive name, so only the three parts together tell them apart.
    const ListCase &c = info.param;
    return test_support::identifier_of(c.name) + "_" + gen_name(c.gen) + "_" + c.move;
}

INSTANTIATE_TEST_SUITE_P(Movegen, MovegenLists, ::testing::ValuesIn(list_cases), list_case_name);

// The squares one piece moves to, in list order.
std::vector<std::string> targets_from(const std::vector<Entry> &list, int from) {
    std::vector<std::string> out;
    for (const Entry &e : list)
        if (e.from == from) out.push_back(square_name(e.to));
    return out;
}

std::vector<std::string> texts(const std::vector<Entry> &list) {
    std::vector<std::string> out;
    for (const Entry &e : list) out.push_back(square_name(e.from) + square_name(e.to));
    return out;
}

using MovegenOrder = MovegenFixture;

// Pins the order of the rebuilt piece lists as well as the steps: White's pawns come from h to a,
// Black's from a to h, each with the single push before the double one.
TEST_F(MovegenOrder, InitialPositionListsPiecesInListOrder) {
    EXPECT_EQ(texts(generate(pos, Gen::WhiteFull)),
              (std::vector<std::string>{"h2h3", "h2h4", "g2g3", "g2g4", "f2f3", "f2f4", "e2e3",
                                        "e2e4", "d2d3", "d2d4", "c2c3", "c2c4", "b2b3", "b2b4",
                                        "a2a3", "a2a4", "g1f3", "g1h3", "b1a3", "b1c3"}));
    // Sixteen pawn moves and four knight moves fill offsets 0 to 19; the cursor points at the last
    // entry, not past it.
    EXPECT_EQ(pos.white_move_end, pos.ply * MOVE_ROW_SIZE + 19);
    EXPECT_EQ(texts(generate(pos, Gen::BlackFull)),
              (std::vector<std::string>{"a7a6", "a7a5", "b7b6", "b7b5", "c7c6", "c7c5", "d7d6",
                                        "d7d5", "e7e6", "e7e5", "f7f6", "f7f5", "g7g6", "g7g5",
                                        "h7h6", "h7h5", "b8c6", "b8a6", "g8h6", "g8f6"}));
}

struct OrderCase {
    const char *name;
    const char *diagram;
    Gen gen;
    const char *from;
    std::vector<std::string> targets;
};

void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.name; }

// As square steps, the queen on d4 (54) goes +10, +1, -1, -10, then +11, -9, -11, +9, which gives
// 14 and 13 targets. The king goes +9, +10, +11, +1, -9, -10, -11, -1. The knight goes +8, -8,
// +12, -12, +19, -19, +21, -21, so from b8 (92) the steps -19 and -21 give c6 (73) before a6 (71).
// Search results can depend on this order wherever scores are equal.
const OrderCase order_cases[] = {
    {"queen: rook steps, then bishop steps, nearest first",
     "8/8/7k/8/3Q4/8/8/7K",
     Gen::WhiteFull,
     "d4",
     {"d5", "d6", "d7", "d8", "e4", "f4", "g4", "h4", "c4", "b4", "a4", "d3", "d2", "d1",
      "e5", "f6", "g7", "h8", "e3", "f2", "g1", "c3", "b2", "a1", "c5", "b6", "a7"}},
    {"black rook: same steps",
     "8/8/7K/3r4/8/8/8/7k",
     Gen::BlackFull,
     "d5",
     {"d6", "d7", "d8", "e5", "f5", "g5", "h5", "c5", "b5", "a5", "d4", "d3", "d2", "d1"}},
    {"bishop",
     "8/8/7k/8/3B4/8/8/7K",
     Gen::WhiteQuiet,
     "d4",
     {"e5", "f6", "g7", "h8", "e3", "f2", "g1", "c3", "b2", "a1", "c5", "b6", "a7"}},
    {"king",
     "7k/8/8/8/4K3/8/8/8",
     Gen::WhiteFull,
     "e4",
     {"d5", "e5", "f5", "f4", "f3", "e3", "d3", "d4"}},
    {"knight",
     "7k/8/8/8/4N3/8/8/K7",
     Gen::WhiteFull,
     "e4",
     {"c5", "g3", "g5", "c3", "d6", "f2", "f6", "d2"}},
    {"knight captures in step order",
     "7k/8/3n1n2/8/4N3/8/8/K7",
     Gen::WhiteCaptures,
     "e4",
     {"d6", "f6"}},
    {"pawn captures right then left, then pushes",
     "4k3/8/8/8/3b1b2/4P3/8/4K3",
     Gen::WhiteFull,
     "e3",
     {"f4", "d4", "e4"}},
    {"black pawn captures s-9 then s-11",
     "4k3/8/4p3/3N1N2/8/8/8/4K3",
     Gen::BlackFull,
     "e6",
     {"f5", "d5", "e5"}},
    {"black knight b8",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
     Gen::BlackFull,
     "b8",
     {"c6", "a6"}},
};

class MovegenPieceOrder : public MovegenFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(MovegenPieceOrder, TargetsInStepOrder) {
    const OrderCase &c = GetParam();
    set_up_diagram(pos, c.diagram);
    // Compared without sorting, since the order itself is under test.
    EXPECT_EQ(targets_from(generate(pos, c.gen), sq(c.from)), c.targets);
}

INSTANTIATE_TEST_SUITE_P(Movegen, MovegenPieceOrder, ::testing::ValuesIn(order_cases),
                         test_support::CaseName());

// A rook facing the enemy king: the flag is raised, the king is not listed, the rook's
// other lines are finished and no later piece is expanded.
struct KingCaptureCase {
    const char *name;
    const char *diagram;
    Gen gen;
    int flag;
    std::vector<std::string> list;
};

void PrintTo(const KingCaptureCase &c, std::ostream *os) { *os << c.name; }

// In the first case the rook is expanded before its king. It lists six squares up to e7, raises
// the flag at e8, then still adds three squares to the right and three to the left, but a1 adds
// nothing. The pawn on d7 likewise keeps its push to d8 although it attacks the king on e8. The
// capture lists can be empty with the flag raised, because the king itself is never entered.
const KingCaptureCase king_capture_cases[] = {
    {"white full",
     "4k3/8/8/8/8/8/8/K3R3",
     Gen::WhiteFull,
     1,
     {"e1e2", "e1e3", "e1e4", "e1e5", "e1e6", "e1e7", "e1f1", "e1g1", "e1h1", "e1d1", "e1c1",
      "e1b1"}},
    {"white captures", "4k3/8/8/8/8/8/8/K3R3", Gen::WhiteCaptures, 1, {}},
    {"white captures with a capture first",
     "4k3/8/8/8/8/8/8/K3R2n",
     Gen::WhiteCaptures,
     1,
     {"e1h1"}},
    {"black full",
     "4r2k/8/8/8/8/8/8/4K3",
     Gen::BlackFull,
     1,
     {"e8f8", "e8g8", "e8d8", "e8c8", "e8b8", "e8a8", "e8e7", "e8e6", "e8e5", "e8e4", "e8e3",
      "e8e2"}},
    {"white pawn on the king", "4k3/3P4/8/8/8/8/8/K7", Gen::WhiteCaptures, 1, {"d7d8"}},
    {"black knight on the king", "7k/8/8/8/8/8/2n5/K7", Gen::BlackCaptures, 1, {}},
};

class MovegenKingCapture : public MovegenFixture,
                           public ::testing::WithParamInterface<KingCaptureCase> {};

TEST_P(MovegenKingCapture, FlagAndEarlyStop) {
    const KingCaptureCase &c = GetParam();
    set_up_diagram(pos, c.diagram);
    const std::vector<Entry> list = generate(pos, c.gen);
    // The flag belongs to the side that generates, so the one to read follows from the generator.
    EXPECT_EQ(is_white(c.gen) ? pos.white_captures_king : pos.black_captures_king, c.flag);
    EXPECT_EQ(texts(list), c.list);
}

INSTANTIATE_TEST_SUITE_P(Movegen, MovegenKingCapture, ::testing::ValuesIn(king_capture_cases),
                         test_support::CaseName());

using MovegenFlags = MovegenFixture;

TEST_F(MovegenFlags, QuietListNeverRaisesTheFlagAndExpandsEveryPiece) {
    set_up_diagram(pos, "4k3/8/8/8/8/8/8/K3R3");
    // Set beforehand, so the 0 below proves that the quiet generator clears the flag and does not
    // merely leave it alone.
    pos.white_captures_king = 1;
    const std::vector<Entry> list = generate(pos, Gen::WhiteQuiet);
    EXPECT_EQ(pos.white_captures_king, 0);
    // The same position stops after the rook in the full list; here the king on a1 is expanded
    // too, with its three moves.
    EXPECT_EQ(targets_from(list, sq("a1")), (std::vector<std::string>{"a2", "b2", "b1"}));
    EXPECT_EQ(targets_from(list, sq("e1")).size(), 12u);
}

TEST_F(MovegenFlags, KingIsKnownByItsRecordedSquare) {
    // The knight on the recorded square counts as the king; the real king elsewhere is
    // listed as a capture scoring 29000.
    set_up_diagram(pos, "4n3/8/8/8/8/8/8/K3R2k");
    // Overrides what the set-up recorded. The rook meets e8 first, which raises the flag without
    // an entry, and then lists h1 on its next line.
    pos.black_king_square = sq("e8");
    EXPECT_EQ(texts(generate(pos, Gen::WhiteCaptures)), (std::vector<std::string>{"e1h1"}));
    EXPECT_EQ(pos.move_score[pos.ply * MOVE_ROW_SIZE], 29000);
    EXPECT_EQ(pos.white_captures_king, 1);
}

TEST_F(MovegenFlags, EachGeneratorClearsOnlyItsOwnFlag) {
    // Both start raised, so a generator that cleared the other side's flag, or left its own alone,
    // would be noticed.
    pos.white_captures_king = pos.black_captures_king = 1;
    generate_white_captures(pos);
    EXPECT_EQ(pos.white_captures_king, 0);
    EXPECT_EQ(pos.black_captures_king, 1);
    generate_black_moves(pos);
    EXPECT_EQ(pos.black_captures_king, 0);
}

using MovegenListShape = MovegenFixture;

TEST_F(MovegenListShape, EmptyListLeavesTheCursorBeforeTheRow) {
    const Gen gens[] = {Gen::WhiteCaptures, Gen::BlackCaptures};
    for (Gen g : gens) {
        EXPECT_TRUE(generate(pos, g).empty());
        // The cursor is inclusive, so an empty row ends one before its start. With ply 3 that
        // index lies in row 2: compare it with the row start, never with 0.
        EXPECT_EQ(is_white(g) ? pos.white_move_end : pos.black_move_end,
                  pos.ply * MOVE_ROW_SIZE - 1);
    }
    set_up_diagram(pos, "8/8/8/8/8/8/8/4K3"); // Black has no piece at all
    EXPECT_TRUE(generate(pos, Gen::BlackFull).empty());
    EXPECT_EQ(pos.black_move_end, pos.ply * MOVE_ROW_SIZE - 1);
}

// Gives White the list of these squares, as written, and indexes it.
void list_white(Engine &pos, std::initializer_list<int> squares) {
    // Writes the list directly, which allows duplicate and outdated squares. The -1 goes after the
    // last square and is not counted in white_pieces_end; indexing comes last because it must see
    // the finished list.
    int n = 0;
    for (int s : squares) pos.white_pieces[n++] = s;
    pos.white_pieces[n] = -1;
    pos.white_pieces_end = n;
    index_piece_lists(pos);
}

TEST_F(MovegenListShape, SquareListedTwiceIsExpandedOnce) {
    set_up_diagram(pos, "4k3/8/8/8/3R4/8/8/K7");
    list_white(pos, {sq("d4"), sq("d4"), sq("a1")});
    const std::vector<Entry> list = generate(pos, Gen::WhiteFull);
    // A rook on d4 has 14 moves on these lines; expanding both entries would give 28.
    EXPECT_EQ(targets_from(list, sq("d4")).size(), 14u);
    EXPECT_EQ(targets_from(list, sq("a1")).size(), 3u);
    // The capture family finds the square's first entry through the lists' index.
    set_up_diagram(pos, "4k3/3n4/8/8/3R4/8/8/K6n");
    // The duplicates are now separated by the king, so skipping only neighbouring repeats would
    // not be enough.
    list_white(pos, {sq("d4"), sq("a1"), sq("d4")});
    EXPECT_EQ(texts(generate(pos, Gen::WhiteCaptures)), (std::vector<std::string>{"d4d7"}));
}

// Such entries arise in normal play, since a captured piece's square stays listed. The generator
// has to look at the board before it expands a square, and only the king's three moves remain.
TEST_F(MovegenListShape, StaleEntriesProduceNothing) {
    // d5 holds a Black knight and c3 is empty, both still listed for White.
    set_up_diagram(pos, "4k3/8/8/3n4/8/8/8/K7");
    list_white(pos, {sq("d5"), sq("c3"), sq("a1")});
    const std::vector<Entry> list = generate(pos, Gen::WhiteFull);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"a1a2", "a1b2", "a1b1"}));
}

TEST_F(MovegenListShape, RowTakesAtMost128Entries) {
    // Nine queens give far more than 128 moves; the next row must stay untouched.
    const std::string many_moves = "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1";
    for (bool white : {true, false}) {
        // The temporary string from mirrored lives until the end of this call, which is long
        // enough for its c_str pointer.
        set_up_diagram(pos, white ? many_moves.c_str() : mirrored(many_moves).c_str());
        pos.ply = 5;
        // Row 6 directly follows the row under test, so a generator that ran past its limit would
        // overwrite these markers.
        for (int i = 6 * MOVE_ROW_SIZE; i < 7 * MOVE_ROW_SIZE; ++i)
            pos.move_from[i] = pos.move_to[i] = pos.move_score[i] = -7;
        const Gen gens[] = {white ? Gen::WhiteFull : Gen::BlackFull,
                            white ? Gen::WhiteQuiet : Gen::BlackQuiet};
        for (Gen g : gens) {
            const std::vector<Entry> list = generate(pos, g);
            EXPECT_EQ(list.size(), 128u);
            // With 128 entries the last offset is 127. Moves beyond the limit are dropped, and the
            // cursor stays on the last stored one.
            EXPECT_EQ(white ? pos.white_move_end : pos.black_move_end, 5 * MOVE_ROW_SIZE + 127);
            // Three untouched markers of -7 add up to -21. The row is filled once and checked
            // after each of the two generators.
            for (int i = 6 * MOVE_ROW_SIZE; i < 7 * MOVE_ROW_SIZE; ++i)
                ASSERT_EQ(pos.move_from[i] + pos.move_to[i] + pos.move_score[i], -21) << i;
        }
    }
}

} // namespace
} // namespace movegen_test
