#include "game/UsiMove.h"

#include "engine/Notation.h"
#include "game/KomaTori.h"
#include "game/Promotion.h"
#include "game/Search.h"

namespace kesuramo {
namespace {

std::string boardMoveProblem(Game& game, const EngineMove& move) {
    game.SentakuKoma = move.koma;
    IdouSaki(game);
    if (game.Kouka[game.Teban][move.toSuji][move.toDan] != 1) return "その駒はそこへ動けません";
    const int kind = game.KomaShurui[move.koma];
    if (move.promote && !inPromotionZone(game.Teban, move.fromDan, move.toDan))
        return "敵陣の外では成れません";
    if (!move.promote && game.KomaNari[move.koma] == '-' && mustPromote(kind, game.Teban, move.toDan))
        return "そこでは成らなければなりません";
    return {};
}

std::string dropProblem(Game& game, const EngineMove& move) {
    game.SentakuKoma = move.koma;
    if (!UchiHantei(game, move.toSuji, move.toDan)) return "そこには打てません";
    return {};
}

} // namespace

std::string usiMoveProblem(Game& game, std::string_view sashite) {
    // A move is four characters, five with the promotion mark.
    if (sashite.size() != 4 && sashite.size() != 5)
        return "指し手として読めません: \"" + std::string(sashite) + "\"";
    const EngineMove move = parseEngineMove(game, sashite);
    if (!move.valid) return move.error;
    return move.drop ? dropProblem(game, move) : boardMoveProblem(game, move);
}

std::string playUsiMove(Game& game, PieceScene& scene, MoveFeedback& feedback, std::string_view sashite) {
    std::string problem = usiMoveProblem(game, sashite);
    if (!problem.empty()) return problem;
    game.Sashite = std::string(sashite);
    const EngineMove move = takeEngineMove(game);
    game.MotoPitch = scene.pitch(move.koma);
    if (game.Ban[game.Suji][game.Dan] != 0) KomaTori(game, scene);
    KomaIdou(game, scene, feedback);
    return {};
}

} // namespace kesuramo
