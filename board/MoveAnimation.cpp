/*
 * Lifts a piece and glides it to a square in the scene. liftPiece keeps the rest pose that putBack
 * restores; start lifts and splits the distance into 30 equal x and z steps.
 */
#include "board/MoveAnimation.h"

namespace kesuramo {

HeldPiece liftPiece(PieceScene& scene, int object) {
    Vec3 p = scene.position(object);
    const HeldPiece held{object, p, scene.pitch(object)};
    p.y = LIFTED_Y;
    scene.setPosition(object, p);
    scene.setPitch(object, LIFTED_PITCH_FACTOR * held.restingPitch);
    return held;
}

void putBack(PieceScene& scene, const HeldPiece& held) {
    scene.setPosition(held.object, held.restedAt);
    scene.setPitch(held.object, held.restingPitch);
}

void MoveAnimation::start(PieceScene& scene, int object, Square to) {
    liftPiece(scene, object);
    const Vec3 from = scene.position(object);
    const Vec3 centre = squareCentre(to);
    object_ = object;
    stepX_ = (centre.x - from.x) / STEPS;
    stepZ_ = (centre.z - from.z) / STEPS;
    step_ = 1;
}

MoveAnimation::Tick MoveAnimation::tick(PieceScene& scene) {
    if (!running()) return Tick::Idle;
    Vec3 p = scene.position(object_);
    p.x += stepX_;
    p.z += stepZ_;
    scene.setPosition(object_, p);
    // step_ runs 1..30; after the thirtieth tick it is 31, so running() turns false and later
    // ticks return Idle.
    return step_++ == STEPS ? Tick::Arrived : Tick::Gliding;
}

} // namespace kesuramo
