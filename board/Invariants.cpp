#include "board/Invariants.h"

#include "board/KomaTori.h"

#include <cctype>

namespace kesuramo {
namespace {

std::string piece(int koma) {
    return "piece " + std::to_string(koma) + ": ";
}

std::string boardPieceProblem(const Game& game, int koma) {
    const Ichi at = game.KomaIchi[koma];
    if (at.Dan < 1 || at.Dan > 9) return piece(koma) + "rank out of range";
    if (game.Ban[at.Suji][at.Dan] != koma) return piece(koma) + "its square holds another piece";
    return {};
}

std::string standPieceProblem(const Game& game, int koma) {
    const Ichi at = game.KomaIchi[koma];
    const int side = at.Suji - 10;
    if (at.Dan < 1 || at.Dan > SLOT_COUNT) return piece(koma) + "stand slot out of range";
    if (game.Mochigoma[side][game.KomaShurui[koma]][at.Dan] != koma)
        return piece(koma) + "its slot holds another piece";
    if (game.KomaTeban[koma] != side) return piece(koma) + "lies on the other side's stand";
    if (game.KomaShurui[koma] == GYOKU) return piece(koma) + "a king on a stand";
    if (game.KomaNari[koma] != (game.KomaShurui[koma] == KIN ? '+' : '-'))
        return piece(koma) + "promoted in hand";
    return {};
}

std::string piecesProblem(const Game& game) {
    for (int koma = 1; koma <= KOMA_COUNT; ++koma) {
        const uint8_t suji = game.KomaIchi[koma].Suji;
        // A piece a handicap or a set-up position leaves out: owned by nobody, nowhere.
        if (game.KomaTeban[koma] == 0 && game.KomaIchi[koma] == Ichi{}) continue;
        std::string problem;
        if (suji >= 1 && suji <= 9)
            problem = boardPieceProblem(game, koma);
        else if (suji == SUJI_SENTE_DAI || suji == SUJI_GOTE_DAI)
            problem = standPieceProblem(game, koma);
        else
            problem = piece(koma) + "neither on the board nor on a stand";
        if (!problem.empty()) return problem;
        const bool upper = std::isupper(static_cast<unsigned char>(game.KomaMoji[koma]));
        if (upper != (game.KomaTeban[koma] == SENTE))
            return piece(koma) + "letter case does not match its owner";
    }
    return {};
}

std::string squaresProblem(const Game& game) {
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan) {
            const int koma = game.Ban[suji][dan];
            if (koma < 0 || koma > KOMA_COUNT)
                return "square " + std::to_string(suji * 10 + dan) + " holds a mark";
            if (koma && !(game.KomaIchi[koma] == Ichi{uint8_t(suji), uint8_t(dan)}))
                return "square " + std::to_string(suji * 10 + dan) + " holds a piece that lies elsewhere";
        }
    for (int side = SENTE; side <= GOTE; ++side)
        for (int kind = FU; kind <= HISYA; ++kind)
            for (int slot = 1; slot <= SLOT_COUNT; ++slot) {
                const int koma = game.Mochigoma[side][kind][slot];
                if (koma && !(game.KomaIchi[koma] == Ichi{uint8_t(10 + side), uint8_t(slot)}))
                    return "a stand slot holds a piece that lies elsewhere";
            }
    return {};
}

// The tables mark a gold and a king '+'; only a piece that can promote shows it.
Piece tablePiece(const Game& game, int koma) {
    const PieceKind kind = static_cast<PieceKind>(game.KomaShurui[koma]);
    return Piece(sideOf(game.KomaTeban[koma]), kind, game.KomaNari[koma] == '+' && canPromote(kind));
}

std::string positionProblem(const Game& game) {
    const Position& position = game.position;
    for (uint8_t suji = 1; suji <= 9; ++suji)
        for (uint8_t dan = 1; dan <= 9; ++dan) {
            const int koma = game.Ban[suji][dan];
            if (position.at({suji, dan}) != (koma ? tablePiece(game, koma) : Piece()))
                return "the position differs on square " + std::to_string(suji * 10 + dan);
        }
    for (int side = SENTE; side <= GOTE; ++side)
        for (int kind = FU; kind <= HISYA; ++kind)
            if (position.hand(sideOf(side)).count(static_cast<PieceKind>(kind)) !=
                handCount(game, side, kind))
                return "the position's hand differs";
    if (position.sideToMove() != sideOf(game.Teban)) return "the position's side to move differs";
    return position.inconsistency();
}

} // namespace

std::string gameInconsistency(const Game& game) {
    std::string problem = tableInconsistency(game);
    if (problem.empty()) problem = positionProblem(game);
    return problem;
}

std::string tableInconsistency(const Game& game) {
    if (game.KomaTeban[0] != 0) return "KomaTeban[0] is not 0";
    std::string problem = piecesProblem(game);
    if (problem.empty()) problem = squaresProblem(game);
    return problem;
}

} // namespace kesuramo
