// The position history: snapshots of the board for take-back and the repetition test.
#include "core/history.h"

#include <cstring>

#include "core/board.h"
#include "core/board_sets.h"

namespace {

// How many of the newest entries before the newest one the repetition test compares.
constexpr int REPETITION_WINDOW = 31;

// Writes ch at position n of text when it fits before the terminator.
inline void put_char(char *text, int size, int n, char ch) {
    if (n < size - 1) text[n] = ch;
}

bool is_piece_code(int code) {
    return (code >= WHITE_ROOK && code <= WHITE_PAWN) || (code >= BLACK_PAWN && code <= BLACK_KING);
}

inline bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Puts the pieces of a snapshot on the board; squares outside the playing area are skipped.
void decode_snapshot(BoardState &pos, const char (&text)[POSITION_TEXT_SIZE]) {
    int square = 0;
    for (int i = text[0] == '%' ? 1 : 0; i < POSITION_TEXT_SIZE && text[i] != '\0'; ++i) {
        char ch = text[i];
        if (is_digit(ch)) {
            int distance = ch - '0';
            if (i + 1 < POSITION_TEXT_SIZE && is_digit(text[i + 1]))
                distance = 10 * distance + (text[++i] - '0');
            square += distance;
        } else {
            int code = static_cast<unsigned char>(ch) - 64;
            if (is_piece_code(code) && is_playing_square(square)) pos.board[square] = code;
        }
    }
}

// Empties the playing squares and decodes the snapshot onto them.
void put_snapshot_on_board(BoardState &pos, const char (&text)[POSITION_TEXT_SIZE]) {
    for (int s = 21; s <= 98; ++s)
        if (pos.board[s] != OFF_BOARD) pos.board[s] = 0;
    decode_snapshot(pos, text);
    rebuild_board_sets(pos);
}

} // namespace

void clear_position_history(BoardState &pos) {
    std::memset(pos.position_history, 0, sizeof pos.position_history);
    std::memset(pos.position_history_cut, 0, sizeof pos.position_history_cut);
    pos.position_history_count = 0;
}

int build_position_string(BoardState &pos, char *text, int size) {
    if (text == nullptr || size <= 0) return 0;
    int n = 0;
    put_char(text, size, n++, '%');
    int previous = 0;
    for (int s = 21; s <= 98; ++s) {
        int code = pos.board[s];
        if (code == 0 || code == OFF_BOARD) continue;
        int distance = s - previous;
        previous = s;
        if (distance >= 10) put_char(text, size, n++, static_cast<char>('0' + distance / 10));
        put_char(text, size, n++, static_cast<char>('0' + distance % 10));
        put_char(text, size, n++, static_cast<char>(code + 64));
    }
    text[n < size ? n : size - 1] = '\0';
    return n;
}

void record_position(BoardState &pos) {
    // Keep the index inside the array whatever it held before.
    if (pos.position_history_count < 0) pos.position_history_count = 0;
    if (pos.position_history_count > POSITION_HISTORY_KEPT)
        pos.position_history_count = POSITION_HISTORY_KEPT;

    ++pos.position_history_count;
    int length = build_position_string(pos, pos.position_history[pos.position_history_count],
                                       POSITION_TEXT_SIZE);
    pos.position_history_cut[pos.position_history_count] = length >= POSITION_TEXT_SIZE;

    if (pos.position_history_count > POSITION_HISTORY_KEPT) {
        // Drop the oldest snapshot.
        for (int i = 1; i <= POSITION_HISTORY_KEPT; ++i) {
            std::memcpy(pos.position_history[i], pos.position_history[i + 1], POSITION_TEXT_SIZE);
            pos.position_history_cut[i] = pos.position_history_cut[i + 1];
        }
        pos.position_history_count = POSITION_HISTORY_KEPT;
    }
}

int position_repeated(BoardState &pos) {
    char text[POSITION_TEXT_SIZE];
    // A string that does not fit an entry was never stored whole, so it cannot be compared.
    if (build_position_string(pos, text, POSITION_TEXT_SIZE) >= POSITION_TEXT_SIZE) return 0;
    for (int k = 1; k <= REPETITION_WINDOW; ++k) {
        int i = pos.position_history_count - k;
        if (i < 0) break;
        if (i >= POSITION_HISTORY_ENTRIES || pos.position_history_cut[i]) continue;
        if (std::strcmp(pos.position_history[i], text) == 0) return 1;
    }
    return 0;
}

int restore_previous_position(BoardState &pos) {
    // 1. The newest snapshot is the current position: the one before it is restored.
    --pos.position_history_count;
    if (pos.position_history_count <= 0) {
        ++pos.position_history_count;
        return 0;
    }
    if (pos.position_history_count >= POSITION_HISTORY_ENTRIES)
        pos.position_history_count = POSITION_HISTORY_ENTRIES - 1;

    // 2. Empty the playing squares, 3. then decode the snapshot onto them.
    put_snapshot_on_board(pos, pos.position_history[pos.position_history_count]);
    return 1;
}

int restore_newest_position(BoardState &pos) {
    if (pos.position_history_count <= 0 || pos.position_history_count >= POSITION_HISTORY_ENTRIES)
        return 0;
    put_snapshot_on_board(pos, pos.position_history[pos.position_history_count]);
    return 1;
}
