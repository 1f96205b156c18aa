#include "board/BoardModel.h"

#include "board/StandLayout.h"

#include <cassert>

namespace kesuramo {
namespace {

// The even game's start square of each object.
constexpr Square START[PIECE_OBJECT_COUNT + 1] = {
    {0, 0}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7}, {9, 7}, {1, 9},
    {9, 9}, {2, 9}, {8, 9}, {3, 9}, {7, 9}, {4, 9}, {6, 9}, {8, 8}, {2, 8}, {5, 9}, {1, 3},
    {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}, {1, 1}, {9, 1}, {2, 1},
    {8, 1}, {3, 1}, {7, 1}, {4, 1}, {6, 1}, {2, 2}, {8, 2}, {5, 1},
};

// A face-down piece rests on its other face, a little higher.
constexpr double FACE_DOWN_LIFT = 0.05;

// Where a piece showing its promoted face or not rests on a square.
Vec3 restingOn(Square square, bool promoted) {
    Vec3 at = squareCentre(square);
    at.y = promoted ? FACE_DOWN_LIFT : 0.0;
    return at;
}

// Hands out object numbers by kind: a king its side's own number, others a free number of the
// kind, the side's own half first.
class Numbers {
  public:
    int take(PieceKind kind, Side side) {
        const int owner = tebanOf(side);
        if (kind == PieceKind::King) return takeIfFree(kingObject(owner));
        for (const int first : {owner == SENTE ? 1 : 21, owner == SENTE ? 21 : 1})
            for (int object = first; object < first + 20; ++object)
                if (!used_[object] && objectKind(object) == kind) return takeIfFree(object);
        return 0;
    }
    bool used(int object) const { return used_[object]; }

  private:
    int takeIfFree(int object) {
        assert(!used_[object]); // a position holds no more pieces than the set has
        used_[object] = true;
        return object;
    }
    bool used_[PIECE_OBJECT_COUNT + 1] = {};
};

} // namespace

int BoardModel::handCount(int side, PieceKind kind) const {
    int count = 0;
    for (int slot = 1; slot <= STAND_SLOT_COUNT; ++slot)
        if (standSlot(side, kind, slot)) ++count;
    return count;
}

int BoardModel::freeSlot(int side, PieceKind kind) const {
    for (int slot = 1; slot <= STAND_SLOT_COUNT; ++slot)
        if (standSlot(side, kind, slot) == 0) return slot;
    assert(false && "a stand cell holds at most 18 pieces");
    return STAND_SLOT_COUNT;
}

int BoardModel::topSlot(int side, PieceKind kind) const {
    for (int slot = STAND_SLOT_COUNT; slot >= 1; --slot)
        if (standSlot(side, kind, slot)) return slot;
    return 0;
}

int BoardModel::movingObject(const Move& move, int side) const {
    if (!move.isDrop()) return objectAt(move.from());
    const int slot = topSlot(side, move.droppedKind());
    return slot ? standSlot(side, move.droppedKind(), slot) : 0;
}

void BoardModel::clear() {
    *this = BoardModel();
}

// The piece shows the face it has, resting on the square.
void BoardModel::standOnSquare(int object, Square square, PieceScene& scene) {
    objects_[object].place = ObjectPlace::onBoard(square);
    squares_[square.file][square.rank] = static_cast<uint8_t>(object);
    scene.setPosition(object, restingOn(square, objects_[object].promoted));
}

void BoardModel::putOnStand(int object, int slot, PieceScene& scene) {
    const PieceObject& piece = objects_[object];
    const PieceKind kind = objectKind(object);
    standCell(piece.owner, kind, slot) = static_cast<uint8_t>(object);
    objects_[object].place = ObjectPlace::onStand(slot);
    scene.setPosition(object, standSlotPosition(piece.owner, kind, slot));
}

void BoardModel::takeOffStand(int object) {
    const PieceObject& piece = objects_[object];
    standCell(piece.owner, objectKind(object), piece.place.slot) = 0;
}

// The taken piece changes sides and lies in the lowest free slot of its kind on the taker's
// stand; a promoted piece reverts in hand. Returns the slot.
int BoardModel::capture(int object, int taker, PieceScene& scene) {
    objects_[object].owner = static_cast<uint8_t>(taker);
    objects_[object].promoted = false;
    const int slot = freeSlot(taker, objectKind(object));
    scene.poseUpright(object, taker);
    putOnStand(object, slot, scene);
    return slot;
}

void BoardModel::setOutEvenGame(PieceScene& scene) {
    clear();
    for (int n = 1; n <= PIECE_OBJECT_COUNT; ++n) {
        const int side = n <= 20 ? SENTE : GOTE;
        scene.poseUpright(n, side);
        objects_[n].owner = static_cast<uint8_t>(side);
        standOnSquare(n, START[n], scene);
    }
    scene.hideLastMoveMarker();
}

void BoardModel::setOut(const Position& position, PieceScene& scene) {
    clear();
    Numbers numbers;
    // In the order SFEN writes them (rank by rank, file 9 to 1), as the numbers were always given out.
    for (uint8_t rank = 1; rank <= 9; ++rank)
        for (uint8_t file = 9; file >= 1; --file) {
            const Piece piece = position.at({file, rank});
            if (!piece) continue;
            const int object = numbers.take(piece.kind(), piece.side());
            objects_[object].owner = static_cast<uint8_t>(tebanOf(piece.side()));
            objects_[object].promoted = piece.promoted();
            scene.poseUpright(object, tebanOf(piece.side()));
            if (piece.promoted()) scene.posePromoted(object);
            standOnSquare(object, {file, rank}, scene);
        }
    for (const Side side : {Side::Sente, Side::Gote})
        for (int k = static_cast<int>(PieceKind::Rook); k >= static_cast<int>(PieceKind::Pawn); --k) {
            const PieceKind kind = static_cast<PieceKind>(k);
            for (int n = 0; n < position.hand(side).count(kind); ++n) {
                const int object = numbers.take(kind, side);
                objects_[object].owner = static_cast<uint8_t>(tebanOf(side));
                scene.poseUpright(object, tebanOf(side));
                putOnStand(object, freeSlot(tebanOf(side), kind), scene);
            }
        }
    // A piece the position leaves out lies in the box under the board.
    for (int object = 1; object <= PIECE_OBJECT_COUNT; ++object) {
        if (numbers.used(object)) continue;
        scene.poseUpright(object, SENTE);
        scene.setPosition(object, PiecePose{}.position);
    }
    scene.hideLastMoveMarker();
}

void BoardModel::pose(PieceScene& scene) const {
    for (int object = 1; object <= PIECE_OBJECT_COUNT; ++object) {
        const PieceObject& piece = objects_[object];
        scene.poseUpright(object, piece.owner ? piece.owner : SENTE);
        switch (piece.place.area) {
        case ObjectPlace::Area::Box:
            scene.setPosition(object, PiecePose{}.position);
            break;
        case ObjectPlace::Area::Board:
            if (piece.promoted) scene.posePromoted(object);
            scene.setPosition(object, restingOn(piece.place.square, piece.promoted));
            break;
        case ObjectPlace::Area::Stand:
            scene.setPosition(object, standSlotPosition(piece.owner, objectKind(object), piece.place.slot));
            break;
        }
    }
    scene.hideLastMoveMarker();
}

TakenObject BoardModel::follow(const MoveReport& report, PieceScene& scene) {
    const Move& move = report.move;
    const int mover = tebanOf(report.mover());
    const int object = movingObject(move, mover);
    assert(object >= 1 && object <= PIECE_OBJECT_COUNT && objects_[object].owner == mover);
    TakenObject taken;
    if (move.isDrop())
        takeOffStand(object);
    else
        squares_[move.fromFile][move.fromRank] = 0;
    if (const int target = objectAt(move.to())) {
        taken.object = target;
        taken.slot = capture(target, mover, scene);
    }
    // The piece lands upright or face down, at rest on the destination; the marker goes under it.
    if (move.promote) {
        objects_[object].promoted = true;
        scene.posePromoted(object);
    } else {
        scene.setPitch(object, objects_[object].promoted ? -REST_PITCH : REST_PITCH);
    }
    standOnSquare(object, move.to(), scene);
    scene.showLastMoveMarker(move.to());
    scene.markLastMoveFrom(move.isDrop() ? std::nullopt : std::optional(squareCentre(move.from())));
    markCheck(report, scene);
    return taken;
}

// 王手: the king of the side now to move, where it stands.
void BoardModel::markCheck(const MoveReport& report, PieceScene& scene) const {
    const int king = kingObject(tebanOf(opponent(report.mover())));
    const bool checked = report.verdict == Verdict::Check || report.verdict == Verdict::Mate;
    const bool onBoard = objects_[king].place.area == ObjectPlace::Area::Board;
    scene.markCheck(checked && onBoard ? std::optional(scene.position(king)) : std::nullopt);
}

void BoardModel::takeBack(const MoveReport& report, PieceScene& scene) {
    const Move& move = report.move;
    const int mover = tebanOf(report.mover());
    const int object = objectAt(move.to());
    assert(object && objects_[object].owner == mover);
    squares_[move.toFile][move.toRank] = 0;
    objects_[object].promoted = report.moved.promoted();
    if (move.promote) scene.poseUpright(object, mover);
    scene.markLastMoveFrom(std::nullopt);
    scene.markCheck(std::nullopt);
    if (move.isDrop()) {
        putOnStand(object, freeSlot(mover, move.droppedKind()), scene);
        Vec3 marker = scene.position(object);
        marker.y += PieceScene::MARKER_LIFT;
        scene.placeLastMoveMarker(marker);
    } else {
        standOnSquare(object, move.from(), scene);
        scene.showLastMoveMarker(move.from());
    }
    // The captured piece goes back to the square it was taken on, with its owner and face.
    if (report.captured) {
        const PieceKind kind = report.captured.kind();
        const int captured = standSlot(mover, kind, topSlot(mover, kind));
        takeOffStand(captured);
        const int loser = tebanOf(report.captured.side());
        objects_[captured].owner = static_cast<uint8_t>(loser);
        objects_[captured].promoted = report.captured.promoted();
        scene.poseUpright(captured, loser);
        if (report.captured.promoted()) scene.posePromoted(captured);
        standOnSquare(captured, move.to(), scene);
    }
}

} // namespace kesuramo
