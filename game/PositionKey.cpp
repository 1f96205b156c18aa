#include "game/PositionKey.h"

#include "game/KomaTori.h"

#include <array>

namespace kesuramo {
namespace {

// Owner (2) x kind (8) x face (2).
constexpr int PIECE_CODES = 32;
constexpr int SQUARES = 81;
constexpr int HAND_ENTRIES = 2 * 8 * (SLOT_COUNT + 1);

// splitmix64: a fixed sequence, so keys are the same in every run and every build.
constexpr uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct KeyTables {
    std::array<uint64_t, SQUARES * PIECE_CODES> squares{};
    std::array<uint64_t, HAND_ENTRIES> hands{};
    uint64_t gote = 0;
};

constexpr KeyTables makeTables() {
    KeyTables t;
    uint64_t state = 0x4B6573757261ull;
    for (uint64_t& k : t.squares) k = splitmix(state);
    for (uint64_t& k : t.hands) k = splitmix(state);
    t.gote = splitmix(state);
    return t;
}

constexpr KeyTables TABLES = makeTables();

int pieceCode(const Game& game, int koma) {
    const int face = promotedFaceShows(game, koma) ? 1 : 0;
    return (game.KomaTeban[koma] - 1) * 16 + game.KomaShurui[koma] * 2 + face;
}

} // namespace

uint64_t squareKey(const Game& game, int koma, int suji, int dan) {
    const int square = (suji - 1) * 9 + (dan - 1);
    return TABLES.squares[static_cast<size_t>(square * PIECE_CODES + pieceCode(game, koma))];
}

uint64_t handKey(int side, int kind, int count) {
    if (count == 0) return 0;
    return TABLES.hands[static_cast<size_t>(((side - 1) * 8 + kind) * (SLOT_COUNT + 1) + count)];
}

uint64_t goteToMoveKey() {
    return TABLES.gote;
}

uint64_t computePositionKey(const Game& game) {
    uint64_t key = game.Teban == GOTE ? goteToMoveKey() : 0;
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan)
            if (const int koma = game.Ban[suji][dan]) key ^= squareKey(game, koma, suji, dan);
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
    for (int side = SENTE; side <= GOTE; ++side)
        for (int kind = FU; kind <= HISYA; ++kind)
            snapshot.hands[static_cast<size_t>((side - 1) * 8 + kind)] =
                static_cast<uint8_t>(handCount(game, side, kind));
    return snapshot;
}

} // namespace kesuramo
