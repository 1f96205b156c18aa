/*
 * Sets up the even starting position. Shokika empties the board and hand tables; HirateHaichi then
 * places each of the 40 objects from START, indexed by object number, in the tables and the scene,
 * and resets Game::position, its start copy and the history.
 */
#include "board/Setup.h"

#include <cstring>

namespace kesuramo {
namespace {

struct StartSquare {
    uint8_t suji, dan;
    char moji;
};

constexpr StartSquare START[KOMA_COUNT + 1] = {
    {0, 0, 0},   {1, 7, 'P'}, {2, 7, 'P'}, {3, 7, 'P'}, {4, 7, 'P'}, {5, 7, 'P'}, {6, 7, 'P'},
    {7, 7, 'P'}, {8, 7, 'P'}, {9, 7, 'P'}, {1, 9, 'L'}, {9, 9, 'L'}, {2, 9, 'N'}, {8, 9, 'N'},
    {3, 9, 'S'}, {7, 9, 'S'}, {4, 9, 'G'}, {6, 9, 'G'}, {8, 8, 'B'}, {2, 8, 'R'}, {5, 9, 'K'},
    {1, 3, 'p'}, {2, 3, 'p'}, {3, 3, 'p'}, {4, 3, 'p'}, {5, 3, 'p'}, {6, 3, 'p'}, {7, 3, 'p'},
    {8, 3, 'p'}, {9, 3, 'p'}, {1, 1, 'l'}, {9, 1, 'l'}, {2, 1, 'n'}, {8, 1, 'n'}, {3, 1, 's'},
    {7, 1, 's'}, {4, 1, 'g'}, {6, 1, 'g'}, {2, 2, 'b'}, {8, 2, 'r'}, {5, 1, 'k'},
};

} // namespace

void Shokika(Game& game) {
    std::memset(game.Ban, 0, sizeof game.Ban);
    std::memset(game.Mochigoma, 0, sizeof game.Mochigoma);
}

void HirateHaichi(Game& game, PieceScene& scene) {
    Shokika(game);
    for (int n = 1; n <= KOMA_COUNT; ++n) {
        const StartSquare start = START[n];
        // Objects 1-20 are sente's, 21-40 gote's.
        const int side = n <= 20 ? SENTE : GOTE;
        game.KomaMoji[n] = start.moji;
        scene.poseUpright(n, side);
        game.KomaTeban[n] = side;
        const uint8_t kind = game.KomaShurui[n];
        // KomaShurui is fixed per object and only read here; golds and kings start with '+', the
        // rest with '-'.
        game.KomaNari[n] = kind == KIN || kind == GYOKU ? '+' : '-';
        game.KomaIchi[n] = {start.suji, start.dan};
        game.Ban[start.suji][start.dan] = n;
        scene.setPosition(n, squareCentre(start.suji, start.dan));
    }
    scene.hideLastMoveMarker();
    game.position = Position::evenStart();
    // The side to move follows Teban, which the setup leaves as it was.
    game.position.setSideToMove(sideOf(game.Teban));
    game.start = game.position;
    game.history.clear();
}

} // namespace kesuramo
