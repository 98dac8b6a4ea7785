// Writing SAN and coordinate moves; reading SAN, long algebraic and coordinate moves.
#include "core/san.h"

#include "core/notation.h"
#include "core/text_out.h"

namespace {

// Both helpers expect a playing square: the units digit is the file from 1 and the tens digit the
// rank plus one. Square 21 gives 'a' + 1 - 1 = 'a' and '1' + 2 - 2 = '1'; square 98 gives 'h' and
// '8'.
char file_letter(int square) { return static_cast<char>('a' + square % 10 - 1); }
char rank_digit(int square) { return static_cast<char>('1' + square / 10 - 2); }

// SAN letter of a piece kind; pawns have none.
char kind_letter(PieceKind kind) {
    // The 0 for pawns, None and anything else is not printable; write_coordinate_move tests for it
    // and then writes no promotion letter.
    switch (kind) {
    case PieceKind::Knight: return 'N';
    case PieceKind::Bishop: return 'B';
    case PieceKind::Rook: return 'R';
    case PieceKind::Queen: return 'Q';
    case PieceKind::King: return 'K';
    default: return 0;
    }
}

// Kind named by a SAN piece letter (capitals only); None for anything else.
PieceKind kind_of_letter(char c) {
    switch (c) {
    case 'P': return PieceKind::Pawn;
    case 'N': return PieceKind::Knight;
    case 'B': return PieceKind::Bishop;
    case 'R': return PieceKind::Rook;
    case 'Q': return PieceKind::Queen;
    case 'K': return PieceKind::King;
    default: return PieceKind::None;
    }
}

// Changes ASCII capitals only, so digits, '-' and '=' in a coordinate text pass through as they
// are.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What a move text asks for; unset parts match anything.
struct MovePattern {
    PieceKind kind = PieceKind::None; // the moving piece; None for any (coordinates)
    int from_file = 0;                // 1..8, or 0
    int from_rank = 0;                // 1..8, or 0
    int to = 0;                       // target square
    PieceKind promotion = PieceKind::None;
    bool castling_allowed = false; // coordinates name castling by the king's squares
};

// True when the legal move m of the position fits the pattern.
bool fits(const ChessPosition &position, const MovePattern &p, ChessMove m) {
    if (m.to != p.to) return false;
    // Without this test "Kg1" would also match castling from e1, since its kind and target agree.
    // Only coordinates and the castling texts allow it.
    if ((m.flags & MOVE_CASTLING) && !p.castling_allowed) return false;
    const PieceKind kind = kind_of(position.board[m.from]);
    if (p.kind != PieceKind::None && kind != p.kind) return false;
    if (p.from_file && m.from % 10 != p.from_file) return false;
    // Tens digits run from 2 to 9 for ranks 1 to 8, hence the minus one: square 21 is on rank 1.
    if (p.from_rank && m.from / 10 - 1 != p.from_rank) return false;
    // A SAN pawn move without a from-file goes straight ahead.
    if (p.kind == PieceKind::Pawn && !p.from_file && m.from % 10 != m.to % 10) return false;
    // A promotion piece named for a move that does not promote, as in "e4=Q", fits nothing.
    if (m.promotion == 0) return p.promotion == PieceKind::None;
    // A pawn reaching the last rank has one legal move per promotion piece. Choosing the queen
    // when none is named lets a bare "e8" match one of them instead of being ambiguous.
    const PieceKind wanted = p.promotion == PieceKind::None ? PieceKind::Queen : p.promotion;
    return kind_of(m.promotion) == wanted;
}

// Takes a promotion suffix ("=Q", "Q", "q") off the end of text.
void take_promotion(std::string_view &text, PieceKind &promotion) {
    promotion = PieceKind::None;
    if (text.size() < 2) return;
    const PieceKind named = promotion_of_letter(text.back());
    const char before = text[text.size() - 2];
    // The letter counts as a promotion only straight after '=' or a rank digit; otherwise text
    // stays whole and the callers judge it. "e8=Q" loses two characters, "e7e8q" one, leaving
    // "e7e8".
    if (named == PieceKind::None || (before != '=' && !is_rank(before))) return;
    text.remove_suffix(before == '=' ? 2 : 1);
    promotion = named;
}

// SAN and long algebraic with piece letters: [piece][file][rank][-x:]file rank[=promotion].
bool read_san_pattern(std::string_view text, MovePattern &p) {
    // Works from the end of the text, because the target is the part that must be there; what is
    // left in front can only narrow the origin. "R1e2" gives a rook, target e2, then from_rank 1.
    p = MovePattern{};
    p.kind = PieceKind::Pawn;
    if (!text.empty() && kind_of_letter(text.front()) != PieceKind::None) {
        p.kind = kind_of_letter(text.front());
        text.remove_prefix(1);
    }
    take_promotion(text, p.promotion);
    if (text.size() < 2 || !is_file(text[text.size() - 2]) || !is_rank(text.back())) return false;
    p.to = square_of(text[text.size() - 2], text.back());
    text.remove_suffix(2);
    if (!text.empty() && (text.back() == 'x' || text.back() == ':' || text.back() == '-'))
        text.remove_suffix(1);
    // Rank before file, since the text is consumed backwards: for "Qh4xe1" the '4' is taken first,
    // then the 'h'.
    if (!text.empty() && is_rank(text.back())) {
        p.from_rank = text.back() - '0';
        text.remove_suffix(1);
    }
    if (!text.empty() && is_file(text.back())) {
        p.from_file = text.back() - 'a' + 1;
        text.remove_suffix(1);
    }
    // Leftover characters mean the text does not have this form, even though a target was found.
    return text.empty();
}

// Coordinates in either case: file rank [-x:] file rank [[=]promotion].
bool read_coordinate_pattern(std::string_view text, MovePattern &p) {
    p = MovePattern{};
    p.castling_allowed = true;
    take_promotion(text, p.promotion);
    char c[5] = {};
    // The length test has to come before the copy, as c holds just five characters.
    if (text.size() != 4 && text.size() != 5) return false;
    for (std::size_t i = 0; i < text.size(); ++i) c[i] = lower(text[i]);
    if (text.size() == 5) {
        if (c[2] != '-' && c[2] != 'x' && c[2] != ':') return false;
        // Closes the gap left by the separator, so both lengths share the checks below: "e2-e4"
        // becomes e, 2, e, 4 in c[0] to c[3].
        c[2] = c[3];
        c[3] = c[4];
    }
    if (!is_file(c[0]) || !is_rank(c[1]) || !is_file(c[2]) || !is_rank(c[3])) return false;
    const int from = square_of(c[0], c[1]);
    p.from_file = from % 10;
    p.from_rank = from / 10 - 1;
    p.to = square_of(c[2], c[3]);
    return true;
}

// "O-O" or "O-O-O" with O, o or 0; the number of O's (2 or 3), or 0.
int castling_length(std::string_view text) {
    if (text.size() != 3 && text.size() != 5) return 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool ok = i % 2 == 0 ? (c == 'O' || c == 'o' || c == '0') : c == '-';
        if (!ok) return 0;
    }
    // Letters and dashes alternate, so length 3 gives (3 + 1) / 2 = 2 and length 5 gives 3.
    return static_cast<int>(text.size() + 1) / 2;
}

// The text without surrounding blanks, trailing check and comment marks and "e.p.".
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    // Repeats until nothing changes, because marks, blanks and "e.p." may follow each other in
    // either order: "exd6 e.p.+" loses the '+', then "e.p.", then on the next pass the blank.
    for (bool changed = true; changed;) {
        changed = false;
        while (!text.empty() && (is_blank(text.back()) || text.back() == '+' ||
                                 text.back() == '#' || text.back() == '!' || text.back() == '?')) {
            text.remove_suffix(1);
            changed = true;
        }
        if (text.size() > 4 && text.substr(text.size() - 4) == "e.p.") {
            text.remove_suffix(4);
            changed = true;
        }
    }
    return text;
}

} // namespace

int write_san(const ChessPosition &position, ChessMove move, char *text, int size) {
    TextOut out{text, size};
    ChessMoveList list;
    generate_legal_moves(position, list);
    const ChessMove *legal = nullptr;
    for (int i = 0; i < list.count && !legal; ++i) {
        const ChessMove &m = list.moves[i];
        // The flags are not compared, so a caller may pass a move without them; the ones used
        // below come from the generated move.
        if (m.from == move.from && m.to == move.to && m.promotion == move.promotion) legal = &m;
    }
    if (!legal) return out.finish();
    const ChessMove m = *legal;
    const PieceKind kind = kind_of(position.board[m.from]);

    if (m.flags & MOVE_CASTLING) {
        out.put(m.to % 10 == 7 ? "O-O" : "O-O-O");
    } else if (kind == PieceKind::Pawn) {
        // En passant sets this flag too, so it is written like any pawn capture even though the
        // target square is empty.
        if (m.flags & MOVE_CAPTURE) {
            out.put(file_letter(m.from));
            out.put('x');
        }
        out.put(file_letter(m.to));
        out.put(rank_digit(m.to));
        if (m.promotion) {
            out.put('=');
            out.put(kind_letter(kind_of(m.promotion)));
        }
    } else {
        out.put(kind_letter(kind));
        // Other pieces of the kind that can go to the same square.
        bool rivals = false, file_shared = false, rank_shared = false;
        for (int i = 0; i < list.count; ++i) {
            const ChessMove &o = list.moves[i];
            // Only legal moves are looked at, so a pinned piece that cannot go to the square
            // forces no extra letter. Equal piece codes mean the same kind and colour.
            if (o.to != m.to || o.from == m.from ||
                position.board[o.from] != position.board[m.from])
                continue;
            rivals = true;
            file_shared = file_shared || o.from % 10 == m.from % 10;
            rank_shared = rank_shared || o.from / 10 == m.from / 10;
        }
        // The file alone is enough unless a rival stands on it. Rooks on a1 and a5 going to a3
        // give "R1a3"; a queen on h4 with others on e4 and h1, all able to reach e1, shares both
        // rank and file and gives "Qh4e1".
        if (rivals && (!file_shared || rank_shared)) out.put(file_letter(m.from));
        if (rivals && file_shared) out.put(rank_digit(m.from));
        if (m.flags & MOVE_CAPTURE) out.put('x');
        out.put(file_letter(m.to));
        out.put(rank_digit(m.to));
    }

    // The move is played on a copy, after which the opponent is to move: being in check without a
    // legal reply is mate.
    ChessPosition after = position;
    play_move(after, m);
    if (side_to_move_in_check(after)) {
        ChessMoveList replies;
        out.put(generate_legal_moves(after, replies) == 0 ? '#' : '+');
    }
    return out.finish();
}

int write_coordinate_move(ChessMove move, char *text, int size) {
    TextOut out{text, size};
    // Any square off the playing area gives "0000", not just from-square 0.
    if (!is_playing_square(move.from) || !is_playing_square(move.to)) {
        out.put("0000");
        return out.finish();
    }
    out.put(file_letter(move.from));
    out.put(rank_digit(move.from));
    out.put(file_letter(move.to));
    out.put(rank_digit(move.to));
    const char promotion = kind_letter(kind_of(move.promotion));
    if (move.promotion && promotion) out.put(static_cast<char>(lower(promotion)));
    return out.finish();
}

MoveReading read_move_text(const ChessPosition &position, std::string_view text, ChessMove &move) {
    text = trimmed(text);
    if (text.empty() || text.size() > MOVE_TEXT_MAX_LENGTH) return MoveReading::Unreadable;

    // 1. The readings of the text as move patterns.
    MovePattern patterns[2];
    int pattern_count = 0;
    if (const int os = castling_length(text)) {
        const bool white = position.side_to_move == Side::White;
        MovePattern &p = patterns[pattern_count++];
        p.kind = PieceKind::King;
        // Gives the king's target: 20 + 7 = 27 (g1) or 20 + 3 = 23 (c1) for White, 97 (g8) or 93
        // (c8) for Black.
        p.to = (white ? 20 : 90) + (os == 2 ? 7 : 3);
        p.from_file = 5;
        p.castling_allowed = true;
    } else {
        // Both readers reset the pattern first, so a slot half filled by a failed reading can be
        // used again by the next one.
        if (read_san_pattern(text, patterns[pattern_count])) ++pattern_count;
        if (read_coordinate_pattern(text, patterns[pattern_count])) ++pattern_count;
    }
    if (pattern_count == 0) return MoveReading::Unreadable;

    // 2. The distinct legal moves that fit any reading; a castling text fits only castling.
    ChessMoveList list;
    generate_legal_moves(position, list);
    const bool castling_text = castling_length(text) != 0;
    int matches = 0;
    ChessMove found{};
    for (int i = 0; i < list.count; ++i) {
        const ChessMove &m = list.moves[i];
        if (castling_text && !(m.flags & MOVE_CASTLING)) continue;
        bool fit = false;
        // Stops at the first fitting pattern, so a move is counted once even when both readings
        // name it. "e2e4" reads as a pawn move from e2 and as coordinates, yet gives one match.
        for (int j = 0; j < pattern_count && !fit; ++j) fit = fits(position, patterns[j], m);
        if (!fit) continue;
        ++matches;
        found = m;
    }
    if (matches == 0) return MoveReading::Illegal;
    if (matches > 1) return MoveReading::Ambiguous;
    // The caller's move is written only here; the other results leave it untouched.
    move = found;
    return MoveReading::Legal;
}
