#include "game/UsiMove.h"

#include "game/Notation.h"
#include "game/Promotion.h"
#include "game/Search.h"

namespace kesuramo {
namespace {

std::string boardMoveProblem(Game& game, const Move& move) {
    const int koma = game.Ban[move.fromSuji][move.fromDan];
    if (koma == 0) return "empty source square";
    if (game.KomaTeban[koma] != game.Teban) return "source square holds the other side's piece";
    const int target = game.Ban[move.toSuji][move.toDan];
    if (game.KomaTeban[target] == game.Teban) return "target square holds the mover's own piece";
    if (target && game.KomaShurui[target] == GYOKU) return "capture of the king";
    const int kind = game.KomaShurui[koma];
    if (move.promote && game.KomaNari[koma] == '+') return "promotion of a piece that cannot promote";
    game.SentakuKoma = static_cast<uint8_t>(koma);
    IdouSaki(game);
    if (game.Kouka[game.Teban][move.toSuji][move.toDan] != 1) return "the piece does not move that way";
    if (move.promote && !inPromotionZone(game.Teban, move.fromDan, move.toDan))
        return "promotion outside the promotion zone";
    if (!move.promote && game.KomaNari[koma] == '-' && mustPromote(kind, game.Teban, move.toDan))
        return "the piece must promote there";
    return {};
}

std::string dropProblem(Game& game, const Move& move) {
    if (game.Ban[move.toSuji][move.toDan] != 0) return "drop onto an occupied square";
    const int koma = movingPiece(game, move);
    if (koma == 0) return "drop of a piece not in hand";
    game.SentakuKoma = static_cast<uint8_t>(koma);
    if (!UchiHantei(game, move.toSuji, move.toDan)) return "the piece may not be dropped there";
    return {};
}

} // namespace

std::string moveProblem(Game& game, const Move& move) {
    return move.isDrop() ? dropProblem(game, move) : boardMoveProblem(game, move);
}

std::string usiMoveProblem(Game& game, std::string_view sashite) {
    const MoveReading reading = readUsiMove(sashite);
    if (!reading.move) return reading.error;
    return moveProblem(game, *reading.move);
}

std::string playUsiMove(Game& game, PieceScene& scene, MoveFeedback& feedback, std::string_view sashite) {
    const MoveReading reading = readUsiMove(sashite);
    if (!reading.move) return reading.error;
    std::string problem = moveProblem(game, *reading.move);
    if (problem.empty()) KomaIdou(game, scene, feedback, *reading.move);
    return problem;
}

} // namespace kesuramo
