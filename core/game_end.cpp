// Mate, stalemate, the fifty-move rule, dead positions and the identity for repetitions.
#include "core/game_end.h"

#include <cstring>

namespace {

constexpr int FIFTY_MOVE_HALFMOVES = 100;

// Index of a piece code in a position identity: 1..12, 0 for an empty square.
int identity_code(int code) {
    const int kind = static_cast<int>(kind_of(code));
    if (kind == 0) return 0;
    return colour_of(code) == Side::White ? kind : 6 + kind;
}

// Colour of a square: 0 for the dark squares (a1), 1 for the light ones.
int square_colour(int square) { return (square % 10 + square / 10 + 1) & 1; }

} // namespace

bool operator==(const PositionIdentity &a, const PositionIdentity &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

GameEnd game_end(const ChessPosition &position) {
    ChessMoveList list;
    if (generate_legal_moves(position, list) == 0)
        return side_to_move_in_check(position) ? GameEnd::Checkmate : GameEnd::Stalemate;
    if (position.halfmove_clock >= FIFTY_MOVE_HALFMOVES) return GameEnd::FiftyMoves;
    if (insufficient_material(position)) return GameEnd::InsufficientMaterial;
    return GameEnd::None;
}

bool insufficient_material(const ChessPosition &position) {
    int knights = 0, bishops = 0;
    bool bishop_on_colour[2] = {false, false};
    for (int s = 21; s <= 98; ++s) {
        switch (kind_of(position.board[s])) {
        case PieceKind::Pawn:
        case PieceKind::Rook:
        case PieceKind::Queen: return false;
        case PieceKind::Knight: ++knights; break;
        case PieceKind::Bishop:
            ++bishops;
            bishop_on_colour[square_colour(s)] = true;
            break;
        default: break;
        }
    }
    // One minor piece cannot mate; nor can bishops that all run on squares of one colour.
    if (knights + bishops <= 1) return true;
    return knights == 0 && !(bishop_on_colour[0] && bishop_on_colour[1]);
}

PositionIdentity position_identity(const ChessPosition &position) {
    PositionIdentity id;
    std::memset(&id, 0, sizeof id);
    int i = 0;
    for (int s = 21; s <= 98; ++s) {
        if (!is_playing_square(s)) continue;
        const int code = identity_code(position.board[s]);
        id.placement[i / 2] |= static_cast<uint8_t>(i % 2 ? code << 4 : code);
        ++i;
    }
    id.side_and_rights = static_cast<uint8_t>((position.side_to_move == Side::Black ? 16 : 0) |
                                              (position.castling & ALL_CASTLING_RIGHTS));
    id.en_passant = en_passant_capture_legal(position) ? position.en_passant : 0;
    return id;
}

int count_occurrences(const PositionIdentity *history, int count,
                      const PositionIdentity &identity) {
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (history[i] == identity) ++n;
    return n;
}
