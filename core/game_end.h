// The end of a game by the rules of chess, and the identity of a position for repetitions.
#pragma once

#include <cstdint>

#include "core/rules.h"

// How a game stands in a position, apart from repetitions (which need the game's history).
enum class GameEnd {
    None,                 // play goes on
    Checkmate,            // the side to move is mated
    Stalemate,            // the side to move has no legal move and is not in check
    FiftyMoves,           // fifty moves of each side without a capture or pawn move
    InsufficientMaterial, // neither side can mate by any series of legal moves
};

// Everything that makes two positions the same for a repetition: the placement, the side to
// move, the castling rights, and the en-passant square only when a capture there is legal.
struct PositionIdentity {
    uint8_t placement[32];   // two squares per byte, a1 first, in the low half
    uint8_t side_and_rights; // side to move in bit 4, castling rights in bits 0..3
    uint8_t en_passant;      // square, or 0 when no en-passant capture is legal
};
bool operator==(const PositionIdentity &a, const PositionIdentity &b);

// Checkmate, stalemate, the fifty-move rule or insufficient material, in that order.
GameEnd game_end(const ChessPosition &position);
// True when no sequence of legal moves can mate either king: kings alone, a king and one
// minor piece against a king, or kings and bishops that all stand on squares of one colour.
bool insufficient_material(const ChessPosition &position);
// The position's identity for the repetition rule.
PositionIdentity position_identity(const ChessPosition &position);
// How often identity occurs among history[0..count) (a game's earlier positions).
int count_occurrences(const PositionIdentity *history, int count, const PositionIdentity &identity);
