// Reading and writing FEN texts, bounded by the text's length and the caller's buffer.
#include "core/fen.h"

#include <cstdio>

#include "core/text_out.h"

namespace {

constexpr int FEN_FIELDS = 6;
constexpr int CLOCK_DIGITS = 6; // longest clock accepted: CLOCK_LIMIT

// Piece letters of a FEN and their codes in the real colours.
constexpr char PIECE_LETTERS[] = "PNBRQKpnbrqk";
// Entry i is the code of letter i in PIECE_LETTERS, and both lookups below rely on that shared
// order, so change the two tables together. Inside this namespace the name hides the PIECE_CODES
// count of core/board.h.
constexpr int PIECE_CODES[12] = {WHITE_PAWN,   WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK,
                                 WHITE_QUEEN,  WHITE_KING,   BLACK_PAWN,   BLACK_KNIGHT,
                                 BLACK_BISHOP, BLACK_ROOK,   BLACK_QUEEN,  BLACK_KING};

// Stops at 12, so the string's terminating zero is never compared and a zero character in the text
// gives 0, like every other non-piece.
int code_of_letter(char c) {
    for (int i = 0; i < 12; ++i)
        if (PIECE_LETTERS[i] == c) return PIECE_CODES[i];
    return 0;
}

char letter_of_code(int code) {
    for (int i = 0; i < 12; ++i)
        if (PIECE_CODES[i] == code) return PIECE_LETTERS[i];
    return '?';
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits text into at most FEN_FIELDS fields; returns their number, or -1 when there are
// more.
int split_fields(std::string_view text, std::string_view (&fields)[FEN_FIELDS]) {
    // The fields are views into text, not copies, so they last only as long as the caller's
    // characters.
    int n = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) ++i;
        // Trailing blanks end here without adding an empty field.
        if (i == text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i])) ++i;
        // Tested before the store, so a seventh field gives -1 instead of a write past the array.
        if (n == FEN_FIELDS) return -1;
        fields[n++] = text.substr(start, i - start);
    }
    return n;
}

// The placement field onto an empty board; the reason when it is malformed.
const char *read_placement(std::string_view field, ChessPosition &position) {
    // file is the next file to fill, and 9 means the rank is full. For "3p4" it goes from 1 to 4,
    // the pawn lands on file 4, then 5 and finally 9.
    int rank = 8, file = 1;
    for (char c : field) {
        if (c == '/') {
            if (file != 9) return "a rank of the placement does not have 8 squares";
            if (rank == 1) return "the placement has more than 8 ranks";
            --rank;
            file = 1;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 9) return "a rank of the placement does not have 8 squares";
        } else {
            const int code = code_of_letter(c);
            if (code == 0) return "the placement holds a character that is no piece";
            if (file > 8) return "a rank of the placement does not have 8 squares";
            // Rank 8, file 1 is square 91 and rank 1, file 8 is 28. The test of file above keeps
            // the write off the frame column.
            position.board[10 * (rank + 1) + file] = static_cast<uint8_t>(code);
            ++file;
        }
    }
    // Each '/' lowers rank by one, so ending on 1 proves there were exactly seven of them.
    if (rank != 1) return "the placement does not have 8 ranks";
    if (file != 9) return "a rank of the placement does not have 8 squares";
    return nullptr;
}

const char *read_castling(std::string_view field, ChessPosition &position) {
    // Letters may come in any order, and a repeated one sets the same bit again.
    position.castling = 0;
    if (field == "-") return nullptr;
    for (char c : field) {
        switch (c) {
        case 'K': position.castling |= WHITE_KING_SIDE; break;
        case 'Q': position.castling |= WHITE_QUEEN_SIDE; break;
        case 'k': position.castling |= BLACK_KING_SIDE; break;
        case 'q': position.castling |= BLACK_QUEEN_SIDE; break;
        default: return "the castling field is not '-' or letters of KQkq";
        }
    }
    return nullptr;
}

const char *read_en_passant(std::string_view field, ChessPosition &position) {
    position.en_passant = 0;
    if (field == "-") return nullptr;
    if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' || field[1] < '1' || field[1] > '8')
        return "the en-passant field is not '-' or a square";
    // For "e3" this is 10 * (2 + 2) + 5 = 45. Any rank passes here; whether the square fits the
    // position is left to settle_position.
    position.en_passant = static_cast<uint8_t>(10 * (field[1] - '1' + 2) + (field[0] - 'a' + 1));
    return nullptr;
}

// A clock: up to CLOCK_DIGITS decimal digits.
bool read_clock(std::string_view field, int &value) {
    // Six digits keep value at 999999 or below, so the sum cannot overflow an int. A failure
    // further on can leave value partly read.
    if (field.empty() || field.size() > CLOCK_DIGITS) return false;
    value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        value = 10 * value + (c - '0');
    }
    return true;
}

} // namespace

const char *read_fen(std::string_view text, ChessPosition &position) {
    if (text.size() > FEN_MAX_LENGTH) return "the FEN is too long";
    std::string_view fields[FEN_FIELDS];
    const int n = split_fields(text, fields);
    if (n < 0) return "there is more text after the full-move number";
    if (n < 4) return "a FEN needs placement, side to move, castling and en-passant fields";

    // Everything is parsed into this local copy, so an error return at any stage leaves the
    // caller's position untouched.
    ChessPosition read;
    clear_position(read);
    if (const char *why = read_placement(fields[0], read)) return why;
    if (fields[1] == "w")
        read.side_to_move = Side::White;
    else if (fields[1] == "b")
        read.side_to_move = Side::Black;
    else
        return "the side to move is not 'w' or 'b'";
    if (const char *why = read_castling(fields[2], read)) return why;
    if (const char *why = read_en_passant(fields[3], read)) return why;
    // Defaults for clocks that are left out; with five fields only the full-move number keeps its
    // default.
    read.halfmove_clock = 0;
    read.fullmove_number = 1;
    if (n > 4 && !read_clock(fields[4], read.halfmove_clock))
        return "the half-move clock is not a number from 0 to 999999";
    if (n > 5 && !read_clock(fields[5], read.fullmove_number))
        return "the full-move number is not a number from 0 to 999999";
    if (read.fullmove_number == 0) read.fullmove_number = 1;
    // Comes last because it judges the rights and the en-passant square against the finished board
    // and side to move.
    if (const char *why = settle_position(read)) return why;
    position = read;
    return nullptr;
}

int write_fen(const ChessPosition &position, char *text, int size) {
    TextOut out{text, size};
    for (int rank = 8; rank >= 1; --rank) {
        // Length of the current run of empty squares, written before the next piece or at the
        // rank's end: a lone white pawn on e4 gives "4P3".
        int empty = 0;
        for (int file = 1; file <= 8; ++file) {
            const int code = position.board[10 * (rank + 1) + file];
            if (kind_of(code) == PieceKind::None) {
                ++empty;
                continue;
            }
            if (empty) out.put(static_cast<char>('0' + empty));
            empty = 0;
            out.put(letter_of_code(code));
        }
        if (empty) out.put(static_cast<char>('0' + empty));
        if (rank > 1) out.put('/');
    }
    out.put(position.side_to_move == Side::White ? " w " : " b ");
    if (position.castling == 0) out.put('-');
    if (position.castling & WHITE_KING_SIDE) out.put('K');
    if (position.castling & WHITE_QUEEN_SIDE) out.put('Q');
    if (position.castling & BLACK_KING_SIDE) out.put('k');
    if (position.castling & BLACK_QUEEN_SIDE) out.put('q');
    out.put(' ');
    const int ep = position.en_passant;
    // The 0 that stands for no square fails this test and gives '-'. Square 45 gives 'a' + 4 and
    // '1' + 2, which is "e3".
    if (is_playing_square(ep)) {
        out.put(static_cast<char>('a' + ep % 10 - 1));
        out.put(static_cast<char>('1' + ep / 10 - 2));
    } else {
        out.put('-');
    }
    // Two 32-bit numbers with signs, two spaces and the zero need at most 25 bytes.
    char clocks[32];
    std::snprintf(clocks, sizeof clocks, " %d %d", position.halfmove_clock,
                  position.fullmove_number);
    out.put(clocks);
    out.finish();
    return out.length;
}
