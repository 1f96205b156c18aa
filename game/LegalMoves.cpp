#include "game/LegalMoves.h"

#include "game/KomaIdou.h"
#include "game/UsiMove.h"

namespace kesuramo {
namespace {

// Each candidate is played on a copy, so the verdicts of the move itself decide: a move that
// leaves the mover's king attacked or drops a second pawn is refused here as the game would
// end it.
bool playableWithoutFoul(const Game& game, Move move) {
    Game trial = game;
    if (!moveProblem(trial, move).empty()) {
        // A piece that could not move on from there must promote.
        move.promote = true;
        trial = game;
        if (!moveProblem(trial, move).empty()) return false;
    }
    trial = game;
    ScenePoses poses;
    SilentFeedback silent;
    KomaIdou(trial, poses, silent, move);
    return trial.Hantei != HANTEI_OUTEHOUCHI && trial.Hantei != HANTEI_NIFU &&
           trial.Hantei != HANTEI_UCHIFUZUME;
}

} // namespace

std::vector<BoardSquare> legalDestinations(const Game& game, int koma) {
    std::vector<BoardSquare> squares;
    if (koma < 1 || koma > KOMA_COUNT || game.KomaTeban[koma] != game.Teban) return squares;
    const Ichi from = game.KomaIchi[koma];
    Move move;
    if (from.Suji >= 1 && from.Suji <= 9) {
        move.fromFile = from.Suji;
        move.fromRank = from.Dan;
    } else {
        move.dropKind = game.KomaShurui[koma];
    }
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan) {
            move.toFile = uint8_t(suji);
            move.toRank = uint8_t(dan);
            move.promote = false;
            if (playableWithoutFoul(game, move)) squares.push_back({suji, dan});
        }
    return squares;
}

} // namespace kesuramo
