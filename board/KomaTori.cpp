/*
 * Moves captured pieces onto the capturer's stand and keeps the capture log. KomaTori hands the
 * piece to the taker in the tables, stores it in the lowest free slot of its kind and places it
 * through standSlotPosition. freeSlot and topSlot give the slots that captures fill and drops
 * empty. Log lines are written by captureLogText and read back by readCaptureLogLine to compare
 * move numbers.
 */
#include "board/KomaTori.h"

#include "board/BoardGeometry.h"

#include <cassert>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace kesuramo {
namespace {

// A cell's pieces lie in piles of six, each piece a little higher and further out than the one
// under it.
constexpr int PILE_SIZE = 6;
constexpr double PILE_STEP_OUT = 0.02;
constexpr double PILE_STEP_UP = 0.05;

// Sente's letters are upper case and gote's lower case, as in the starting table.
char caseFor(int side, char moji) {
    const auto c = static_cast<unsigned char>(moji);
    return static_cast<char>(side == SENTE ? std::toupper(c) : std::tolower(c));
}

// Empty fields are kept: "a,,b" gives three parts and an empty line gives one.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts(1);
    for (char c : line) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

int number(const std::string& text) {
    return std::atoi(text.c_str());
}

// The log already holds a line for this move or a later one: the record runs ahead of the board.
bool loggedAlready(const Game& game, int move) {
    const TextLines& log = game.records.captureLog;
    if (log.empty()) return false;
    const std::optional<CaptureLogLine> last = readCaptureLogLine(log.back());
    return last && last->move >= move;
}

} // namespace

Vec3 standSlotPosition(int side, int kind, int slot) {
    assert((side == SENTE || side == GOTE) && kind >= FU && kind <= HISYA && slot >= 1 && slot <= SLOT_COUNT);
    const StandCell cell = standCellOf(side, kind);
    // Slot 8 lies in pile 1 at inPile 1, so column 2, 0.02 out and 0.05 up.
    const int pile = (slot - 1) / PILE_SIZE;
    const int inPile = (slot - 1) % PILE_SIZE;
    // Only pawns fill a second and third pile; those lie in the pawn row's second and third cells.
    const int column = pile == 0 ? cell.column : pile + 1;
    const StandFrame& frame = standFrame(side);
    const double outward = side == SENTE ? PILE_STEP_OUT : -PILE_STEP_OUT;
    return {frame.originX + frame.columnStep * column + outward * inPile, PILE_STEP_UP * inPile,
            frame.originZ + STAND_CELL_PITCH * cell.row};
}

int handCount(const Game& game, int side, int kind) {
    int count = 0;
    for (int slot = 1; slot <= SLOT_COUNT; ++slot)
        if (game.Mochigoma[side][kind][slot]) ++count;
    return count;
}

int freeSlot(const Game& game, int side, int kind) {
    for (int slot = 1; slot <= SLOT_COUNT; ++slot)
        if (game.Mochigoma[side][kind][slot] == 0) return slot;
    assert(false && "a stand cell holds at most 18 pieces");
    return SLOT_COUNT;
}

int topSlot(const Game& game, int side, int kind) {
    for (int slot = SLOT_COUNT; slot >= 1; --slot)
        if (game.Mochigoma[side][kind][slot]) return slot;
    return 0;
}

void KomaTori(Game& game, PieceScene& scene) {
    const int koma = game.Ban[game.Suji][game.Dan];
    assert(koma >= 1 && koma <= KOMA_COUNT && game.KomaTeban[koma] == aiteOf(game.Teban));
    const int side = game.Teban;
    const int kind = game.KomaShurui[koma];
    // The log line is filled before the tables change, so it keeps the loser's face and letter;
    // its move number is Tesuu + 1 because KomaIdou counts the move afterwards.
    CaptureLogLine logged{game.Tesuu + 1,      koma,         game.Suji, game.Dan, game.KomaNari[koma],
                          game.KomaMoji[koma], aiteOf(side), side,      kind,     0};
    game.KomaMoji[koma] = caseFor(side, game.KomaMoji[koma]);
    game.KomaTeban[koma] = static_cast<uint8_t>(side);
    // Golds keep their KomaNari, which the setup sets to '+'.
    if (kind != KIN) game.KomaNari[koma] = '-'; // a promoted piece reverts in hand
    const int slot = freeSlot(game, side, kind);
    game.Mochigoma[side][kind][slot] = static_cast<uint8_t>(koma);
    game.KomaIchi[koma] = {side == SENTE ? SUJI_SENTE_DAI : SUJI_GOTE_DAI, static_cast<uint8_t>(slot)};
    scene.poseUpright(koma, side);
    scene.setPosition(koma, standSlotPosition(side, kind, slot));

    logged.slot = slot;
    // A log that already reaches this move, as when stepping forward, gets no second line.
    if (!loggedAlready(game, logged.move)) game.records.captureLog.push_back(captureLogText(logged));
    game.ToriFlag = 1;
}

std::string captureLogText(const CaptureLogLine& l) {
    // File and rank are joined without a comma, so a capture on file 7, rank 6 writes 76 and the
    // line has nine fields.
    return std::to_string(l.move) + "," + std::to_string(l.koma) + "," + std::to_string(l.suji) +
           std::to_string(l.dan) + "," + l.nari + "," + l.moji + "," + std::to_string(l.loser) + "," +
           std::to_string(l.taker) + "," + std::to_string(l.kind) + "," + std::to_string(l.slot);
}

std::optional<CaptureLogLine> readCaptureLogLine(const std::string& text) {
    const std::vector<std::string> f = fields(text);
    // Only nine fields with a two-digit square and single characters for KomaNari and KomaMoji are
    // accepted.
    if (f.size() != 9 || f[2].size() != 2 || f[3].size() != 1 || f[4].size() != 1) return std::nullopt;
    return CaptureLogLine{number(f[0]), number(f[1]), f[2][0] - '0', f[2][1] - '0', f[3][0],
                          f[4][0],      number(f[5]), number(f[6]),  number(f[7]),  number(f[8])};
}

} // namespace kesuramo
