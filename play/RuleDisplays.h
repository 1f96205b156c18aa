#pragma once
// The debug displays of the command information window: boards printed as the players see a
// diagram, rank 1 at the top, file 9 on the left, every value after one blank.

#include "board/BoardModel.h"
#include "game/GameState.h"
#include "game/RecordLists.h"

namespace kesuramo {

// 効果表示: the squares gote's pieces attack, an empty line, the squares sente's attack.
TextLines attackDiagram(const Game& game);
// 手駒表示: the owner of the piece on every square, 0 for an empty one.
TextLines ownerDiagram(const Game& game);
// 駒番表示: the piece object's number on every square, each in three characters.
TextLines objectNumberDiagram(const BoardModel& board);

} // namespace kesuramo
