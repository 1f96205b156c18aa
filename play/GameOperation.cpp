#include "play/GameOperation.h"

#include "board/KomaIdou.h"
#include "game/Notation.h"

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
    cutRecordAfter(game, game.Tesuu);
    // The position shown stands as if its last move had just been made: in check or not.
    const Position& now = game.position;
    game.Hantei = !now.inCheck() ? HANTEI_NONE : now.hasLegalMove() ? HANTEI_OUTE : HANTEI_TSUMI;
    if (game.NingenTeban == game.Teban) return false;
    game.records.sentBlock = {positionLine(game)};
    return true;
}

int TouryouLoser(const Game& game) {
    if (game.Hantei > HANTEI_TSUMI && game.Tesuu + 1 == static_cast<int>(game.records.moveRecord.size()))
        return aiteOf(game.Teban);
    return game.Teban;
}

} // namespace kesuramo
