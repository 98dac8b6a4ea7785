// The full rules of chess on the real board: a position with castling rights per wing, the
// en-passant square and the clocks; legal moves, playing them, attacks and perft (the end of
// a game is in core/game_end.h, the texts in core/fen.h and core/san.h). This is the referee
// of the front ends; the engine's search keeps its own rules.
//
// Squares are the engine's mailbox numbers (a1 = 21, h1 = 28, a8 = 91, h8 = 98) and pieces
// carry the engine's codes, here in the real colours: the white pieces have the codes 9..14,
// the black pieces 17..22. Side::White is the real White.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/side.h"

// Squares 0..119: the playing squares and a frame of OFF_BOARD two rows deep at the top and
// bottom and one column wide at the sides, so that any knight or king step from a playing
// square stays inside the array.
constexpr int RULES_BOARD_SIZE = 120;
// Room in a move list; no position has more than 218 legal moves.
constexpr int MAX_LEGAL_MOVES = 256;

// Largest value of either clock; playing on keeps it there, so that every position played
// still has a FEN that reads back.
constexpr int CLOCK_LIMIT = 999999;

// Castling rights, one bit per colour and wing, as the letters K Q k q of a FEN.
constexpr int WHITE_KING_SIDE = 1, WHITE_QUEEN_SIDE = 2, BLACK_KING_SIDE = 4, BLACK_QUEEN_SIDE = 8;
constexpr int ALL_CASTLING_RIGHTS = 15;

// Kinds of a ChessMove, ORed into its flags.
constexpr int MOVE_CAPTURE = 1;     // takes a piece (also set for en passant)
constexpr int MOVE_EN_PASSANT = 2;  // a pawn takes the pawn that just passed its square
constexpr int MOVE_CASTLING = 4;    // the king's two-square move; the rook moves with it
constexpr int MOVE_DOUBLE_PUSH = 8; // a pawn's two-square first move

// A move of standard chess. Castling is the king's move from e1/e8 to g1/c1/g8/c8.
struct ChessMove {
    uint8_t from = 0;      // square the piece leaves; 0 for no move
    uint8_t to = 0;        // square it goes to
    uint8_t promotion = 0; // piece code (of the mover's colour) a pawn becomes, 0 for none
    uint8_t flags = 0;     // MOVE_* bits
};
inline bool operator==(ChessMove a, ChessMove b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion && a.flags == b.flags;
}

// A caller's list of moves: moves[0..count).
struct ChessMoveList {
    ChessMove moves[MAX_LEGAL_MOVES];
    int count = 0;
};

// A position of standard chess. Plain data: copy it to keep one.
struct ChessPosition {
    uint8_t board[RULES_BOARD_SIZE]; // piece code per square, 0 empty, OFF_BOARD in the frame
    Side side_to_move;
    uint8_t castling;    // rights still held: WHITE_KING_SIDE | ... (lost for good once gone)
    uint8_t en_passant;  // square a pawn passed over in the last move (double push), 0 none
    int halfmove_clock;  // half-moves since the last capture or pawn move
    int fullmove_number; // 1 at the start, raised after each move of Black
    uint8_t king[2];     // king square by side (index side_index)
};

// What a piece is, whatever its colour.
enum class PieceKind { None, Pawn, Knight, Bishop, Rook, Queen, King };

constexpr int side_index(Side s) { return s == Side::White ? 0 : 1; }
constexpr Side opponent(Side s) { return s == Side::White ? Side::Black : Side::White; }
// Colour of a piece code; only meaningful for codes 9..14 and 17..22.
constexpr Side colour_of(int code) { return (code & WHITE_BIT) ? Side::White : Side::Black; }
// Kind of a piece code; None for 0, OFF_BOARD and any other number.
PieceKind kind_of(int code);
// Piece code of a kind in a colour; 0 for PieceKind::None.
int code_of_kind(Side colour, PieceKind kind);

// An empty board with its frame, White to move, no rights, clocks 0 and 1, no kings.
void clear_position(ChessPosition &position);
// The initial position of a game.
void set_start_position(ChessPosition &position);

// Checks what a set-up position must satisfy and settles what it may not claim. Needs the
// board and the side to move; finds the kings; refuses (returning the reason) positions
// without exactly one king of each colour, with a pawn on the first or last rank, or with
// the side not to move in check; any material is accepted. Drops silently the castling
// rights whose king and rook are not on their squares and an en-passant square that no
// double push can have left. Returns nullptr when the position is sound.
const char *settle_position(ChessPosition &position);

// Fills list with every legal move of the side to move; returns the count.
int generate_legal_moves(const ChessPosition &position, ChessMoveList &list);
// True when the move (from, to, promotion) is one of the legal moves; sets its flags in
// legal_move when given.
bool find_legal_move(const ChessPosition &position, ChessMove move, ChessMove *legal_move);
// Plays a move from generate_legal_moves: moves the pieces (and the rook of a castling, the
// pawn taken en passant), promotes, updates the rights, the en-passant square, the clocks,
// the king squares and the side to move. It goes by the squares and the promotion, not the
// flags; a pawn reaching the last rank without a promotion piece of its colour becomes a
// queen. A move whose squares are not playing squares, or that has no piece of the side to
// move on its from-square, leaves the position unchanged; any other move that is not legal
// keeps the arrays sound but not the position.
void play_move(ChessPosition &position, ChessMove move);

// True when a piece of colour by attacks the square (a playing square).
bool square_attacked(const ChessPosition &position, int square, Side by);
// True when the king of the side to move is attacked.
bool side_to_move_in_check(const ChessPosition &position);
// True when the side to move can take en passant now (the move is legal).
bool en_passant_capture_legal(const ChessPosition &position);

// Number of move paths of the given length from the position (1 for depth 0).
uint64_t perft(const ChessPosition &position, int depth);

// The engine's board for the program's colour (1 White, 2 Black): writes the 64 playing
// squares of engine_board (BOARD_SIZE entries), a copy for colour 1 and, for colour 2, the
// board turned (engine square s is real square 119 - s) with the colours swapped. The
// frame of engine_board is left as it is.
void write_engine_board(const ChessPosition &position, int colour, int *engine_board);
// The placement of the engine's board for the colour into position (the reverse of
// write_engine_board; entries that are no piece code become empty squares). The side to
// move, rights, en-passant square and clocks are left as they were: settle_position checks
// the result and finds the kings.
void read_engine_board(ChessPosition &position, const int *engine_board, int colour);
