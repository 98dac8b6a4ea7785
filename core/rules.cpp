// Legal moves, playing them and attack tests of standard chess on the real board.
#include "core/rules.h"

#include <cstring>
#include <initializer_list>

#include "core/squares.h"

namespace {

constexpr int KNIGHT_STEPS[8] = {-21, -19, -12, -8, 8, 12, 19, 21};
constexpr int KING_STEPS[8] = {-11, -10, -9, -1, 1, 9, 10, 11};
constexpr int DIAGONAL_STEPS[4] = {-11, -9, 9, 11};
constexpr int STRAIGHT_STEPS[4] = {-10, -1, 1, 10};

// One castling: the right it needs, where king and rook go, the squares that must be empty
// and the squares the king stands on, crosses and reaches, none of which may be attacked.
struct CastlingWing {
    int right;
    int king_from, king_to, rook_from, rook_to;
    int empty[3];
    int empty_count;
    int king_path[3];
};
// Indexed by side_index, then 0 for the king's side and 1 for the queen's side.
constexpr CastlingWing CASTLING_WINGS[2][2] = {
    {{WHITE_KING_SIDE, E1, G1, H1, F1, {F1, G1, 0}, 2, {E1, F1, G1}},
     {WHITE_QUEEN_SIDE, E1, C1, A1, D1, {B1, C1, D1}, 3, {E1, D1, C1}}},
    {{BLACK_KING_SIDE, E8, G8, H8, F8, {F8, G8, 0}, 2, {E8, F8, G8}},
     {BLACK_QUEEN_SIDE, E8, C8, A8, D8, {B8, C8, D8}, 3, {E8, D8, C8}}},
};

// Rights that survive a move touching the square (as from- or to-square): moving a king or
// a rook from its square, or taking a rook on it, loses the right for good.
constexpr int rights_kept_after(int square) {
    switch (square) {
    case E1: return ALL_CASTLING_RIGHTS & ~(WHITE_KING_SIDE | WHITE_QUEEN_SIDE);
    case A1: return ALL_CASTLING_RIGHTS & ~WHITE_QUEEN_SIDE;
    case H1: return ALL_CASTLING_RIGHTS & ~WHITE_KING_SIDE;
    case E8: return ALL_CASTLING_RIGHTS & ~(BLACK_KING_SIDE | BLACK_QUEEN_SIDE);
    case A8: return ALL_CASTLING_RIGHTS & ~BLACK_QUEEN_SIDE;
    case H8: return ALL_CASTLING_RIGHTS & ~BLACK_KING_SIDE;
    default: return ALL_CASTLING_RIGHTS;
    }
}

constexpr int file_of(int square) { return square % 10; }
constexpr int rank_of(int square) { return square / 10; }

// True when a and b share a rank, a file or a diagonal.
constexpr bool on_one_line(int a, int b) {
    const int df = file_of(a) - file_of(b), dr = rank_of(a) - rank_of(b);
    return df == 0 || dr == 0 || df == dr || df == -dr;
}

// True when a piece of colour By attacks the square on the board b.
template <Side By> bool attacked_on(const uint8_t *b, int square) {
    // A pawn of By attacks diagonally forward, so it stands one rank behind the square.
    const int pawn_from = square - forward<By>;
    if (b[pawn_from - 1] == pawn_code<By> || b[pawn_from + 1] == pawn_code<By>) return true;
    for (int step : KNIGHT_STEPS)
        if (b[square + step] == knight_code<By>) return true;
    for (int step : KING_STEPS)
        if (b[square + step] == king_code<By>) return true;
    for (int step : DIAGONAL_STEPS) {
        int t = square + step;
        while (b[t] == 0) t += step;
        if (b[t] == bishop_code<By> || b[t] == queen_code<By>) return true;
    }
    for (int step : STRAIGHT_STEPS) {
        int t = square + step;
        while (b[t] == 0) t += step;
        if (b[t] == rook_code<By> || b[t] == queen_code<By>) return true;
    }
    return false;
}

bool attacked_by(const uint8_t *b, int square, Side by) {
    if (!is_playing_square(square)) return false;
    return by == Side::White ? attacked_on<Side::White>(b, square)
                             : attacked_on<Side::Black>(b, square);
}

// Collects the legal moves of side S into a list.
template <Side S> class LegalMoves {
  public:
    LegalMoves(const ChessPosition &position, ChessMoveList &list)
        : p(position), out(list), king(position.king[side_index(S)]),
          in_check(attacked_by(position.board, king, other<S>)) {}

    void generate() {
        out.count = 0;
        if (!is_playing_square(king)) return; // no king: not a position
        for (int s = 21; s <= 98; ++s) {
            const int code = p.board[s];
            if (code == 0 || !(code & own_bit<S>)) continue;
            switch (kind_of(code)) {
            case PieceKind::Pawn: pawn_moves(s); break;
            case PieceKind::Knight: step_moves(s, KNIGHT_STEPS); break;
            case PieceKind::Bishop: slide_moves(s, DIAGONAL_STEPS); break;
            case PieceKind::Rook: slide_moves(s, STRAIGHT_STEPS); break;
            case PieceKind::Queen:
                slide_moves(s, DIAGONAL_STEPS);
                slide_moves(s, STRAIGHT_STEPS);
                break;
            case PieceKind::King:
                step_moves(s, KING_STEPS);
                castling_moves();
                break;
            case PieceKind::None: break;
            }
        }
    }

  private:
    bool is_enemy(int square) const { return (p.board[square] & enemy_bit<S>) != 0; }

    // Only a king move, an en-passant capture, a move out of check or a move along a line
    // through the own king can leave the king attacked; those are tried on a copy.
    bool keeps_king_safe(ChessMove m) const {
        if (!in_check && m.from != king && !(m.flags & MOVE_EN_PASSANT) &&
            !on_one_line(king, m.from))
            return true;
        uint8_t b[RULES_BOARD_SIZE];
        std::memcpy(b, p.board, sizeof b);
        b[m.to] = b[m.from];
        b[m.from] = 0;
        if (m.flags & MOVE_EN_PASSANT) b[m.to - forward<S>] = 0;
        return !attacked_on<other<S>>(b, m.from == king ? m.to : king);
    }

    void add(int from, int to, int flags, int promotion = 0) {
        const ChessMove m{static_cast<uint8_t>(from), static_cast<uint8_t>(to),
                          static_cast<uint8_t>(promotion), static_cast<uint8_t>(flags)};
        if (out.count < MAX_LEGAL_MOVES && keeps_king_safe(m)) out.moves[out.count++] = m;
    }

    // A pawn move, as the four promotions when it reaches the last rank.
    void add_pawn(int from, int to, int flags) {
        const bool last_rank = S == Side::White ? to >= 91 : to <= 28;
        if (!last_rank) return add(from, to, flags);
        for (PieceKind k :
             {PieceKind::Queen, PieceKind::Rook, PieceKind::Bishop, PieceKind::Knight})
            add(from, to, flags, code_of_kind(S, k));
    }

    void pawn_moves(int s) {
        const int ahead = s + forward<S>;
        const bool on_start_rank = S == Side::White ? rank_of(s) == 3 : rank_of(s) == 8;
        if (p.board[ahead] == 0) {
            add_pawn(s, ahead, 0);
            if (on_start_rank && p.board[ahead + forward<S>] == 0)
                add(s, ahead + forward<S>, MOVE_DOUBLE_PUSH);
        }
        for (int target : {ahead - 1, ahead + 1}) {
            if (is_enemy(target))
                add_pawn(s, target, MOVE_CAPTURE);
            else if (target == p.en_passant && p.en_passant != 0)
                add(s, target, MOVE_CAPTURE | MOVE_EN_PASSANT);
        }
    }

    template <int N> void step_moves(int s, const int (&steps)[N]) {
        for (int step : steps) {
            const int t = s + step;
            if (p.board[t] == 0)
                add(s, t, 0);
            else if (is_enemy(t))
                add(s, t, MOVE_CAPTURE);
        }
    }

    void slide_moves(int s, const int (&steps)[4]) {
        for (int step : steps) {
            int t = s + step;
            for (; p.board[t] == 0; t += step) add(s, t, 0);
            if (is_enemy(t)) add(s, t, MOVE_CAPTURE);
        }
    }

    // Castling checks everything itself: the right, the pieces on their squares, the empty
    // squares between them and no attack on the king's path.
    void castling_moves() {
        if (in_check) return;
        for (const CastlingWing &w : CASTLING_WINGS[side_index(S)]) {
            if (!(p.castling & w.right) || king != w.king_from) continue;
            if (p.board[w.rook_from] != rook_code<S>) continue;
            bool clear = true;
            for (int i = 0; i < w.empty_count; ++i) clear = clear && p.board[w.empty[i]] == 0;
            for (int i = 1; i < 3 && clear; ++i)
                clear = !attacked_on<other<S>>(p.board, w.king_path[i]);
            if (clear && out.count < MAX_LEGAL_MOVES)
                out.moves[out.count++] =
                    ChessMove{static_cast<uint8_t>(w.king_from), static_cast<uint8_t>(w.king_to), 0,
                              static_cast<uint8_t>(MOVE_CASTLING)};
        }
    }

    const ChessPosition &p;
    ChessMoveList &out;
    const int king;
    const bool in_check;
};

// The piece codes that may stand on a playing square.
bool is_piece_code(int code) { return kind_of(code) != PieceKind::None; }

} // namespace

PieceKind kind_of(int code) {
    switch (code) {
    case WHITE_PAWN:
    case BLACK_PAWN: return PieceKind::Pawn;
    case WHITE_KNIGHT:
    case BLACK_KNIGHT: return PieceKind::Knight;
    case WHITE_BISHOP:
    case BLACK_BISHOP: return PieceKind::Bishop;
    case WHITE_ROOK:
    case BLACK_ROOK: return PieceKind::Rook;
    case WHITE_QUEEN:
    case BLACK_QUEEN: return PieceKind::Queen;
    case WHITE_KING:
    case BLACK_KING: return PieceKind::King;
    default: return PieceKind::None;
    }
}

int code_of_kind(Side colour, PieceKind kind) {
    const bool white = colour == Side::White;
    switch (kind) {
    case PieceKind::Pawn: return white ? WHITE_PAWN : BLACK_PAWN;
    case PieceKind::Knight: return white ? WHITE_KNIGHT : BLACK_KNIGHT;
    case PieceKind::Bishop: return white ? WHITE_BISHOP : BLACK_BISHOP;
    case PieceKind::Rook: return white ? WHITE_ROOK : BLACK_ROOK;
    case PieceKind::Queen: return white ? WHITE_QUEEN : BLACK_QUEEN;
    case PieceKind::King: return white ? WHITE_KING : BLACK_KING;
    case PieceKind::None: return 0;
    }
    return 0;
}

void clear_position(ChessPosition &position) {
    std::memset(&position, 0, sizeof position);
    for (int s = 0; s < RULES_BOARD_SIZE; ++s)
        position.board[s] = is_playing_square(s) ? 0 : OFF_BOARD;
    position.side_to_move = Side::White;
    position.fullmove_number = 1;
}

void set_start_position(ChessPosition &position) {
    clear_position(position);
    constexpr PieceKind back_rank[8] = {PieceKind::Rook,   PieceKind::Knight, PieceKind::Bishop,
                                        PieceKind::Queen,  PieceKind::King,   PieceKind::Bishop,
                                        PieceKind::Knight, PieceKind::Rook};
    for (int file = 1; file <= 8; ++file) {
        position.board[20 + file] =
            static_cast<uint8_t>(code_of_kind(Side::White, back_rank[file - 1]));
        position.board[30 + file] = WHITE_PAWN;
        position.board[80 + file] = BLACK_PAWN;
        position.board[90 + file] =
            static_cast<uint8_t>(code_of_kind(Side::Black, back_rank[file - 1]));
    }
    position.castling = ALL_CASTLING_RIGHTS;
    position.king[side_index(Side::White)] = E1;
    position.king[side_index(Side::Black)] = E8;
}

const char *settle_position(ChessPosition &position) {
    // 1. Every entry holds its kind of value: a piece code or 0 inside, OFF_BOARD outside.
    for (int s = 0; s < RULES_BOARD_SIZE; ++s) {
        if (!is_playing_square(s))
            position.board[s] = OFF_BOARD;
        else if (position.board[s] != 0 && !is_piece_code(position.board[s]))
            return "unknown piece code";
    }
    // 2. Exactly one king of each colour; the material is free (composed and set-up
    // positions hold any).
    const char *const no_single_king[2] = {"White must have exactly one king",
                                           "Black must have exactly one king"};
    for (Side side : {Side::White, Side::Black}) {
        int kings = 0;
        for (int s = 21; s <= 98; ++s) {
            const int code = position.board[s];
            if (code == 0 || code == OFF_BOARD || colour_of(code) != side ||
                kind_of(code) != PieceKind::King)
                continue;
            ++kings;
            position.king[side_index(side)] = static_cast<uint8_t>(s);
        }
        if (kings != 1) return no_single_king[side_index(side)];
    }
    for (int file = 1; file <= 8; ++file)
        for (int s : {20 + file, 90 + file})
            if (kind_of(position.board[s]) == PieceKind::Pawn)
                return "a pawn stands on the first or last rank";
    // 3. The side that has just moved cannot have left its king attacked.
    const Side mover = opponent(position.side_to_move);
    if (attacked_by(position.board, position.king[side_index(mover)], position.side_to_move))
        return "the side not to move is in check";
    // 4. Castling rights stand only with the king and that rook on their squares.
    for (const auto &wings : CASTLING_WINGS) {
        for (const CastlingWing &w : wings) {
            const Side side = w.king_from == E1 ? Side::White : Side::Black;
            if (position.board[w.king_from] != code_of_kind(side, PieceKind::King) ||
                position.board[w.rook_from] != code_of_kind(side, PieceKind::Rook))
                position.castling &= static_cast<uint8_t>(~w.right);
        }
    }
    position.castling &= ALL_CASTLING_RIGHTS;
    // 5. An en-passant square stands only behind a pawn of the side that just moved, on
    // the square it crossed, with the square it came from empty.
    const int ep = position.en_passant;
    if (ep != 0) {
        const bool white_to_move = position.side_to_move == Side::White;
        const int step = white_to_move ? -10 : 10; // from the crossed square to the pawn
        const bool sound = is_playing_square(ep) && rank_of(ep) == (white_to_move ? 7 : 4) &&
                           position.board[ep] == 0 && position.board[ep - step] == 0 &&
                           position.board[ep + step] == code_of_kind(mover, PieceKind::Pawn);
        if (!sound) position.en_passant = 0;
    }
    // 6. The clocks stay within their range.
    if (position.halfmove_clock < 0) position.halfmove_clock = 0;
    if (position.halfmove_clock > CLOCK_LIMIT) position.halfmove_clock = CLOCK_LIMIT;
    if (position.fullmove_number < 1) position.fullmove_number = 1;
    if (position.fullmove_number > CLOCK_LIMIT) position.fullmove_number = CLOCK_LIMIT;
    return nullptr;
}

int generate_legal_moves(const ChessPosition &position, ChessMoveList &list) {
    if (position.side_to_move == Side::White)
        LegalMoves<Side::White>(position, list).generate();
    else
        LegalMoves<Side::Black>(position, list).generate();
    return list.count;
}

bool find_legal_move(const ChessPosition &position, ChessMove move, ChessMove *legal_move) {
    ChessMoveList list;
    generate_legal_moves(position, list);
    for (int i = 0; i < list.count; ++i) {
        const ChessMove &m = list.moves[i];
        if (m.from != move.from || m.to != move.to || m.promotion != move.promotion) continue;
        if (legal_move) *legal_move = m;
        return true;
    }
    return false;
}

// Plays by the squares: the flags of the move are not needed, so that a move built from two
// squares and a promotion plays as its legal twin does.
void play_move(ChessPosition &position, ChessMove move) {
    const int from = move.from, to = move.to;
    if (!is_playing_square(from) || !is_playing_square(to) || from == to) return;
    const Side side = position.side_to_move;
    const int piece = position.board[from];
    if (piece == 0 || piece == OFF_BOARD || colour_of(piece) != side) return;
    const int forward_step = side == Side::White ? 10 : -10;
    const PieceKind kind = kind_of(piece);
    const bool capture = position.board[to] != 0;

    // 1. The pieces: en passant takes the pawn beside, castling brings the rook along, a
    // pawn on the last rank becomes the promotion piece (a queen when none is named).
    if (kind == PieceKind::Pawn && to == position.en_passant && file_of(to) != file_of(from) &&
        !capture)
        position.board[to - forward_step] = 0;
    if (kind == PieceKind::King && (from == E1 || from == E8) &&
        (to - from == 2 || from - to == 2)) {
        const int rook_from = to > from ? from + 3 : from - 4;
        const int rook_to = to > from ? from + 1 : from - 1;
        if (position.board[rook_from] == code_of_kind(side, PieceKind::Rook)) {
            position.board[rook_to] = position.board[rook_from];
            position.board[rook_from] = 0;
        }
    }
    int placed = piece;
    if (kind == PieceKind::Pawn && (rank_of(to) == 2 || rank_of(to) == 9)) {
        const PieceKind promoted = kind_of(move.promotion);
        const bool named = promoted != PieceKind::None && promoted != PieceKind::Pawn &&
                           promoted != PieceKind::King && colour_of(move.promotion) == side;
        placed = named ? move.promotion : code_of_kind(side, PieceKind::Queen);
    }
    position.board[to] = static_cast<uint8_t>(placed);
    position.board[from] = 0;
    if (kind == PieceKind::King) position.king[side_index(side)] = static_cast<uint8_t>(to);

    // 2. The rights, the en-passant square, the clocks and the turn.
    position.castling &= static_cast<uint8_t>(rights_kept_after(from) & rights_kept_after(to));
    const bool double_push = kind == PieceKind::Pawn && (to - from == 20 || from - to == 20);
    position.en_passant = static_cast<uint8_t>(double_push ? from + forward_step : 0);
    if (kind == PieceKind::Pawn || capture)
        position.halfmove_clock = 0;
    else if (position.halfmove_clock < CLOCK_LIMIT)
        ++position.halfmove_clock;
    if (side == Side::Black && position.fullmove_number < CLOCK_LIMIT) ++position.fullmove_number;
    position.side_to_move = opponent(side);
}

bool square_attacked(const ChessPosition &position, int square, Side by) {
    if (!is_playing_square(square)) return false;
    return attacked_by(position.board, square, by);
}

bool side_to_move_in_check(const ChessPosition &position) {
    const Side side = position.side_to_move;
    return attacked_by(position.board, position.king[side_index(side)], opponent(side));
}

bool en_passant_capture_legal(const ChessPosition &position) {
    const int ep = position.en_passant;
    if (ep == 0) return false;
    const Side side = position.side_to_move;
    const int behind = side == Side::White ? -10 : 10;
    const int pawn = code_of_kind(side, PieceKind::Pawn);
    for (int from : {ep + behind - 1, ep + behind + 1}) {
        if (position.board[from] != pawn) continue;
        const ChessMove m{static_cast<uint8_t>(from), static_cast<uint8_t>(ep), 0,
                          static_cast<uint8_t>(MOVE_CAPTURE | MOVE_EN_PASSANT)};
        if (find_legal_move(position, m, nullptr)) return true;
    }
    return false;
}

uint64_t perft(const ChessPosition &position, int depth) {
    if (depth <= 0) return 1;
    ChessMoveList list;
    const int n = generate_legal_moves(position, list);
    if (depth == 1) return static_cast<uint64_t>(n);
    uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
        ChessPosition next = position;
        play_move(next, list.moves[i]);
        total += perft(next, depth - 1);
    }
    return total;
}

void write_engine_board(const ChessPosition &position, int colour, int *engine_board) {
    for (int s = 21; s <= 98; ++s) {
        if (!is_playing_square(s)) continue;
        if (colour != 2) {
            engine_board[s] = position.board[s];
            continue;
        }
        const int code = position.board[119 - s];
        const PieceKind kind = kind_of(code);
        engine_board[s] =
            kind == PieceKind::None ? 0 : code_of_kind(opponent(colour_of(code)), kind);
    }
}

void read_engine_board(ChessPosition &position, const int *engine_board, int colour) {
    for (int s = 21; s <= 98; ++s) {
        if (!is_playing_square(s)) continue;
        const int code = engine_board[s];
        const PieceKind kind = kind_of(code);
        if (kind == PieceKind::None)
            position.board[colour == 2 ? 119 - s : s] = 0;
        else if (colour != 2)
            position.board[s] = static_cast<uint8_t>(code);
        else
            position.board[119 - s] =
                static_cast<uint8_t>(code_of_kind(opponent(colour_of(code)), kind));
    }
}
