/*
 * Moves a captured piece to the capturer's stand and works out where stand pieces sit in the
 * scene. KomaTori first builds a log line from the piece as it stood. It then changes the piece's
 * letter case, owner and promotion, files it under the lowest free slot of its kind in Mochigoma,
 * and points KomaIchi at the stand. standSlotPosition turns side, kind and slot into coordinates,
 * which KomaTori stores in DaiX, DaiY and DaiZ before posing the piece. ToriFlag is left set for
 * the move that completes the capture.
 */
#include "game/KomaTori.h"

#include <cassert>
#include <cctype>
#include <string>

namespace kesuramo {
namespace {

// Slots 1..6 form the first pile, 7..12 the second and 13..18 the third, so slot 8 is the second
// piece of pile 1.
constexpr int PILE_SIZE = 6;

// Cell (column, row) of each kind on sente's stand; gote's mirrors the rows.
struct Cell {
    int column, row;
};
// Indexed by kind; entry 0 is unused.
constexpr Cell SENTE_CELLS[8] = {{0, 0}, {1, 3}, {3, 2}, {2, 2}, {1, 2}, {3, 1}, {2, 1}, {1, 1}};

double cellX(int side, int column) {
    return side == SENTE ? 0.4 * column - 0.28 : -0.4 * column - 3.22;
}
double cellZ(int side, int row) {
    return side == SENTE ? 0.4 * row + 2.25 : 0.4 * row - 0.07;
}

// A Mochigoma slot holding 0 is empty. The lowest empty slot is taken, so a stand fills from slot
// 1.
int firstFreeSlot(const Game& game, int side, int kind) {
    for (int slot = 1; slot <= SLOT_COUNT; ++slot)
        if (game.Mochigoma[side][kind][slot] == 0) return slot;
    assert(false && "a stand cell holds at most 18 pieces");
    return SLOT_COUNT;
}

// The letter's case tells the owner: upper for sente, lower for gote. Passing through unsigned
// char keeps toupper and tolower within their defined input range.
char caseFor(int side, char moji) {
    const auto c = static_cast<unsigned char>(moji);
    return static_cast<char>(side == SENTE ? std::toupper(c) : std::tolower(c));
}

} // namespace

Vec3 standSlotPosition(int side, int kind, int slot) {
    assert((side == SENTE || side == GOTE) && kind >= FU && kind <= HISYA && slot >= 1 && slot <= SLOT_COUNT);
    const Cell cell = SENTE_CELLS[kind];
    // Gote's rows run 4 - row, so sente's row 1 is gote's row 3.
    const int row = side == SENTE ? cell.row : 4 - cell.row;
    const int pile = (slot - 1) / PILE_SIZE;
    const int inPile = (slot - 1) % PILE_SIZE;
    // Only pawns fill a second and third pile; those lie in the pawn row's second and third cells.
    const int column = pile == 0 ? cell.column : pile + 1;
    // Each piece in a pile sits 0.02 further outward and 0.05 higher than the one below it.
    const double outward = side == SENTE ? 0.02 : -0.02;
    return {cellX(side, column) + outward * inPile, 0.05 * inPile, cellZ(side, row)};
}

void KomaTori(Game& game, PieceScene& scene) {
    const int koma = game.Ban[game.Suji][game.Dan];
    assert(koma >= 1 && koma <= KOMA_COUNT && game.KomaTeban[koma] == aiteOf(game.Teban));
    const int side = game.Teban;
    const int kind = game.KomaShurui[koma];
    // The line is built before the tables change. It records the move number the capture belongs
    // to (Tesuu + 1), the piece, its square, and its face and letter as they stood.
    std::string line = std::to_string(game.Tesuu + 1) + "," + std::to_string(koma) + "," +
                       std::to_string(game.Suji) + std::to_string(game.Dan) + "," + game.KomaNari[koma] +
                       "," + game.KomaMoji[koma];

    game.KomaMoji[koma] = caseFor(side, game.KomaMoji[koma]);
    game.KomaTeban[koma] = static_cast<uint8_t>(side);
    if (kind != KIN) game.KomaNari[koma] = '-'; // a promoted piece reverts in hand
    const int slot = firstFreeSlot(game, side, kind);
    game.Mochigoma[side][kind][slot] = static_cast<uint8_t>(koma);
    // A stand piece takes its stand's Suji, with the slot as its Dan.
    game.KomaIchi[koma] = {side == SENTE ? SUJI_SENTE_DAI : SUJI_GOTE_DAI, static_cast<uint8_t>(slot)};

    const Vec3 dai = standSlotPosition(side, kind, slot);
    game.DaiX = dai.x;
    game.DaiY = dai.y;
    game.DaiZ = dai.z;
    scene.poseUpright(koma, side);
    scene.setPosition(koma, dai);

    line += side == SENTE ? ",2,1," : ",1,2,";
    line += std::to_string(kind) + "," + std::to_string(slot);
    game.records.Memo5.push_back(std::move(line));
    game.ToriFlag = 1;
}

} // namespace kesuramo
