// Tests of the endgame mode and of the null-move conditions it brings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/print.h"
#include "eval/endgame.h"
#include "eval_positions.h"
#include "platform/doubles.h"
#include "search/search_state.h"
#include "tests/support/test_engine.h"

namespace {

// Sets up small positions and checks how the remaining pieces switch endgame_mode, when the switch
// is announced on the console, and when each side may try a null move. Everything passes through
// shared fields of pos: a test fills the board, rebuilds the piece lists, sets endgame_mode, ply
// and DMAX where they matter, then calls the function under test. The lists must be rebuilt after
// the board changes, because the null-move functions walk them to find the pieces. Lists edited by
// hand are edited after the rebuild, which would otherwise undo the edit.
const int R = WHITE_ROOK, N = WHITE_KNIGHT, B = WHITE_BISHOP, Q = WHITE_QUEEN, K = WHITE_KING,
          P = WHITE_PAWN;
const int r = BLACK_ROOK, n = BLACK_KNIGHT, b = BLACK_BISHOP, q = BLACK_QUEEN, k = BLACK_KING,
          p = BLACK_PAWN;

class EvalEndgame : public EvalFixture {};

// The same piece in the other colour.
int other_colour(int code) {
    // Kings swap in both directions, but other pieces go only from White to Black. The last line
    // relies on rook, knight, bishop and queen codes lying in the same order in both colours, one
    // fixed offset apart.
    if (code == K) return k;
    if (code == k) return K;
    if (code == P) return p;
    return code + (BLACK_ROOK - WHITE_ROOK);
}

void set_up(Engine &pos, const std::vector<Placed> &pieces) {
    // place_pieces takes an initializer list, which cannot be made from a vector, so it only
    // empties the board here; the pieces follow by hand and the lists are rebuilt a second time to
    // include them.
    place_pieces(pos, {});
    for (const Placed &o : pieces) pos.board[o.square] = o.code;
    rebuild_piece_lists(pos);
}

TEST_F(EvalEndgame, ModeFromThePiecesLeft) {
    struct Case {
        const char *what;
        std::vector<Placed> pieces;
        int mode;
    };
    const std::vector<Placed> kings = {{sq("g1"), K}, {sq("g8"), k}};
    auto with_kings = [&](std::vector<Placed> more) {
        more.insert(more.end(), kings.begin(), kings.end());
        return more;
    };
    // The number of pieces alone does not decide: queen, rook and bishop against rook and knight
    // gives 1, while the smaller queen and rook against queen gives 0.
    const Case cases[] = {
        {"queen and rook against queen", with_kings({{sq("d1"), Q}, {sq("a1"), R}, {sq("d8"), q}}),
         0},
        {"queen, rook and bishop against rook and knight",
         with_kings({{sq("d1"), Q}, {sq("a1"), R}, {sq("c1"), B}, {sq("a8"), r}, {sq("b8"), n}}),
         1},
        {"three White knights and bishops",
         with_kings({{sq("b1"), N}, {sq("c1"), B}, {sq("f1"), B}}), 0},
        {"three Black minor pieces", with_kings({{sq("b8"), n}, {sq("g7"), n}, {sq("c8"), b}}), 0},
        {"kings and pawns", with_kings({{sq("a2"), P}, {sq("h7"), p}}), 1},
        {"lone Black queen", with_kings({{sq("d8"), q}, {sq("a1"), R}, {sq("b1"), R}}), 1},
    };
    PlatformDoubles doubles; // keeps the announcements off the test output
    for (const Case &c : cases) {
        set_up(pos, c.pieces);
        // Starting from the opposite value makes a call that leaves the mode untouched fail. The
        // initial position below gets the same effect from the last row, which ends with mode 1.
        pos.endgame_mode = 1 - c.mode;
        update_endgame_mode(pos);
        EXPECT_EQ(pos.endgame_mode, c.mode) << c.what;
    }
    set_up_initial_position(pos);
    update_endgame_mode(pos);
    EXPECT_EQ(pos.endgame_mode, 0) << "initial position";
}

TEST_F(EvalEndgame, AnnouncedOnlyWhenOnAndNotQuiet) {
    struct Case {
        bool endgame;
        int quiet_flag;
        const char *printed;
    };
    const Case cases[] = {
        {true, 0, "Using endgame heuristics\n"},
        {true, 1, ""},
        {false, 0, ""},
    };
    for (const Case &c : cases) {
        // New doubles for each case start with empty console output, so text from an earlier case
        // cannot satisfy or spoil this one.
        PlatformDoubles doubles;
        if (c.endgame)
            set_up(pos, {{sq("g1"), K}, {sq("g8"), k}});
        else
            set_up_initial_position(pos);
        pos.quiet = c.quiet_flag;
        update_endgame_mode(pos);
        // Quiet silences only the message; the mode must still be set.
        EXPECT_EQ(pos.endgame_mode, c.endgame ? 1 : 0);
        EXPECT_EQ(doubles.console_double.out, c.printed);
        pos.quiet = 0;
    }
}

TEST_F(EvalEndgame, NullMoveConditions) {
    struct Case {
        const char *what;
        std::vector<Placed> pieces;
        int remaining; // DMAX - ply
        int white_ok;
    };
    // Pawns alone never suffice, even with 3 plies left. A single bishop is refused at 7 plies
    // left and allowed at 6; at 7 the pieces must be worth more than a rook, so a rook alone fails
    // and two bishops pass.
    const Case cases[] = {
        {"kings and pawns only", {{sq("a2"), P}}, 3, 0},
        {"one bishop, deep", {{sq("c1"), B}}, 7, 0},
        {"one bishop, six plies left", {{sq("c1"), B}}, 6, 1},
        {"two bishops, deep", {{sq("c1"), B}, {sq("f1"), B}}, 7, 1},
        {"a rook is not more than a rook", {{sq("a1"), R}}, 7, 0},
        {"rook and knight", {{sq("a1"), R}, {sq("b1"), N}}, 7, 1},
        {"queen", {{sq("d1"), Q}}, 20, 1},
    };
    for (const Case &c : cases) {
        std::vector<Placed> pieces = c.pieces;
        pieces.push_back({sq("g1"), K});
        pieces.push_back({sq("g8"), k});
        set_up(pos, pieces);
        pos.endgame_mode = 1;
        pos.ply = 5;
        // A ply other than 0 shows that the difference counts: the row with 6 plies left has DMAX
        // 11, which would be refused if DMAX were read alone.
        pos.DMAX = 5 + c.remaining;
        EXPECT_EQ(white_endgame_null_move_ok(pos), c.white_ok) << c.what;
        // The same pieces for Black, turned top to bottom.
        place_pieces(pos, {});
        // Both kings change colour as well as rank, so g1 and g8 trade places and Black gets
        // exactly White's material; mode, ply and DMAX stay as set above.
        for (const Placed &o : pieces) pos.board[mirror_square(o.square)] = other_colour(o.code);
        rebuild_piece_lists(pos);
        EXPECT_EQ(black_endgame_null_move_ok(pos), c.white_ok) << "Black: " << c.what;
    }
}

TEST_F(EvalEndgame, NullMoveWalkReadsTheListAsItIs) {
    set_up(pos, {{sq("c1"), B}, {sq("g1"), K}, {sq("g8"), k}, {sq("c8"), b}});
    pos.endgame_mode = 1;
    pos.ply = 1;
    pos.DMAX = 20;
    EXPECT_EQ(white_endgame_null_move_ok(pos), 0);
    // A square listed twice counts twice: 660 is more than a rook.
    pos.white_pieces[pos.white_pieces_end++] = sq("c1");
    // The added entry took the place at the old end, so the -1 that stops the walk has to be
    // written again behind it.
    pos.white_pieces[pos.white_pieces_end] = -1;
    EXPECT_EQ(white_endgame_null_move_ok(pos), 1);
    // A listed square holding an enemy piece is no piece of the side.
    set_up(pos, {{sq("g1"), K}, {sq("g8"), k}, {sq("c8"), b}});
    pos.white_pieces[pos.white_pieces_end++] = sq("c8");
    pos.white_pieces[pos.white_pieces_end] = -1;
    EXPECT_EQ(white_endgame_null_move_ok(pos), 0);
    // Black's values as the root search has changed them apply to the sum and the rook.
    EXPECT_EQ(black_endgame_null_move_ok(pos), 0);
    // The lone bishop on c8 was worth less than a rook; with the rook lowered to 300 it is worth
    // more, so the answer turns to 1 with the board unchanged.
    pos.piece_value[BLACK_ROOK] = 300;
    EXPECT_EQ(black_endgame_null_move_ok(pos), 1);
}

// Bare kings with 19 plies left would be refused in the endgame mode; with the mode at 0 the
// functions answer 1 whatever the material here.
TEST_F(EvalEndgame, NoConditionOutsideTheEndgame) {
    set_up(pos, {{sq("g1"), K}, {sq("g8"), k}});
    pos.endgame_mode = 0;
    pos.ply = 1;
    pos.DMAX = 20;
    EXPECT_EQ(white_endgame_null_move_ok(pos), 1);
    EXPECT_EQ(black_endgame_null_move_ok(pos), 1);
}

} // namespace
