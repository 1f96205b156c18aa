#include "board/LegalMoves.h"

namespace kesuramo {
namespace {

// The move's origin is the piece's: its square, or its kind in hand for a drop.
bool movesPiece(const Game& game, const Move& move, int koma) {
    const Ichi at = game.KomaIchi[koma];
    if (move.isDrop()) return at.Suji > 9 && move.dropKind == game.KomaShurui[koma];
    return move.fromFile == at.Suji && move.fromRank == at.Dan;
}

} // namespace

std::vector<BoardSquare> legalDestinations(const Game& game, int koma) {
    std::vector<BoardSquare> squares;
    if (koma < 1 || koma > KOMA_COUNT || game.KomaTeban[koma] != game.Teban) return squares;
    // A move may come twice, with and without promotion; its square is shown once.
    bool reached[10][10] = {};
    for (const Move& move : game.position.legalMoves())
        if (movesPiece(game, move, koma)) reached[move.toFile][move.toRank] = true;
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan)
            if (reached[suji][dan]) squares.push_back({suji, dan});
    return squares;
}

} // namespace kesuramo
