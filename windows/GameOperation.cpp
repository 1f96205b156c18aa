/*
 * Steps the shown position back and forth through the move list in records.Memo4 and the capture
 * log in records.Memo5, keeping the board array Ban, each piece's KomaIchi, the stands' Mochigoma
 * slots and the scene in step. Memo4 is indexed by move number with index 0 holding no move, and
 * Tesuu is the number of the move last shown. A move reads as source file digit, source rank
 * letter or '*' for a drop, destination file digit, destination rank letter and an optional '+'
 * for promotion. Modoru takes back move Tesuu, Susumu replays move Tesuu + 1, Zokkou cuts both
 * records to the shown position to play on from it, and TouryouLoser picks the side that resigns.
 */
#include "windows/GameOperation.h"

#include "engine/Notation.h"
#include "game/KomaTori.h"
#include "game/Search.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace kesuramo {
namespace {

// One capture log line: move, piece, square (file digit, rank digit), KomaNari, KomaMoji, the
// side that lost it, the side that took it, kind, stand slot.
struct CaptureRecord {
    int move = 0, koma = 0, suji = 0, dan = 0;
    char nari = '-', moji = 0;
    int loser = 0, taker = 0, kind = 0, slot = 0;
};

// Splits on every comma and keeps empty fields: "a,,b" gives three fields and an empty line gives
// one empty field.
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

// Text that is not a number reads as 0.
int number(const std::string& text) {
    return std::atoi(text.c_str());
}

// Exactly nine fields, with a two-digit square and one character each for KomaNari and KomaMoji;
// for instance a square field "76" gives suji 7 and dan 6. Unlike a move, the log holds the rank
// as a digit.
bool parseCapture(const std::string& line, CaptureRecord& r) {
    const std::vector<std::string> f = fields(line);
    if (f.size() != 9 || f[2].size() != 2 || f[3].size() != 1 || f[4].size() != 1) return false;
    r = {number(f[0]), number(f[1]), f[2][0] - '0', f[2][1] - '0', f[3][0],
         f[4][0],      number(f[5]), number(f[6]),  number(f[7]),  number(f[8])};
    return true;
}

// The capture made by move `move`, looked for from the newest record backwards.
bool captureOfMove(const Game& game, int move, CaptureRecord& found) {
    // Searching from the end makes the newest record of a move win, and lines that do not parse
    // are skipped.
    const TextLines& log = game.records.Memo5;
    for (auto line = log.rbegin(); line != log.rend(); ++line)
        if (parseCapture(*line, found) && found.move == move) return true;
    return false;
}

int digit(char c) {
    return c - '0';
}

char inCaseOf(int side, char moji) {
    // The cast to unsigned char keeps toupper and tolower defined for bytes above 127; sente's
    // letters are upper case, the other side's lower.
    const unsigned char c = static_cast<unsigned char>(moji);
    return static_cast<char>(side == SENTE ? std::toupper(c) : std::tolower(c));
}

bool promotedFaceShows(const Game& game, int koma) {
    return game.KomaNari[koma] == '+' && game.KomaShurui[koma] != KIN && game.KomaShurui[koma] != GYOKU;
}

// Stands piece koma on (suji, dan), showing the face its KomaNari calls for.
void standOnSquare(Game& game, PieceScene& scene, int koma, int suji, int dan) {
    // Only the destination is written; each caller clears the square the piece came from itself.
    game.KomaIchi[koma] = {static_cast<uint8_t>(suji), static_cast<uint8_t>(dan)};
    game.Ban[suji][dan] = koma;
    Vec3 p = squareCentre(suji, dan);
    // A promoted face stands 0.05 higher than a plain one.
    p.y = promotedFaceShows(game, koma) ? 0.05 : 0.0;
    scene.setPosition(koma, p);
}

void putOnStand(Game& game, PieceScene& scene, int koma, int side, int slot) {
    const int kind = game.KomaShurui[koma];
    game.Mochigoma[side][kind][slot] = static_cast<uint8_t>(koma);
    // A file of 10 + side marks a piece on a stand, with the slot as its rank: gote's slot 3 is
    // {11, 3}. takeOffStand reads this back.
    game.KomaIchi[koma] = {static_cast<uint8_t>(10 + side), static_cast<uint8_t>(slot)};
    scene.setPosition(koma, standSlotPosition(side, kind, slot));
}

void takeOffStand(Game& game, int koma) {
    // Expects KomaIchi to hold a stand place as putOnStand writes it.
    const Ichi at = game.KomaIchi[koma];
    game.Mochigoma[at.Suji - 10][game.KomaShurui[koma]][at.Dan] = 0;
}

int lowestFreeSlot(const Game& game, int side, int kind) {
    // Slots run 1..SLOT_COUNT and 0 means none, here a full stand and below an empty one.
    for (int slot = 1; slot <= SLOT_COUNT; ++slot)
        if (!game.Mochigoma[side][kind][slot]) return slot;
    return 0;
}

int highestOccupiedSlot(const Game& game, int side, int kind) {
    for (int slot = SLOT_COUNT; slot >= 1; --slot)
        if (game.Mochigoma[side][kind][slot]) return slot;
    return 0;
}

void returnCapturedPiece(Game& game, PieceScene& scene, const CaptureRecord& r) {
    // The piece leaves whatever slot it lies in now; normally the one the log names.
    takeOffStand(game, r.koma);
    game.KomaNari[r.koma] = r.nari;
    game.KomaMoji[r.koma] = r.moji;
    game.KomaTeban[r.koma] = static_cast<uint8_t>(r.loser);
    // The piece is turned upright for its old owner first and only then onto its promoted face, if
    // the logged KomaNari calls for it.
    scene.poseUpright(r.koma, r.loser);
    if (promotedFaceShows(game, r.koma)) scene.posePromoted(r.koma);
    standOnSquare(game, scene, r.koma, r.suji, r.dan);
}

void captureAgain(Game& game, PieceScene& scene, const CaptureRecord& r) {
    // Susumu flips Teban only after this call, so Teban is still the side that made the capture.
    const int side = game.Teban;
    // A KIN keeps its KomaNari; every other kind loses its promotion on the stand.
    if (r.kind != KIN) game.KomaNari[r.koma] = '-';
    game.KomaMoji[r.koma] = inCaseOf(side, game.KomaMoji[r.koma]);
    game.KomaTeban[r.koma] = static_cast<uint8_t>(side);
    scene.poseUpright(r.koma, side);
    // The slot the log names, unless another piece has come to lie there since.
    const bool free = r.slot >= 1 && r.slot <= SLOT_COUNT && !game.Mochigoma[side][r.kind][r.slot];
    putOnStand(game, scene, r.koma, side, free ? r.slot : lowestFreeSlot(game, side, r.kind));
}

} // namespace

int OZhenkan(std::string_view letter) {
    // "a" gives rank 1 and "i" rank 9; anything else gives 0.
    static constexpr std::array<std::string_view, 9> ranks = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    for (int dan = 9; dan >= 1; --dan)
        if (letter == ranks[dan - 1]) return dan;
    return 0;
}

void Modoru(Game& game, PieceScene& scene) {
    if (game.Tesuu <= 0) return;
    // Teban turns back first, so from here it is the side that made the move being taken back.
    game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    game.Sashite = game.records.Memo4[game.Tesuu];
    const std::string& s = game.Sashite;
    const int toSuji = digit(s[2]), toDan = OZhenkan(s.substr(3, 1));
    const int koma = game.Ban[toSuji][toDan];
    game.SentakuKoma = static_cast<uint8_t>(koma);
    // The destination is emptied before the captured piece returns, because standOnSquare writes
    // that piece back onto the same square.
    game.Ban[toSuji][toDan] = 0;
    if (s[1] != '*') {
        // A promoting move turns its piece back to the unpromoted face.
        if (s.size() > 4 && s[4] == '+') {
            game.KomaNari[koma] = '-';
            scene.poseUpright(koma, game.KomaTeban[koma]);
        }
        const int fromSuji = digit(s[0]), fromDan = OZhenkan(s.substr(1, 1));
        standOnSquare(game, scene, koma, fromSuji, fromDan);
        scene.showLastMoveMarker(fromSuji, fromDan);
        CaptureRecord captured;
        if (captureOfMove(game, game.Tesuu, captured)) returnCapturedPiece(game, scene, captured);
    } else {
        const int kind = dropKind(s[0]);
        // A dropped piece goes back to the lowest free slot of its kind, and the last-move marker
        // floats MARKER_LIFT above it there.
        putOnStand(game, scene, koma, game.Teban, lowestFreeSlot(game, game.Teban, kind));
        Vec3 marker = scene.position(koma);
        marker.y += PieceScene::MARKER_LIFT;
        scene.placeLastMoveMarker(marker);
    }
    --game.Tesuu;
}

bool Susumu(Game& game, PieceScene& scene) {
    // Index 0 of Memo4 holds no move, so a list of 31 entries records 30 moves.
    const int recorded = static_cast<int>(game.records.Memo4.size()) - 1;
    if (game.Tesuu < recorded) {
        ++game.Tesuu;
        game.Sashite = game.records.Memo4[game.Tesuu];
        const std::string& s = game.Sashite;
        const int toSuji = digit(s[2]), toDan = OZhenkan(s.substr(3, 1));
        int koma = 0;
        if (s[1] != '*') {
            const int fromSuji = digit(s[0]), fromDan = OZhenkan(s.substr(1, 1));
            koma = game.Ban[fromSuji][fromDan];
            game.Ban[fromSuji][fromDan] = 0;
            if (s.size() > 4 && s[4] == '+') {
                game.KomaNari[koma] = '+';
                scene.posePromoted(koma);
            }
        } else {
            const int kind = dropKind(s[0]);
            // A drop takes the piece from the highest occupied slot of its kind.
            const int slot = highestOccupiedSlot(game, game.Teban, kind);
            koma = game.Mochigoma[game.Teban][kind][slot];
            game.Mochigoma[game.Teban][kind][slot] = 0;
        }
        game.SentakuKoma = static_cast<uint8_t>(koma);
        CaptureRecord captured;
        // Only a board move can have captured; the log is searched before the mover takes the
        // square.
        const bool capture = s[1] != '*' && captureOfMove(game, game.Tesuu, captured);
        // The mover overwrites the captured piece's Ban entry, and captureAgain then sets that
        // piece on the taker's stand.
        standOnSquare(game, scene, koma, toSuji, toDan);
        scene.showLastMoveMarker(toSuji, toDan);
        if (capture) captureAgain(game, scene, captured);
        game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    }
    // True when Hantei is above 1 and the last recorded move is shown, for example 30 with 31
    // entries.
    return game.Hantei > 1 && game.Tesuu + 1 == static_cast<int>(game.records.Memo4.size());
}

bool Zokkou(Game& game) {
    game.TaikyokuJoutai = JOUTAI_LOCKED;
    game.Hantei = HANTEI_NONE;
    TextLines& moves = game.records.Memo4;
    // Moves after the shown one are dropped for good, and SfenMoves is rebuilt as " m1 m2 ..."
    // from what is left.
    moves.resize(static_cast<size_t>(game.Tesuu) + 1);
    game.SfenMoves.clear();
    for (size_t i = 1; i < moves.size(); ++i) game.SfenMoves += " " + moves[i];
    TextLines& captures = game.records.Memo5;
    CaptureRecord r;
    while (!captures.empty() && parseCapture(captures.back(), r) && r.move > game.Tesuu) captures.pop_back();
    // OuteHantei runs once for each side by flipping Teban twice, which leaves Teban as it was.
    OuteHantei(game);
    game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    OuteHantei(game);
    game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    // When the human is to move, the game waits for them and false comes back; otherwise Memo1
    // holds the current position line and true comes back.
    if (game.NingenTeban == game.Teban) {
        game.TaikyokuJoutai = JOUTAI_HUMAN_TO_MOVE;
        return false;
    }
    game.records.Memo1 = {positionLine(game)};
    return true;
}

int TouryouLoser(Game& game) {
    // With Hantei above 2 at the last recorded move, Teban is flipped in the game itself before it
    // is returned.
    if (game.Hantei > 2 && game.Tesuu + 1 == static_cast<int>(game.records.Memo4.size()))
        game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    return game.Teban;
}

} // namespace kesuramo
