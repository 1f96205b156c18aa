/*
 * Computes a position's Zobrist key from scratch, by XOR over the occupied squares, every hand
 * count and the side to move, and builds a snapshot of the same position so that two positions
 * with equal keys can be compared exactly. Both walk Ban by suji and dan and number a square (suji
 * - 1) * 9 + (dan - 1).
 */
#include "game/PositionKey.h"

#include "game/KomaTori.h"
#include "game/ZobristKeys.h"

namespace kesuramo {
namespace {

// Packs owner, kind and the face shown into one code; snapshotOf stores it plus 1, so an empty
// square stays 0.
int pieceCode(const Game& game, int koma) {
    const int face = promotedFaceShows(game, koma) ? 1 : 0;
    return (game.KomaTeban[koma] - 1) * 16 + game.KomaShurui[koma] * 2 + face;
}

} // namespace

// The square number runs from 0 to 80: suji 3, dan 5 gives 2 * 9 + 4 = 22.
uint64_t squareKey(const Game& game, int koma, int suji, int dan) {
    return zobrist::pieceOnSquare(game.KomaTeban[koma] - 1, game.KomaShurui[koma],
                                  promotedFaceShows(game, koma), (suji - 1) * 9 + (dan - 1));
}

uint64_t handKey(int side, int kind, int count) {
    return zobrist::handCount(side - 1, kind, count);
}

uint64_t goteToMoveKey() {
    return zobrist::TABLES.gote;
}

uint64_t computePositionKey(const Game& game) {
    uint64_t key = game.Teban == GOTE ? goteToMoveKey() : 0;
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan)
            if (const int koma = game.Ban[suji][dan]) key ^= squareKey(game, koma, suji, dan);
    // Every kind's count is folded in, a count of zero included, so that the result matches the
    // key the move execution keeps up to date piece by piece.
    for (int side = SENTE; side <= GOTE; ++side)
        for (int kind = FU; kind <= HISYA; ++kind) key ^= handKey(side, kind, handCount(game, side, kind));
    return key;
}

PositionSnapshot snapshotOf(const Game& game) {
    PositionSnapshot snapshot;
    snapshot.teban = game.Teban;
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan)
            if (const int koma = game.Ban[suji][dan])
                snapshot.squares[static_cast<size_t>((suji - 1) * 9 + dan - 1)] =
                    static_cast<uint8_t>(pieceCode(game, koma) + 1);
    // Each side's counts take eight slots, at (side - 1) * 8 + kind.
    for (int side = SENTE; side <= GOTE; ++side)
        for (int kind = FU; kind <= HISYA; ++kind)
            snapshot.hands[static_cast<size_t>((side - 1) * 8 + kind)] =
                static_cast<uint8_t>(handCount(game, side, kind));
    return snapshot;
}

} // namespace kesuramo
