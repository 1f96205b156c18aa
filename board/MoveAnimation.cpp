#include "board/MoveAnimation.h"

namespace kesuramo {
HeldPiece liftKoma(Game& game, PieceScene& scene, int koma) {
    game.SentakuKoma = uint8_t(koma);
    Vec3 p = scene.position(koma);
    const HeldPiece held{p.x, p.y, p.z, scene.pitch(koma)};
    p.y = LIFTED_Y;
    scene.setPosition(koma, p);
    scene.setPitch(koma, LIFTED_PITCH_FACTOR * held.MotoPitch);
    return held;
}

void MoveAnimation::start(Game& game, PieceScene& scene) {
    const int koma = game.SentakuKoma;
    liftKoma(game, scene, koma);
    const Vec3 from = scene.position(koma);
    const Vec3 to = squareCentre(game.Suji, game.Dan);
    IdouDX = (to.x - from.x) / STEPS;
    IdouDZ = (to.z - from.z) / STEPS;
    AnimeCount = 1;
}

MoveAnimation::Tick MoveAnimation::tick(const Game& game, PieceScene& scene) {
    if (!running()) return Tick::Idle;
    const int koma = game.SentakuKoma;
    Vec3 p = scene.position(koma);
    p.x += IdouDX;
    p.z += IdouDZ;
    scene.setPosition(koma, p);
    return AnimeCount++ == STEPS ? Tick::Arrived : Tick::Gliding;
}

} // namespace kesuramo
