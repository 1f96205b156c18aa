#include "play/GameOperation.h"

#include "game/KomaIdou.h"
#include "game/Notation.h"
#include "game/Search.h"

namespace kesuramo {

void stepBack(Game& game, PieceScene& scene) {
    if (game.Tesuu <= 0 || game.history.empty()) return;
    unmakeMove(game, scene);
}

bool stepForward(Game& game, PieceScene& scene) {
    const TextLines& record = game.records.moveRecord;
    const int recorded = static_cast<int>(record.size()) - 1;
    if (game.Tesuu < recorded) {
        const MoveReading next = readUsiMove(record[static_cast<size_t>(game.Tesuu) + 1]);
        if (next.move) {
            SilentFeedback silent;
            KomaIdou(game, scene, silent, *next.move);
        }
    }
    return game.Hantei > HANTEI_OUTE && game.Tesuu + 1 == static_cast<int>(record.size());
}

bool playOn(Game& game) {
    game.Hantei = HANTEI_NONE;
    cutRecordAfter(game, game.Tesuu);
    OuteHantei(game);
    game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    OuteHantei(game);
    game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    if (game.NingenTeban == game.Teban) return false;
    game.records.sentBlock = {positionLine(game)};
    return true;
}

int TouryouLoser(Game& game) {
    if (game.Hantei > HANTEI_TSUMI && game.Tesuu + 1 == static_cast<int>(game.records.moveRecord.size()))
        game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    return game.Teban;
}

} // namespace kesuramo
