// The opening book shipped with the program: every variation replayed as legal chess, and
// the compiled book answering as White and as Black.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/move_text.h"
#include "movegen/movegen.h"
#include "search/root.h"
#include "search/search_state.h"
#include "tests/book/book_fixture.h"
#include "tests/support/test_engine.h"
#include "ui/move_entry.h"

namespace book_test {
namespace {

const std::string shipped_book = std::string(CORV_SOURCE_DIR) + "/book.txt";

struct Variation {
    std::string title; // the "!" line
    int first_line;    // line number of its first move line in the file
    std::vector<std::string> lines;
};

// The shipped book split at its "!" lines.
std::vector<Variation> read_variations() {
    std::vector<Variation> variations;
    std::ifstream in(shipped_book);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line[0] == '!') {
            variations.push_back({line, number + 1, {}});
        } else {
            if (variations.empty()) variations.push_back({"(before the first \"!\")", number, {}});
            variations.back().lines.push_back(line);
        }
    }
    // The closing "!" line only puts the initial position back for the game.
    if (!variations.empty() && variations.back().lines.empty()) variations.pop_back();
    return variations;
}

// The last source line leaves the board for the game, so the book ends with a "!" line.
bool ends_with_restart() {
    std::ifstream in(shipped_book);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return !last.empty() && last[0] == '!';
}

// Coordinates of the real board or a castling word, as the book is written.
bool well_formed_move_text(const std::string &t) {
    if (t == "O-O" || t == "O-O-O") return true;
    return t.size() == 4 && t[0] >= 'a' && t[0] <= 'h' && t[1] >= '1' && t[1] <= '8' &&
           t[2] >= 'a' && t[2] <= 'h' && t[3] >= '1' && t[3] <= '8';
}

// Castling by the rules of chess: king and rook at home and never moved, the squares between
// them empty, and the king's square, the square it crosses and its target not attacked. The
// codes are those of the internal board for either colour of the program.
struct CastlingRule {
    int code;
    bool white; // played by the internal White, the program
    int king, rook;
    int empty[3];   // 0 ends the list
    int crossed[3]; // the king's path, its home square first
};
constexpr CastlingRule castling_rules[] = {
    {CASTLE_E1_G1, true, 25, 28, {26, 27, 0}, {25, 26, 27}},
    {CASTLE_E1_C1, true, 25, 21, {22, 23, 24}, {25, 24, 23}},
    {CASTLE_D1_B1, true, 24, 21, {22, 23, 0}, {24, 23, 22}},
    {CASTLE_D1_F1, true, 24, 28, {25, 26, 27}, {24, 25, 26}},
    {CASTLE_E8_G8, false, 95, 98, {96, 97, 0}, {95, 96, 97}},
    {CASTLE_E8_C8, false, 95, 91, {92, 93, 94}, {95, 94, 93}},
    {CASTLE_D8_B8, false, 94, 91, {92, 93, 0}, {94, 93, 92}},
    {CASTLE_D8_F8, false, 94, 98, {95, 96, 97}, {94, 95, 96}},
};
constexpr int CASTLING_RULES = sizeof castling_rules / sizeof castling_rules[0];

// Plays book moves on the internal board of computer_colour and tells whether each is a
// legal move of the side to move there: the program's moves (internal White) must come from
// generate_white_moves, the human's from generate_black_moves, and no move may leave the
// mover's king attacked.
class LegalReplay {
  public:
    Engine &pos; // the engine whose board replays the moves

    explicit LegalReplay(Engine &engine) : pos(engine) {
        set_up_initial_position(pos);
        rebuild_piece_lists(pos);
    }

    // Plays the move text of the program (true) or of the human (false).
    bool play(const std::string &text, bool program) {
        Move m = parse_move_text(pos, text.c_str());
        if (program && m.from <= 4) m = {m.from + 128, m.to + 128};
        if (m.from == m.to) return castle(m.from, program);
        if (!generated(m, program)) return false;
        play_human_move(pos, m.from, m.to);
        rebuild_piece_lists(pos);
        clear_rights(m.from);
        clear_rights(m.to);
        return program ? !black_attacks(pos, pos.white_king_square)
                       : !white_attacks(pos, pos.black_king_square);
    }

  private:
    bool generated(Move m, bool white) {
        rebuild_piece_lists(pos);
        pos.ply = 1;
        if (white)
            generate_white_moves(pos);
        else
            generate_black_moves(pos);
        const int end = white ? pos.white_move_end : pos.black_move_end;
        for (int i = pos.ply * MOVE_ROW_SIZE; i <= end; ++i)
            if (pos.move_from[i] == m.from && pos.move_to[i] == m.to) return true;
        return false;
    }

    bool castle(int code, bool white) {
        for (int k = 0; k < CASTLING_RULES; ++k) {
            const CastlingRule &r = castling_rules[k];
            if (r.code != code || r.white != white) continue;
            const int king = white ? WHITE_KING : BLACK_KING;
            const int rook = white ? WHITE_ROOK : BLACK_ROOK;
            if (!rights[k] || pos.board[r.king] != king || pos.board[r.rook] != rook) return false;
            for (int s : r.empty)
                if (s != 0 && pos.board[s] != 0) return false;
            rebuild_piece_lists(pos);
            for (int s : r.crossed)
                if (white ? black_attacks(pos, s) : white_attacks(pos, s)) return false;
            play_human_move(pos, code, code);
            rebuild_piece_lists(pos);
            clear_rights(r.king);
            return true;
        }
        return false;
    }

    // A move from or onto a king's or rook's home square ends the castlings it belongs to.
    void clear_rights(int square) {
        for (int k = 0; k < CASTLING_RULES; ++k)
            if (square == castling_rules[k].king || square == castling_rules[k].rook)
                rights[k] = false;
    }

    bool rights[CASTLING_RULES] = {true, true, true, true, true, true, true, true};
};

// The first fault of a variation replayed for the colour, or "" when it is sound.
std::string first_fault(Engine &pos, const Variation &v, int colour) {
    const int moves = static_cast<int>(v.lines.size());
    if (moves < 6 || moves > 12) return std::to_string(moves) + " full moves";
    LegalReplay replay(pos);
    for (int i = 0; i < moves; ++i) {
        const std::string &line = v.lines[i];
        const std::size_t space = line.find(' ');
        const std::string white = line.substr(0, space);
        const std::string black = space == std::string::npos ? "" : line.substr(space + 1);
        const std::string where = "line " + std::to_string(v.first_line + i) + " \"" + line + "\"";
        if (!well_formed_move_text(white) || !well_formed_move_text(black))
            return where + ": not two move texts";
        if (!replay.play(white, colour == 1)) return where + ": White's move";
        if (!replay.play(black, colour == 2)) return where + ": Black's move";
    }
    return "";
}

class BookSource : public BookFixture {};

// Replayed with the program on either side, so that the program's own restrictions (no
// double push beside an enemy pawn, where en passant would be possible) hold for both.
TEST_F(BookSource, EveryVariationIsLegalChessForBothColours) {
    const std::vector<Variation> variations = read_variations();
    ASSERT_FALSE(variations.empty()) << shipped_book;
    EXPECT_TRUE(ends_with_restart()) << "the game would start from the last variation's end";
    for (int colour : {1, 2}) {
        set_up_tables(colour);
        for (const Variation &v : variations) {
            const std::string fault = first_fault(pos, v, colour);
            EXPECT_EQ(fault, "") << v.title << " (program playing colour " << colour << ")";
        }
    }
}

// The shipped book compiled for the colour answers with a choice of legal moves in positions
// that several variations share, with the program to move.
TEST_F(BookSource, CompiledBookAnswersAsWhiteAndAsBlack) {
    struct Case {
        int colour;
        std::vector<const char *> moves; // the real game so far, White's first
    };
    const Case cases[] = {
        {1, {}},
        {1, {"e2e4", "e7e5"}},
        {1, {"e2e4", "c7c5"}},
        {1, {"d2d4", "g8f6"}},
        {1, {"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4", "g8f6", "b1c3", "a7a6"}},
        {2, {"e2e4"}},
        {2, {"d2d4"}},
        {2, {"c2c4"}},
        {2, {"g1f3"}},
        {2, {"e2e4", "e7e5", "g1f3"}},
        {2, {"d2d4", "g8f6", "c2c4", "e7e6", "g1f3"}},
    };
    for (const Case &c : cases) {
        std::string trace = std::to_string(c.colour) + ":";
        for (const char *m : c.moves) trace += std::string(" ") + m;
        SCOPED_TRACE(trace);
        set_up_tables(c.colour);
        std::filesystem::remove("book.w");
        std::filesystem::remove("book.b");
        std::filesystem::copy_file(shipped_book, "book.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        compile_book(pos);
        set_up_initial_position(pos);
        pos.castling_allowed = 1;
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            const Move m = parse_move_text(pos, c.moves[i]);
            play_human_move(pos, m.from, m.to);
        }

        ASSERT_EQ(book_lookup(pos, pos.best_move), 1);
        EXPECT_GE(pos.book_candidate_count, 2);
        // Every candidate is a move of the program's side; none is a castling here.
        rebuild_piece_lists(pos);
        pos.ply = 1;
        generate_white_moves(pos);
        for (int k = 0; k < pos.book_candidate_count; ++k) {
            bool listed = false;
            for (int i = pos.ply * MOVE_ROW_SIZE; i <= pos.white_move_end; ++i)
                listed = listed || (pos.move_from[i] == pos.book_candidates[k].from &&
                                    pos.move_to[i] == pos.book_candidates[k].to);
            EXPECT_TRUE(listed) << pos.book_candidates[k].from << "-" << pos.book_candidates[k].to;
        }
    }
}

} // namespace
} // namespace book_test
