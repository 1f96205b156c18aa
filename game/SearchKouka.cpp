// Movement types, piece patterns, the two walkers, the attack map builders and the targets of a
// held piece.

#include "game/Search.h"

#include <array>
#include <cassert>
#include <cstring>

namespace kesuramo {
namespace {

// clang-format off
constexpr Ugoki UGOKI[UGOKI_SHU_COUNT + 1] = {
    {0, 0, UgokiForm::STEP}, // no type 0
    // 1..8: the eight neighbours
    {0, -1, UgokiForm::STEP}, {-1, -1, UgokiForm::STEP}, {-1, 0, UgokiForm::STEP}, {-1, 1, UgokiForm::STEP},
    {0, 1, UgokiForm::STEP},  {1, 1, UgokiForm::STEP},   {1, 0, UgokiForm::STEP},  {1, -1, UgokiForm::STEP},
    // 9..16: slides in the directions of 1..8
    {0, -1, UgokiForm::SLIDE}, {-1, -1, UgokiForm::SLIDE}, {-1, 0, UgokiForm::SLIDE}, {-1, 1, UgokiForm::SLIDE},
    {0, 1, UgokiForm::SLIDE},  {1, 1, UgokiForm::SLIDE},   {1, 0, UgokiForm::SLIDE},  {1, -1, UgokiForm::SLIDE},
    // 17..20: knight's jumps
    {-1, -2, UgokiForm::JUMP}, {-1, 2, UgokiForm::JUMP}, {1, 2, UgokiForm::JUMP}, {1, -2, UgokiForm::JUMP},
};
// clang-format on

struct Pattern {
    // Only the first count entries of shu are movement types; the rest stay 0 and are never read,
    // because ugokiPattern's span stops at count.
    uint8_t count;
    std::array<uint8_t, 8> shu;
};

// Rows index the second dimension of PATTERNS; ROW_COUNT doubles as the "no pattern" answer of
// patternRow.
enum PatternRow {
    FU_ROW,
    KYO_ROW,
    KEI_ROW,
    GIN_ROW,
    KAKU_ROW,
    HISYA_ROW,
    KIN_ROW,
    UMA_ROW,
    RYU_ROW,
    GYOKU_ROW,
    ROW_COUNT
};

// [side][row]: sente's pieces advance towards Dan 1, gote's towards Dan 9. A promoted pawn,
// lance, knight or silver moves as a gold; a horse and a dragon add the king's other four steps.
constexpr Pattern PATTERNS[3][ROW_COUNT] = {
    {},
    {
        {1, {1}},
        {1, {9}},
        {2, {17, 20}},
        {5, {1, 2, 8, 4, 6}},
        {4, {10, 12, 14, 16}},
        {4, {9, 11, 13, 15}},
        {6, {1, 2, 8, 3, 7, 5}},
        {8, {10, 12, 14, 16, 1, 3, 5, 7}},
        {8, {9, 11, 13, 15, 2, 4, 6, 8}},
        {8, {1, 2, 3, 4, 5, 6, 7, 8}},
    },
    {
        {1, {5}},
        {1, {13}},
        {2, {18, 19}},
        {5, {5, 4, 6, 2, 8}},
        {4, {12, 14, 16, 10}},
        {4, {13, 11, 9, 15}},
        {6, {5, 4, 6, 3, 7, 1}},
        {8, {12, 14, 16, 10, 5, 3, 7, 1}},
        {8, {13, 11, 9, 15, 4, 2, 8, 6}},
        {8, {1, 2, 3, 4, 5, 6, 7, 8}},
    },
};

// Files and ranks both run 1..9; this test also ends slides at the edge and drops steps that would
// leave the board.
constexpr bool onBoard(int suji, int dan) {
    return suji >= 1 && suji <= 9 && dan >= 1 && dan <= 9;
}

// The pattern row of a piece, or ROW_COUNT for a gold or king without its "+" (no types at all).
int patternRow(uint8_t kind, bool nari) {
    // Promoted pawn, lance, knight and silver all share KIN_ROW. Golds and kings are stored with
    // KomaNari '+' by readBoard and readHands in the setup code, which is why '+' selects their
    // row and '-' selects none.
    switch (kind) {
    case FU:
        return nari ? KIN_ROW : FU_ROW;
    case KYO:
        return nari ? KIN_ROW : KYO_ROW;
    case KEI:
        return nari ? KIN_ROW : KEI_ROW;
    case GIN:
        return nari ? KIN_ROW : GIN_ROW;
    case KIN:
        return nari ? KIN_ROW : ROW_COUNT;
    case KAKU:
        return nari ? UMA_ROW : KAKU_ROW;
    case HISYA:
        return nari ? RYU_ROW : HISYA_ROW;
    case GYOKU:
        return nari ? GYOKU_ROW : ROW_COUNT;
    default:
        return ROW_COUNT;
    }
}

// Marks the square as attacked by KoukaGawa whatever stands there, own pieces included. A hit on
// the target king stores the piece in OuteKoma, so the last hit found wins, and adds one to
// OuteSuu.
void markSquare(Game& game, int koma, int suji, int dan) {
    game.Kouka[game.KoukaGawa][suji][dan] = 1;
    if (game.Ban[suji][dan] == game.NeraiGyoku) {
        game.OuteKoma = static_cast<uint8_t>(koma);
        ++game.OuteSuu;
    }
}

// Rebuilds side's whole map from scratch. It clears the map and the check count, points markSquare
// at the opposing king, then runs every movement type of each of side's pieces that stands on the
// board. Side's own king adds its squares only when side is to move.
void buildKouka(Game& game, int side) {
    std::memset(game.Kouka[side], 0, sizeof game.Kouka[side]);
    game.OuteSuu = 0;
    game.KoukaGawa = static_cast<uint8_t>(side);
    game.NeraiGyoku = static_cast<uint8_t>(gyokuOf(aiteOf(side)));
    const int last = side == SENTE ? 39 : 40; // piece 40 is gote's king, never sente's
    for (int koma = 1; koma <= last; ++koma) {
        if (game.KomaTeban[koma] != side || game.KomaIchi[koma].Suji >= SUJI_LIFTED) continue;
        if (game.KomaShurui[koma] == GYOKU && game.Teban != side) continue;
        for (const uint8_t shu : ugokiPattern(game, koma, side)) KoukaUgoki(game, koma, shu);
    }
}

} // namespace

// Index 0 of UGOKI is a placeholder, so valid types are 1..UGOKI_SHU_COUNT; the assert catches
// anything else in debug builds only.
const Ugoki& ugokiOf(int UgokiShu) {
    assert(UgokiShu >= 1 && UgokiShu <= UGOKI_SHU_COUNT);
    return UGOKI[UgokiShu];
}

// The span points into the constexpr PATTERNS table, so it stays valid for the whole run. side
// picks the direction. For a sente silver it yields 1, 2, 8, 4, 6: straight ahead (0,-1), both
// forward diagonals and both backward diagonals.
std::span<const uint8_t> ugokiPattern(const Game& game, int koma, int side) {
    assert(side == SENTE || side == GOTE);
    const int row = patternRow(game.KomaShurui[koma], game.KomaNari[koma] == '+');
    if (row == ROW_COUNT) return {};
    const Pattern& pattern = PATTERNS[side][row];
    return {pattern.shu.data(), pattern.count};
}

// Requires KoukaGawa and NeraiGyoku to be set first, as buildKouka and IdouSaki do. A slide marks
// each square up to and including the first occupied one, so the blocker itself counts as
// attacked. Example: a rook on 5-5 sliding with type 9 (0,-1), with a piece on 5-3, marks 5-4 and
// 5-3 and stops.
void KoukaUgoki(Game& game, int koma, int UgokiShu) {
    assert(game.NeraiGyoku != 0 && (game.KoukaGawa == SENTE || game.KoukaGawa == GOTE));
    const Ugoki& ugoki = ugokiOf(UgokiShu);
    const Ichi from = game.KomaIchi[koma];
    int suji = from.Suji + ugoki.dSuji;
    int dan = from.Dan + ugoki.dDan;
    if (ugoki.form != UgokiForm::SLIDE) {
        if (onBoard(suji, dan)) markSquare(game, koma, suji, dan);
        return;
    }
    for (; onBoard(suji, dan); suji += ugoki.dSuji, dan += ugoki.dDan) {
        markSquare(game, koma, suji, dan);
        const int32_t on = game.Ban[suji][dan];
        // The ray sees through the king it checks, so the squares behind it count as attacked.
        if (on > 0 && on != game.NeraiGyoku) break;
    }
}

void TodokuUgoki(Game& game, int koma, int UgokiShu) {
    const Ugoki& ugoki = ugokiOf(UgokiShu);
    const Ichi from = game.KomaIchi[koma];
    int suji = from.Suji + ugoki.dSuji;
    int dan = from.Dan + ugoki.dDan;
    if (ugoki.form != UgokiForm::SLIDE) {
        if (onBoard(suji, dan) && game.Ban[suji][dan] == game.Mejirushi) game.TodokuKoma = koma;
        return;
    }
    for (; onBoard(suji, dan); suji += ugoki.dSuji, dan += ugoki.dDan) {
        const int32_t on = game.Ban[suji][dan];
        if (on == game.Mejirushi) {
            game.TodokuKoma = koma;
            return;
        }
        // Any other piece blocks the ray before it reaches the marked square.
        if (on > 0) return;
    }
}

void SenteKouka(Game& game) {
    buildKouka(game, SENTE);
}

void GoteKouka(Game& game) {
    buildKouka(game, GOTE);
}

// Builds the map of the selected piece alone into Kouka[Teban], replacing that side's full map.
// Afterwards OuteSuu counts only this piece's hits on the opposing king.
void IdouSaki(Game& game) {
    const int side = game.Teban;
    std::memset(game.Kouka[side], 0, sizeof game.Kouka[side]);
    game.OuteSuu = 0;
    game.KoukaGawa = static_cast<uint8_t>(side);
    game.NeraiGyoku = static_cast<uint8_t>(gyokuOf(aiteOf(side)));
    for (const uint8_t shu : ugokiPattern(game, game.SentakuKoma, side))
        KoukaUgoki(game, game.SentakuKoma, shu);
}

} // namespace kesuramo
