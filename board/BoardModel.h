#pragma once
// The model of the 3-D board: which of the 40 piece objects stands on which square or lies in which
// stand slot, whose each is and which face it shows, posed in the scene with the last-move marker.
// It is set out from a position and follows the moves the rules make (game/GameMove.h) from what
// they report, forwards and back; it decides no rule.

#include "board/PieceObjects.h"
#include "board/PieceScene.h"
#include "game/GameState.h"
#include "game/Position.h"

#include <cstdint>

namespace kesuramo {

// Where a piece object lies: on a square, in a slot of its owner's stand, or in the box under the
// board with the pieces a position leaves out.
struct ObjectPlace {
    enum class Area : uint8_t { Box, Board, Stand };
    Area area = Area::Box;
    Square square;    // on the board
    uint8_t slot = 0; // on the stand: 1..STAND_SLOT_COUNT of its kind's cell

    static constexpr ObjectPlace onBoard(Square square) { return {Area::Board, square, 0}; }
    static constexpr ObjectPlace onStand(int slot) { return {Area::Stand, {}, static_cast<uint8_t>(slot)}; }
    bool operator==(const ObjectPlace&) const = default;
};

// A few bytes each: trying a move copies the board with the game.
struct PieceObject {
    uint8_t owner = 0;     // SENTE or GOTE; 0 for a piece in the box
    bool promoted = false; // its promoted face shows
    ObjectPlace place;
    bool operator==(const PieceObject&) const = default;
};

// The piece object a move took and the slot of the mover's stand it went to; object 0 when the
// move took none.
struct TakenObject {
    int object = 0;
    int slot = 0;
};

class BoardModel {
  public:
    // The object on a square, 0 when the square is empty.
    int objectAt(Square square) const { return squares_[square.file][square.rank]; }
    // The object in a slot of `side`'s stand cell for `kind` (Pawn..Rook), 0 when the slot is empty.
    int standSlot(int side, PieceKind kind, int slot) const {
        return stands_[side - 1][static_cast<int>(kind) - 1][slot - 1];
    }
    const PieceObject& object(int n) const { return objects_[n]; }

    // The pieces of `kind` on `side`'s stand.
    int handCount(int side, PieceKind kind) const;
    // The slot a captured piece goes to: the lowest free one.
    int freeSlot(int side, PieceKind kind) const;
    // The slot a drop takes its piece from: the highest occupied one; 0 when there is none.
    int topSlot(int side, PieceKind kind) const;
    // The object `move` moves for `side`: the one on its origin, or for a drop the top of its pile.
    int movingObject(const Move& move, int side) const;

    // The even game's start: all 40 pieces on their start squares, each side's pieces numbered in
    // the order the set has always been laid out (the kings 20 and 40), the marker hidden.
    void setOutEvenGame(PieceScene& scene);
    // Any position: its pieces on their squares and stands, numbered by kind (a side's own half
    // first, the kings 20 and 40) in the order SFEN writes them, every other piece in the box,
    // owned by nobody; the marker hidden.
    void setOut(const Position& position, PieceScene& scene);

    // Poses every piece object in the scene where and as the model has it, the marker hidden: the
    // board shown again after the scene showed something else.
    void pose(PieceScene& scene) const;

    // Follows a move the rules made: the moving piece leaves its square or the top of its pile, a
    // piece it takes goes to the mover's stand (its lowest free slot, unpromoted, facing the
    // taker), and the piece lands on its square upright or face down, with the marker under it.
    // Returns the piece taken.
    TakenObject follow(const MoveReport& report, PieceScene& scene);
    // Takes back the newest move followed, which the rules have just taken back: both pieces are
    // where and as they were, and the marker shows where the piece came from. A stand's pile never
    // has a gap, so the taken piece is the top of its pile and a dropped piece goes back on top.
    void takeBack(const MoveReport& report, PieceScene& scene);

    bool operator==(const BoardModel&) const = default;

  private:
    void clear();
    void standOnSquare(int object, Square square, PieceScene& scene);
    void markCheck(const MoveReport& report, PieceScene& scene) const;
    void putOnStand(int object, int slot, PieceScene& scene);
    void takeOffStand(int object);
    int capture(int object, int taker, PieceScene& scene);

    uint8_t& standCell(int side, PieceKind kind, int slot) {
        return stands_[side - 1][static_cast<int>(kind) - 1][slot - 1];
    }

    uint8_t squares_[10][10] = {};                     // [file][rank]
    uint8_t stands_[2][7][STAND_SLOT_COUNT] = {};      // [side - 1][kind - 1][slot - 1]
    PieceObject objects_[PIECE_OBJECT_COUNT + 1] = {}; // [0] stays in the box
};

} // namespace kesuramo
