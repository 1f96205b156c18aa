#pragma once
// The words of the rules: the two sides, the kinds of piece, a piece as it stands on a square, and
// the one table of the piece letters USI, SFEN and the records write.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kesuramo {

enum class Side : uint8_t { Sente, Gote }; // 先手 ▲ moves first, 後手 △

constexpr Side opponent(Side side) {
    return side == Side::Sente ? Side::Gote : Side::Sente;
}

// The numbers are those of Move::dropKind.
enum class PieceKind : uint8_t { Pawn = 1, Lance, Knight, Silver, Gold, Bishop, Rook, King };

constexpr int PIECE_KIND_COUNT = 8;

// How many pieces of a kind the set holds, both sides together.
constexpr int piecesInSet(PieceKind kind) {
    switch (kind) {
    case PieceKind::Pawn:
        return 18;
    case PieceKind::Bishop:
    case PieceKind::Rook:
    case PieceKind::King:
        return 2;
    default:
        return 4;
    }
}

// Golds and kings have no promoted face.
constexpr bool canPromote(PieceKind kind) {
    return kind != PieceKind::Gold && kind != PieceKind::King;
}

// A piece on the board: its side, kind and face, or no piece at all. Fits in one byte; a gold or
// king is never promoted.
class Piece {
  public:
    constexpr Piece() = default;
    constexpr Piece(Side side, PieceKind kind, bool promoted = false)
        : code_(static_cast<uint8_t>(static_cast<uint8_t>(kind) |
                                     (promoted && canPromote(kind) ? PROMOTED : 0) |
                                     (side == Side::Gote ? GOTE : 0))) {}

    constexpr bool empty() const { return code_ == 0; }
    constexpr explicit operator bool() const { return code_ != 0; }
    constexpr Side side() const { return code_ & GOTE ? Side::Gote : Side::Sente; }
    constexpr PieceKind kind() const { return static_cast<PieceKind>(code_ & KIND_BITS); }
    constexpr bool promoted() const { return (code_ & PROMOTED) != 0; }
    constexpr Piece promotedPiece() const { return fromCode(static_cast<uint8_t>(code_ | PROMOTED)); }

    // The byte itself: kind in the low four bits, 16 promoted, 32 gote; 0 no piece.
    constexpr uint8_t code() const { return code_; }
    static constexpr Piece fromCode(uint8_t code) {
        Piece piece;
        piece.code_ = code;
        return piece;
    }
    static constexpr int CODE_COUNT = 64;

    constexpr bool operator==(const Piece&) const = default;

  private:
    static constexpr uint8_t KIND_BITS = 15, PROMOTED = 16, GOTE = 32;
    uint8_t code_ = 0;
};

// The letters of the kinds, indexed by PieceKind: upper case for sente, lower case for gote.
inline constexpr std::string_view PIECE_LETTERS = "?PLNSGBRK";

constexpr char pieceLetter(PieceKind kind, Side side = Side::Sente) {
    const char upper = PIECE_LETTERS[static_cast<size_t>(kind)];
    return side == Side::Sente ? upper : static_cast<char>(upper - 'A' + 'a');
}

// The kind a letter names, in either case; nothing for any other character.
constexpr std::optional<PieceKind> pieceKindOfLetter(char letter) {
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    for (size_t kind = 1; kind < PIECE_LETTERS.size(); ++kind)
        if (PIECE_LETTERS[kind] == upper) return static_cast<PieceKind>(kind);
    return std::nullopt;
}

// Upper case is sente's, lower case gote's.
constexpr Side sideOfLetter(char letter) {
    return letter >= 'a' && letter <= 'z' ? Side::Gote : Side::Sente;
}

} // namespace kesuramo
