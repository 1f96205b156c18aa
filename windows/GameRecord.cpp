#include "windows/GameRecord.h"

namespace kesuramo {

Record gameRecord(const Game& game, Ending ending) {
    Record record;
    // The position the game started from, as the engine is given it.
    if (!game.SfenBan.empty())
        record.startSfen = game.SfenBan + " " + game.SfenTeban + " " + game.SfenMochigoma + " 1";
    for (const MoveUndo& made : game.history) record.moves.push_back({made.move, -1});
    record.ending = ending;
    return record;
}

} // namespace kesuramo
