// Single-move tests for table, killer and expected moves.
#include "movegen_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/test_engine.h"

namespace movegen_test {
namespace {

// Asks for the validity of one move at a time on small diagrams and checks the returned value, the
// move cursor of the side and its flag for an attack on the enemy king. Each table row picks one
// of four functions by side and by kind of test. The cursor is set to this value before the call,
// so a move refused early can be told from one refused only after the piece was expanded. A
// separate test then looks at the entries that such an expansion writes.
constexpr int UNTOUCHED = -99; // cursor value that a refused test leaves alone

struct MoveTestCase {
    const char *name;
    const char *diagram;
    bool white;
    bool quiet_test; // the killer test instead of the full one
    bool horizon;    // ply at DMAX: the capture routines
    // Plain integers, because some rows pass values that are not squares: -5 and 300 as origin, -1
    // and 255 as target, and the castling code 129. Such rows expect a refusal with the cursor
    // untouched.
    int from, to;
    int valid;
    bool generates; // the piece was expanded (the cursor was reset)
    // Expected white_captures_king or black_captures_king, depending on the side that moves. It is
    // separate from valid: the rook on e1 attacking e8 sets it even when the tested move is e1 to
    // f1.
    int flag;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const MoveTestCase &c, std::ostream *os) { *os << c.name; }

// At the horizon a quiet rook move gives 0, while a capture or a push to the last rank gives 1.
// The killer test refuses an occupied target before expanding anything, but refuses a push from
// rank 7 only after expansion. Taking the king returns 0 and still sets the flag. In the full test
// a double push beside an enemy pawn gives 0 for White and 1 for Black, so a new row for one side
// cannot simply be mirrored.
const MoveTestCase move_test_cases[] = {
    {"from holds a black piece", "4k3/8/8/8/8/8/4p3/R3K3", true, false, false, sq("e2"), sq("e1"),
     0, false, 0},
    {"from is empty", "4k3/8/8/8/8/8/8/R3K3", true, false, false, sq("b1"), sq("b2"), 0, false, 0},
    {"to holds a white piece", "4k3/8/8/8/8/8/8/R3K3", true, false, false, sq("a1"), sq("e1"), 0,
     false, 0},
    {"double push beside black pawn", "4k3/8/8/8/3p4/8/4P3/4K3", true, false, false, sq("e2"),
     sq("e4"), 0, true, 0},
    {"double push", "4k3/8/8/8/8/8/4P3/4K3", true, false, false, sq("e2"), sq("e4"), 1, true, 0},
    {"knight move out of pattern", "4k3/8/8/8/8/8/8/4K1N1", true, false, false, sq("g1"), sq("g3"),
     0, true, 0},
    {"quiet rook move", "4k3/8/8/8/3n4/8/8/R2nK3", true, false, false, sq("a1"), sq("a4"), 1, true,
     0},
    {"rook capture", "4k3/8/8/8/3n4/8/8/R2nK3", true, false, false, sq("a1"), sq("d1"), 1, true, 0},
    {"quiet rook move at the horizon", "4k3/8/8/8/3n4/8/8/R2nK3", true, false, true, sq("a1"),
     sq("a4"), 0, true, 0},
    {"rook capture at the horizon", "4k3/8/8/8/3n4/8/8/R2nK3", true, false, true, sq("a1"),
     sq("d1"), 1, true, 0},
    {"push to the last rank at the horizon", "k7/4P3/8/8/8/8/8/4K3", true, false, true, sq("e7"),
     sq("e8"), 1, true, 0},
    {"quiet push at the horizon", "k7/8/8/8/8/8/4P3/4K3", true, false, true, sq("e2"), sq("e3"), 0,
     true, 0},
    {"rook also attacks the king", "4k3/8/8/8/8/8/8/K3R3", true, false, false, sq("e1"), sq("f1"),
     1, true, 1},
    {"capture of the king itself", "4k3/8/8/8/8/8/8/K3R3", true, false, false, sq("e1"), sq("e8"),
     0, true, 1},
    {"black: from holds a white piece", "4k3/8/8/8/8/8/8/R3K3", false, false, false, sq("a1"),
     sq("a2"), 0, false, 0},
    {"black: to holds a black piece", "r3k3/8/8/8/8/8/8/4K3", false, false, false, sq("a8"),
     sq("e8"), 0, false, 0},
    {"black double push beside white pawn", "4k3/4p3/8/3P4/8/8/8/4K3", false, false, false,
     sq("e7"), sq("e5"), 1, true, 0},
    {"black quiet move at the horizon", "r3k3/8/8/8/8/8/8/R3K3", false, false, true, sq("a8"),
     sq("a5"), 0, true, 0},
    {"black capture at the horizon", "r3k3/8/8/8/8/8/8/R3K3", false, false, true, sq("a8"),
     sq("a1"), 1, true, 0},
    {"black rook also attacks the king", "4r2k/8/8/8/8/8/8/4K3", false, false, false, sq("e8"),
     sq("f8"), 1, true, 1},
    {"from off the array", "4k3/8/8/8/8/8/8/R3K3", true, false, false, -5, sq("a2"), 0, false, 0},
    {"from past the array", "4k3/8/8/8/8/8/8/R3K3", false, false, false, 300, sq("a2"), 0, false,
     0},
    {"to off the array", "4k3/8/8/8/8/8/8/R3K3", true, false, false, sq("a1"), -1, 0, false, 0},
    {"to past the array", "4k3/8/8/8/8/8/8/R3K3", true, false, false, sq("a1"), 255, 0, false, 0},
    {"killer: onto an enemy piece", "4k3/8/8/8/8/8/8/R2nK3", true, true, false, sq("a1"), sq("d1"),
     0, false, 0},
    {"killer: onto an own piece", "4k3/8/8/8/8/8/8/R3K3", true, true, false, sq("a1"), sq("e1"), 0,
     false, 0},
    {"killer: push from rank 7", "k7/4P3/8/8/8/8/8/4K3", true, true, false, sq("e7"), sq("e8"), 0,
     true, 0},
    {"killer: push", "4k3/8/8/8/8/8/4P3/4K3", true, true, false, sq("e2"), sq("e3"), 1, true, 0},
    {"killer: double push", "4k3/8/8/8/8/8/4P3/4K3", true, true, false, sq("e2"), sq("e4"), 1, true,
     0},
    {"killer: double push beside black pawn", "4k3/8/8/8/5p2/8/4P3/4K3", true, true, false,
     sq("e2"), sq("e4"), 0, true, 0},
    {"killer: slide past a blocker", "4k3/8/8/8/P7/8/8/R3K3", true, true, false, sq("a1"), sq("a6"),
     0, true, 0},
    {"killer: queen diagonal", "4k3/8/8/8/8/8/8/3QK3", true, true, false, sq("d1"), sq("h5"), 1,
     true, 0},
    {"killer: knight", "4k3/8/8/8/8/8/8/4K1N1", true, true, false, sq("g1"), sq("f3"), 1, true, 0},
    {"killer: castling code", "4k3/8/8/8/8/8/8/4K2R", true, true, false, 129, 129, 0, false, 0},
    {"killer: black push from rank 2", "4k3/8/8/8/8/8/4p3/K7", false, true, false, sq("e2"),
     sq("e1"), 0, true, 0},
    {"killer: black double push", "4k3/3p4/8/8/8/8/8/4K3", false, true, false, sq("d7"), sq("d5"),
     1, true, 0},
    {"killer: black capture", "4k3/3p4/4P3/8/8/8/8/4K3", false, true, false, sq("d7"), sq("e6"), 0,
     false, 0},
};

class MovegenMoveTests : public MovegenFixture,
                         public ::testing::WithParamInterface<MoveTestCase> {};

TEST_P(MovegenMoveTests, ResultCursorAndFlag) {
    const MoveTestCase &c = GetParam();
    set_up_diagram(pos, c.diagram);
    if (c.horizon) pos.ply = pos.DMAX;
    // A reference, so the checks below read what the call wrote to the cursor of the moving side.
    int &cursor = c.white ? pos.white_move_end : pos.black_move_end;
    cursor = UNTOUCHED;
    int valid;
    if (c.white)
        valid = c.quiet_test ? white_quiet_move_is_valid(pos, c.from, c.to)
                             : white_move_is_valid(pos, c.from, c.to);
    else
        valid = c.quiet_test ? black_quiet_move_is_valid(pos, c.from, c.to)
                             : black_move_is_valid(pos, c.from, c.to);
    EXPECT_EQ(valid, c.valid);
    if (c.generates) {
        // Only a lower bound, because an expansion may add no move: a pawn on e2 with nothing to
        // take at the horizon can leave the cursor at the row start. The marker -99 is below the
        // start of every row, so an untouched cursor fails here.
        EXPECT_GE(cursor, pos.ply * MOVE_ROW_SIZE);
    } else {
        EXPECT_EQ(cursor, UNTOUCHED);
    }
    // Checked for refused moves too, where a flag of 1 would be as wrong as a bad return value.
    EXPECT_EQ(c.white ? pos.white_captures_king : pos.black_captures_king, c.flag);
}

// GoogleTest needs unique names made of letters, digits and underscores, while the rows use spaces
// and colons, so the names go through CaseName.
INSTANTIATE_TEST_SUITE_P(Movegen, MovegenMoveTests, ::testing::ValuesIn(move_test_cases),
                         test_support::CaseName());

using MovegenMoveTestRow = MovegenFixture;

TEST_F(MovegenMoveTestRow, ExpandedMovesStayInTheRowWithTheCursorPastThem) {
    // No diagram is set up, so this uses the fixture's own position. Asking about h3 expands the
    // whole knight, which is why f3 is listed as well.
    ASSERT_EQ(white_move_is_valid(pos, sq("g1"), sq("h3")), 1);
    // The cursor stands one past the last entry: two moves put it at row start + 2. The range
    // passed to entries includes its last index, hence the - 1 below.
    EXPECT_EQ(pos.white_move_end, pos.ply * MOVE_ROW_SIZE + 2);
    EXPECT_EQ(entries(pos, pos.ply * MOVE_ROW_SIZE, pos.white_move_end - 1),
              (std::vector<Entry>{{sq("g1"), sq("f3"), history_pattern(sq("g1"), sq("f3"))},
                                  {sq("g1"), sq("h3"), history_pattern(sq("g1"), sq("h3"))}}));
}

} // namespace
} // namespace movegen_test
