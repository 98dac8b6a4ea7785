// Compilation of "book.txt" into "book.w" and "book.b".
#include <string>
#include <utility>
#include <vector>

#include "platform/program_end.h"
#include "platform/signals.h"
#include "tests/book/book_fixture.h"
#include "tests/support/test_engine.h"

namespace book_test {
namespace {

using MovePair = std::pair<const char *, const char *>;

// The compiled book the program should write for lines of coordinate moves, found by playing
// the squares directly on a fresh initial position; leaves the board after the last line.
std::string expected_book(Engine &pos, int colour, const std::vector<MovePair> &lines) {
    set_up_initial_position(pos);
    std::string book;
    for (const auto &[white, black] : lines) {
        const std::string w(white), b(black);
        if (colour == 1) book += board_key(pos) + "\n" + w + "\n";
        play_human_move(pos, internal_square(white, colour), internal_square(white + 2, colour));
        if (colour != 1) book += board_key(pos) + "\n" + b + "\n";
        play_human_move(pos, internal_square(black, colour), internal_square(black + 2, colour));
    }
    return book;
}

const char *compiled_name(int colour) { return colour == 1 ? "book.w" : "book.b"; }

const std::vector<MovePair> two_lines = {{"e2e4", "e7e5"}, {"g1f3", "b8c6"}};

class BookCompile : public BookFixture {
  protected:
    // Compiles a source from the initial position of the colour.
    void compile(int colour, const std::string &source) {
        set_up_tables(colour);
        std::filesystem::remove("book.w");
        std::filesystem::remove("book.b");
        scratch.write("book.txt", source);
        compile_book(pos);
    }
};

TEST_F(BookCompile, TwoLinesForBothColours) {
    for (int colour : {1, 2}) {
        SCOPED_TRACE(colour);
        compile(colour, "e2e4 e7e5\ng1f3 b8c6\n");
        const std::vector<int> compiled_board = board_copy(pos);
        const std::string expected = expected_book(pos, colour, two_lines);
        EXPECT_EQ(scratch.read(compiled_name(colour)), expected);
        if (colour == 1) {
            EXPECT_EQ(expected.substr(0, 10), "384677552\n"); // the initial position's key
        }
        // The board stays where the last line left it.
        EXPECT_EQ(compiled_board, board_copy(pos));
        EXPECT_EQ(scratch.read(compiled_name(3 - colour)), "<missing>");
    }
}

TEST_F(BookCompile, ExclamationLineRestartsFromTheInitialPosition) {
    compile(1, "e2e4 e7e5\n! second variation\ne2e4 c7c5\n");
    // The board holds 1. e2e4 c7c5 of the second variation only.
    EXPECT_EQ(pos.board[55], WHITE_PAWN);
    EXPECT_EQ(pos.board[63], BLACK_PAWN);
    EXPECT_EQ(pos.board[85], BLACK_PAWN);
    EXPECT_EQ(pos.board[65], 0);
    // Both lines start from the initial position: its key appears twice.
    set_up_initial_position(pos);
    const std::string initial_key = board_key(pos);
    EXPECT_EQ(scratch.read("book.w"), initial_key + "\ne2e4\n" + initial_key + "\ne2e4\n");

    // A source that ends with "!" leaves the initial position.
    compile(1, "e2e4 e7e5\n!\n");
    const std::vector<int> after = board_copy(pos);
    set_up_initial_position(pos);
    EXPECT_EQ(after, board_copy(pos));
}

TEST_F(BookCompile, CastlingWordsPlayTheCodesOfEachSide) {
    struct Case {
        int colour;
        const char *line;
        int human_code, program_code;
        std::vector<std::pair<int, int>> squares; // square, piece code after the line
    };
    const Case cases[] = {
        {1,
         "O-O O-O\n",
         CASTLE_E8_G8,
         CASTLE_E1_G1,
         {{25, 0},
          {26, WHITE_ROOK},
          {27, WHITE_KING},
          {28, 0},
          {95, 0},
          {96, BLACK_ROOK},
          {97, BLACK_KING},
          {98, 0}}},
        {1,
         "O-O-O O-O-O\n",
         CASTLE_E8_C8,
         CASTLE_E1_C1,
         {{21, 0},
          {23, WHITE_KING},
          {24, WHITE_ROOK},
          {25, 0},
          {91, 0},
          {93, BLACK_KING},
          {94, BLACK_ROOK},
          {95, 0}}},
        {2,
         "O-O O-O\n",
         CASTLE_D8_B8,
         CASTLE_D1_B1,
         {{21, 0},
          {22, WHITE_KING},
          {23, WHITE_ROOK},
          {24, 0},
          {91, 0},
          {92, BLACK_KING},
          {93, BLACK_ROOK},
          {94, 0}}},
        {2,
         "O-O-O O-O-O\n",
         CASTLE_D8_F8,
         CASTLE_D1_F1,
         {{24, 0},
          {25, WHITE_ROOK},
          {26, WHITE_KING},
          {28, 0},
          {94, 0},
          {95, BLACK_ROOK},
          {96, BLACK_KING},
          {98, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        compile(c.colour, c.line);
        for (const auto &[square, code] : c.squares) EXPECT_EQ(pos.board[square], code) << square;
        EXPECT_EQ(pos.castling_allowed, 0); // the program's castling was played
        const std::vector<int> compiled_board = board_copy(pos);

        // The key is taken before White's move as White, after the human's castling as Black.
        set_up_initial_position(pos);
        if (c.colour == 2) play_human_move(pos, c.human_code, c.human_code);
        const std::string key = board_key(pos);
        const std::string word(c.line, std::string(c.line).find(' '));
        EXPECT_EQ(scratch.read(compiled_name(c.colour)), key + "\n" + word + "\n");

        // The same board comes from the codes themselves.
        set_up_initial_position(pos);
        if (c.colour == 1) {
            play_human_move(pos, c.program_code, c.program_code);
            play_human_move(pos, c.human_code, c.human_code);
        } else {
            play_human_move(pos, c.human_code, c.human_code);
            play_human_move(pos, c.program_code, c.program_code);
        }
        EXPECT_EQ(compiled_board, board_copy(pos));
    }
}

TEST_F(BookCompile, ExistingCompiledBookIsNotRebuilt) {
    // "book.b" is built beside an existing "book.w", which stays as it was.
    scratch.write("book.w", "12345\nsentinel\n");
    scratch.write("book.txt", "e2e4 e7e5\ng1f3 b8c6\n");
    set_up_tables(2);
    compile_book(pos);
    const std::vector<int> compiled_board = board_copy(pos);
    EXPECT_EQ(scratch.read("book.b"), expected_book(pos, 2, two_lines));
    EXPECT_EQ(scratch.read("book.w"), "12345\nsentinel\n");

    // An existing "book.w" is left alone and the board is untouched.
    set_up_tables(1);
    scratch.write("book.w", "12345\nsentinel\n");
    compile_book(pos);
    EXPECT_EQ(scratch.read("book.w"), "12345\nsentinel\n");
    const std::vector<int> after = board_copy(pos);
    set_up_initial_position(pos);
    EXPECT_EQ(after, board_copy(pos));
    EXPECT_NE(after, compiled_board);
}

TEST_F(BookCompile, MissingSourceBuildsNothing) {
    set_up_tables(1);
    compile_book(pos);
    EXPECT_EQ(scratch.read("book.w"), "<missing>");
    const std::vector<int> after = board_copy(pos);
    set_up_initial_position(pos);
    EXPECT_EQ(after, board_copy(pos));
}

// A malformed line between two good ones writes no pair and leaves the board alone, so the
// result is that of the two good lines.
TEST_F(BookCompile, MalformedLinesAreSkipped) {
    const std::string malformed[] = {
        "e2e4\n",       // one move only
        "e2e4 \n",      // nothing after the space
        "e2e4\n \n",    // one move, then a line of one space
        " g1f3 b8c6\n", // leading space
        "   \n",        // spaces only
        "\n",           // empty line
        "e2\n",         // shorter than a move
        "zzzz yyyy\n",  // garbage
        "e2e9 e7e5\n",  // White's move leaves the board
        "e2e4 e7e0\n",  // Black's move leaves the board
        "i2i4 e7e5\n",  // a file beyond h
        "a0a1 a8a9\n",  // ranks beyond the board
        "e2e2 e7e5\n",  // a move to its own square
        "g1f3\tb8c6\n", // a tab is no separator
        "help e7e5\n",  // a command that yields no move
        "\x01\x02\x03\x04 \x7f\x7f\x7f\x7f\n",
        std::string(2500, 'z') + "\n", // garbage longer than a line
    };
    for (int colour : {1, 2}) {
        set_up_tables(colour);
        const std::string expected = expected_book(pos, colour, two_lines);
        const std::vector<int> expected_board = board_copy(pos);
        for (const std::string &line : malformed) {
            SCOPED_TRACE(std::to_string(colour) + ": " + line.substr(0, 20));
            compile(colour, "e2e4 e7e5\n" + line + "g1f3 b8c6\n");
            EXPECT_EQ(scratch.read(compiled_name(colour)), expected);
            EXPECT_EQ(board_copy(pos), expected_board);
        }
    }
}

// Lines split into lines, as the book file is written and read back.
std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

TEST_F(BookCompile, LongLinesAreReadInPiecesAndPairsStayAligned) {
    // The spaces after Black's move run past the 998 characters of one read; their rest is
    // read as a line of its own that begins with a space.
    const std::string source = "e2e4 e7e5" + std::string(1500, ' ') + "\ng1f3 b8c6\n";
    for (int colour : {1, 2}) {
        SCOPED_TRACE(colour);
        set_up_tables(colour);
        const std::vector<std::string> expected = lines_of(expected_book(pos, colour, two_lines));
        compile(colour, source);
        const std::vector<std::string> lines = lines_of(scratch.read(compiled_name(colour)));
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], expected[0]);
        EXPECT_EQ(lines[1].substr(0, 4), expected[1]);
        EXPECT_LE(lines[1].size(), 998u);
        EXPECT_EQ(lines[2], expected[2]);
        EXPECT_EQ(lines[3], expected[3]);
    }
}

TEST_F(BookCompile, BlackLineKeepsItsTailAndALastLineGetsItsNewline) {
    set_up_tables(2);
    const std::vector<std::string> expected = lines_of(expected_book(pos, 2, two_lines));
    compile(2, "e2e4 e7e5  ; the open game\ng1f3 b8c6");
    EXPECT_EQ(scratch.read("book.b"),
              expected[0] + "\ne7e5  ; the open game\n" + expected[2] + "\nb8c6\n");
}

// A stop signal during the compilation: the book is not whole, so nothing of it stays, and
// the next run compiles it again.
TEST_F(BookCompile, AStopRequestLeavesNoCompiledBook) {
    set_up_tables(1);
    scratch.write("book.txt", "e2e4 e7e5\ng1f3 b8c6\n");
    request_stop(SIGINT);
    compile_book(pos);
    EXPECT_EQ(scratch.read("book.w"), "<missing>");
    compile(1, "e2e4 e7e5\ng1f3 b8c6\n"); // the reset clears the request
    EXPECT_EQ(scratch.read("book.w"), expected_book(pos, 1, two_lines));
}

TEST_F(BookCompile, ExitOrQuitLineEndsTheProgram) {
    for (const char *word : {"exit", "quit"}) {
        SCOPED_TRACE(word);
        std::filesystem::remove("chess.txt");
        int status = -1;
        try {
            compile(1, std::string("e2e4 e7e5\n") + word + " now\ng1f3 b8c6\n");
        } catch (const ProgramEnded &ended) { status = ended.status; }
        EXPECT_EQ(status, 0);
        EXPECT_NE(scratch.read("chess.txt"), "<missing>"); // the game record was written
        // The pairs written so far reach the file.
        EXPECT_EQ(scratch.read("book.w"), expected_book(pos, 1, {{"e2e4", "e7e5"}}));
    }
}

} // namespace
} // namespace book_test
