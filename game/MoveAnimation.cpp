/*
 * Lifts the selected piece, saving where it stood and its lean in the Moto fields, then glides it
 * towards the square at Suji, Dan by a fixed step per tick, with AnimeCount counting the ticks.
 */
#include "game/MoveAnimation.h"

namespace kesuramo {
void liftKoma(Game& game, PieceScene& scene, int koma) {
    game.SentakuKoma = uint8_t(koma);
    Vec3 p = scene.position(koma);
    game.MotoX = p.x;
    game.MotoY = p.y;
    game.MotoZ = p.z;
    game.MotoPitch = scene.pitch(koma);
    p.y = LIFTED_Y;
    scene.setPosition(koma, p);
    scene.setPitch(koma, LIFTED_PITCH_FACTOR * game.MotoPitch);
}

void MoveAnimation::start(Game& game, PieceScene& scene) {
    const int koma = game.SentakuKoma;
    liftKoma(game, scene, koma);
    const Vec3 from = scene.position(koma);
    const Vec3 to = squareCentre(game.Suji, game.Dan);
    game.IdouDX = (to.x - from.x) / STEPS;
    game.IdouDZ = (to.z - from.z) / STEPS;
    game.AnimeCount = 1;
}

MoveAnimation::Tick MoveAnimation::tick(Game& game, PieceScene& scene) {
    if (!running(game)) return Tick::Idle;
    const int koma = game.SentakuKoma;
    Vec3 p = scene.position(koma);
    p.x += game.IdouDX;
    p.z += game.IdouDZ;
    scene.setPosition(koma, p);
    // Post-increment: the 30th tick sees 30 and reports Arrived, leaving AnimeCount at 31, where
    // running is false and every later tick is Idle.
    return game.AnimeCount++ == STEPS ? Tick::Arrived : Tick::Gliding;
}

} // namespace kesuramo
