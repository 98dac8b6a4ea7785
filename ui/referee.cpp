// The referee of the console game: the rules' position kept in step with the engine's board.
#include "ui/referee.h"

#include <cstring>

#include "core/engine_position.h"
#include "core/san.h"

int referee_holds_game;
bool referee_started;
ChessPosition referee_start;
ChessPosition referee_position;
ChessMove referee_moves[REFEREE_PLIES];
int referee_ply_count;
PositionIdentity referee_identities[REFEREE_PLIES + 1];
int referee_snapshot_plies[POSITION_HISTORY_ENTRIES];
ChessMoveList referee_legal;
GameResult game_result;
int referee_refused_program_moves;

namespace {

constexpr int REPETITIONS_FOR_DRAW = 3;

constexpr bool is_last_rank(int real) { return real / 10 == 2 || real / 10 == 9; }

// The referee's legal twin of a move of the side to move, with its flags: the engine Move
// of that side (a castling code of its own, or squares) on the real board, a pawn reaching
// the last rank promoting to promotion.
bool legal_twin(Engine &pos, bool program, Move move, PieceKind promotion, ChessMove &real) {
    if (!referee_holds_game) return false;
    if ((referee_position.side_to_move == program_side(pos)) != program) return false;
    const ChessMove m = real_move_of(referee_position, move, pos.computer_colour, promotion);
    if (m.from == 0) return false;
    for (int i = 0; i < referee_legal.count; ++i) {
        const ChessMove &legal = referee_legal.moves[i];
        if (legal.from == m.from && legal.to == m.to && legal.promotion == m.promotion) {
            real = legal;
            return true;
        }
    }
    return false;
}

// Only a position with one king of each colour, no pawn on the first or last rank and the
// side not to move out of check can be a game. Finds the kings and keeps of the castling
// rights those that its kings and rooks on their squares allow. More pieces than a game can
// produce do not matter here: the legal moves are found all the same.
bool hold_position(ChessPosition &p) {
    int kings[2] = {0, 0};
    for (int s = 21; s <= 98; ++s) {
        const PieceKind kind = kind_of(p.board[s]);
        if (kind == PieceKind::Pawn && is_last_rank(s)) return false;
        if (kind != PieceKind::King) continue;
        const int side = side_index(colour_of(p.board[s]));
        ++kings[side];
        p.king[side] = static_cast<uint8_t>(s);
    }
    if (kings[0] != 1 || kings[1] != 1) return false;
    const Side mover = opponent(p.side_to_move);
    if (square_attacked(p, p.king[side_index(mover)], p.side_to_move)) return false;
    // The rights: a king and a rook on their squares, by wing.
    struct Wing {
        int right, king, rook, king_code, rook_code;
    };
    constexpr Wing wings[4] = {{WHITE_KING_SIDE, 25, 28, WHITE_KING, WHITE_ROOK},
                               {WHITE_QUEEN_SIDE, 25, 21, WHITE_KING, WHITE_ROOK},
                               {BLACK_KING_SIDE, 95, 98, BLACK_KING, BLACK_ROOK},
                               {BLACK_QUEEN_SIDE, 95, 91, BLACK_KING, BLACK_ROOK}};
    for (const Wing &w : wings)
        if (p.board[w.king] != w.king_code || p.board[w.rook] != w.rook_code)
            p.castling = static_cast<uint8_t>(p.castling & ~w.right);
    return true;
}

GameResult result_of_position() {
    switch (game_end(referee_position)) {
    case GameEnd::Checkmate:
        return referee_position.side_to_move == Side::White ? GameResult::BlackWins
                                                            : GameResult::WhiteWins;
    case GameEnd::Stalemate: return GameResult::Stalemate;
    case GameEnd::FiftyMoves: return GameResult::FiftyMoves;
    case GameEnd::InsufficientMaterial: return GameResult::DeadPosition;
    case GameEnd::None: break;
    }
    const int positions = referee_ply_count + 1;
    if (count_occurrences(referee_identities, positions, referee_identities[referee_ply_count]) >=
        REPETITIONS_FOR_DRAW)
        return GameResult::Repetition;
    return GameResult::InPlay;
}

// The legal moves, the result and the program's castling wings of the position now.
void settle_referee(Engine &pos) {
    generate_legal_moves(referee_position, referee_legal);
    game_result = result_of_position();
    const bool white = program_side(pos) == Side::White;
    const int short_right = white ? WHITE_KING_SIDE : BLACK_KING_SIDE;
    const int long_right = white ? WHITE_QUEEN_SIDE : BLACK_QUEEN_SIDE;
    pos.castling_wings = ((referee_position.castling & short_right) ? CASTLE_SHORT_WING : 0) |
                         ((referee_position.castling & long_right) ? CASTLE_LONG_WING : 0);
}

void rewind_to(Engine &pos, int plies) {
    if (plies < 0) plies = 0;
    if (plies > referee_ply_count) plies = referee_ply_count;
    referee_position = referee_start;
    for (int i = 0; i < plies; ++i) play_move(referee_position, referee_moves[i]);
    referee_ply_count = plies;
    settle_referee(pos);
}

} // namespace

Side program_side(Engine &pos) { return pos.computer_colour == 2 ? Side::Black : Side::White; }
Side human_side(Engine &pos) { return opponent(program_side(pos)); }

void reset_referee_state() {
    referee_holds_game = 0;
    referee_started = false;
    clear_position(referee_start);
    clear_position(referee_position);
    for (ChessMove &m : referee_moves) m = ChessMove{};
    referee_ply_count = 0;
    std::memset(referee_identities, 0, sizeof referee_identities);
    std::memset(referee_snapshot_plies, 0, sizeof referee_snapshot_plies);
    referee_legal.count = 0;
    game_result = GameResult::InPlay;
    referee_refused_program_moves = 0;
}

void referee_start_game(Engine &pos) {
    ChessPosition p;
    clear_position(p);
    read_engine_board(p, pos.board, pos.computer_colour);
    const bool human_first = (pos.computer_colour == 2) == (pos.move_number % 2 == 0);
    p.side_to_move = human_first ? human_side(pos) : program_side(pos);
    // The record's line of the first move: the human's reply to the program's move n is on
    // line n when the program plays White, every other first move on line move_number + 1.
    p.fullmove_number =
        pos.computer_colour == 1 && human_first ? pos.move_number : pos.move_number + 1;
    if (p.fullmove_number < 1) p.fullmove_number = 1;
    p.castling = ALL_CASTLING_RIGHTS;
    referee_start_from(pos, p);
}

void referee_start_from(Engine &pos, const ChessPosition &position) {
    referee_started = true;
    referee_holds_game = 0;
    referee_ply_count = 0;
    referee_legal.count = 0;
    game_result = GameResult::InPlay;
    ChessPosition p = position;
    if (!hold_position(p)) {
        pos.castling_wings = BOTH_CASTLING_WINGS;
        return;
    }
    referee_start = referee_position = p;
    referee_identities[0] = position_identity(p);
    referee_holds_game = 1;
    settle_referee(pos);
}

void referee_note_snapshot(Engine &pos, int history_count_before) {
    // The history dropped its oldest snapshot: drop its plies too.
    if (history_count_before >= POSITION_HISTORY_KEPT) {
        for (int i = 1; i < POSITION_HISTORY_KEPT; ++i)
            referee_snapshot_plies[i] = referee_snapshot_plies[i + 1];
    }
    const int i = pos.position_history_count;
    if (i >= 0 && i < POSITION_HISTORY_ENTRIES) referee_snapshot_plies[i] = referee_ply_count;
}

void referee_rewind_to_snapshot(Engine &pos) {
    if (!referee_holds_game) return;
    const int i = pos.position_history_count;
    if (i < 0 || i >= POSITION_HISTORY_ENTRIES) return;
    rewind_to(pos, referee_snapshot_plies[i]);
}

bool referee_human_move(Engine &pos, Move move, ChessMove &real) {
    return legal_twin(pos, false, move, kind_of(pos.promotion_piece), real);
}

bool referee_program_move(Engine &pos, Move move, ChessMove &real) {
    return legal_twin(pos, true, move, PieceKind::Queen, real);
}

Move engine_move(Engine &pos, ChessMove real) {
    return engine_move_of(referee_position, real, pos.computer_colour);
}

void referee_play(Engine &pos, ChessMove real) {
    if (!referee_holds_game || referee_ply_count >= REFEREE_PLIES) return;
    referee_moves[referee_ply_count++] = real;
    play_move(referee_position, real);
    referee_identities[referee_ply_count] = position_identity(referee_position);
    settle_referee(pos);
}

bool referee_allows_human(Engine &pos, Move move) {
    ChessMove real;
    return legal_twin(pos, false, move, PieceKind::Queen, real);
}

bool referee_reads_human_move(Engine &pos, const char *text, Move &move) {
    if (!referee_holds_game || text == nullptr || referee_position.side_to_move != human_side(pos))
        return false;
    ChessMove real;
    if (read_move_text(referee_position, text, real) != MoveReading::Legal) return false;
    move = engine_move(pos, real);
    pos.promotion_piece =
        real.promotion != 0 ? code_of_kind(Side::Black, kind_of(real.promotion)) : BLACK_QUEEN;
    return true;
}

bool referee_in_check() { return referee_holds_game && side_to_move_in_check(referee_position); }

bool game_is_over() { return referee_holds_game && game_result != GameResult::InPlay; }

const char *game_result_text(GameResult result) {
    switch (result) {
    case GameResult::WhiteWins: return "Checkmate! White wins.";
    case GameResult::BlackWins: return "Checkmate! Black wins.";
    case GameResult::Stalemate: return "Stalemate. The game is a draw.";
    case GameResult::Repetition: return "Draw by threefold repetition.";
    case GameResult::FiftyMoves: return "Draw by the fifty-move rule.";
    case GameResult::DeadPosition: return "Draw: neither side can mate.";
    case GameResult::InPlay: break;
    }
    return "";
}

const char *game_result_pgn(GameResult result) {
    switch (result) {
    case GameResult::WhiteWins: return "1-0";
    case GameResult::BlackWins: return "0-1";
    case GameResult::InPlay: return "*";
    default: return "1/2-1/2";
    }
}

bool referee_matches_board(Engine &pos) {
    if (!referee_holds_game) return true;
    ChessPosition p = referee_position;
    read_engine_board(p, pos.board, pos.computer_colour);
    return std::memcmp(p.board, referee_position.board, sizeof p.board) == 0;
}
