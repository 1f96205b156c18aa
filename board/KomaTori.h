#pragma once
// Captures and the piece stands (駒台). A captured piece changes sides and lies in its kind's cell
// of the capturer's stand, in piles of six.

#include "board/PieceScene.h"
#include "game/GameState.h"

#include <optional>
#include <string>

namespace kesuramo {

// Scene position of stand slot 1..18 of `side`'s cell for `kind` (1..7). The one place that knows
// the stand layout: captures, and stepping back and forth through a game, both put pieces here.
Vec3 standSlotPosition(int side, int kind, int slot);

// The pieces of `kind` in `side`'s hand.
int handCount(const Game& game, int side, int kind);
// The slot a captured piece goes to: the lowest free one.
int freeSlot(const Game& game, int side, int kind);
// The slot a drop takes its piece from, the highest occupied one; 0 when the hand has none.
int topSlot(const Game& game, int side, int kind);

// Takes the piece on (Suji, Dan) to Teban's stand: tables, the lowest free slot, its pose and
// position, one line in the capture log (unless the log already runs beyond this move, as when
// stepping forward through a game), ToriFlag. Ban[Suji][Dan] keeps the captured number; the move
// that follows overwrites it. Game::position is KomaIdou's to change.
void KomaTori(Game& game, PieceScene& scene);

// One line of the capture log: move, piece, square (file digit, rank digit), KomaNari, KomaMoji,
// the side that lost it, the side that took it, kind, stand slot.
struct CaptureLogLine {
    int move = 0, koma = 0, suji = 0, dan = 0;
    char nari = '-', moji = 0;
    int loser = 0, taker = 0, kind = 0, slot = 0;
};
std::string captureLogText(const CaptureLogLine& line);
std::optional<CaptureLogLine> readCaptureLogLine(const std::string& text);

} // namespace kesuramo
