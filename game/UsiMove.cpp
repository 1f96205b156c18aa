#include "game/UsiMove.h"

#include "game/Notation.h"
#include "game/Promotion.h"
#include "game/Search.h"
#include "game/Translation.h"

namespace kesuramo {
namespace {

std::string boardMoveProblem(Game& game, const Move& move) {
    const int koma = game.Ban[move.fromFile][move.fromRank];
    if (koma == 0) return translate("UsiMove", "移動元に駒がありません");
    if (game.KomaTeban[koma] != game.Teban) return translate("UsiMove", "移動元の駒は相手の駒です");
    const int target = game.Ban[move.toFile][move.toRank];
    if (game.KomaTeban[target] == game.Teban) return translate("UsiMove", "移動先に自分の駒があります");
    if (target && game.KomaShurui[target] == GYOKU) return translate("UsiMove", "玉は取れません");
    const int kind = game.KomaShurui[koma];
    if (move.promote && (game.KomaNari[koma] == '+' || kind == KIN || kind == GYOKU))
        return translate("UsiMove", "成れない駒を成ろうとしました");
    game.SentakuKoma = static_cast<uint8_t>(koma);
    IdouSaki(game);
    if (game.Kouka[game.Teban][move.toFile][move.toRank] != 1)
        return translate("UsiMove", "その駒はそこへ動けません");
    if (move.promote && !inPromotionZone(game.Teban, move.fromRank, move.toRank))
        return translate("UsiMove", "敵陣の外では成れません");
    if (!move.promote && game.KomaNari[koma] == '-' && mustPromote(kind, game.Teban, move.toRank))
        return translate("UsiMove", "そこでは成らなければなりません");
    return {};
}

std::string dropProblem(Game& game, const Move& move) {
    if (game.Ban[move.toFile][move.toRank] != 0) return translate("UsiMove", "駒のある升には打てません");
    const int koma = movingPiece(game, move);
    if (koma == 0) return translate("UsiMove", "持駒にない駒は打てません");
    game.SentakuKoma = static_cast<uint8_t>(koma);
    if (!UchiHantei(game, move.toFile, move.toRank)) return translate("UsiMove", "そこには打てません");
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
