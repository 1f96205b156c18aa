#pragma once
// The tables of one shogi game. Every table is indexed from 1; index 0 means "none"
// (empty square, empty slot, no piece, owner of an empty square).

#include "game/Move.h"
#include "game/Position.h"
#include "game/RecordLists.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesuramo {

constexpr int SENTE = 1; // 先手, ▲
constexpr int GOTE = 2;  // 後手, △
constexpr int KOMA_COUNT = 40;
constexpr int SLOT_COUNT = 18;

// KomaShurui codes; promotion is carried by KomaNari, never by the kind.
enum Shurui : uint8_t { FU = 1, KYO = 2, KEI = 3, GIN = 4, KIN = 5, KAKU = 6, HISYA = 7, GYOKU = 8 };

// KomaIchi.Suji beyond the board.
constexpr uint8_t SUJI_SENTE_DAI = 11; // on sente's stand, Dan = slot
constexpr uint8_t SUJI_GOTE_DAI = 12;  // on gote's stand, Dan = slot

// Verdict (Hantei) of the rule tests on the last move, numbered as Position's Verdict.
enum HanteiCode : uint8_t {
    HANTEI_NONE = 0,
    HANTEI_OUTE = 1,       // 王手
    HANTEI_TSUMI = 2,      // 詰み
    HANTEI_OUTEHOUCHI = 3, // 王手放置: the mover left his own king attacked
    HANTEI_NIFU = 4,       // 二歩
    HANTEI_UCHIFUZUME = 5, // 打ち歩詰め
};
static_assert(HANTEI_OUTE == static_cast<int>(Verdict::Check) &&
              HANTEI_TSUMI == static_cast<int>(Verdict::Mate) &&
              HANTEI_OUTEHOUCHI == static_cast<int>(Verdict::OwnKingLeftAttacked) &&
              HANTEI_NIFU == static_cast<int>(Verdict::TwoPawns) &&
              HANTEI_UCHIFUZUME == static_cast<int>(Verdict::PawnDropMate));

constexpr int aiteOf(int side) {
    return 3 - side;
}

// Between the tables' side numbers and Position's sides.
constexpr Side sideOf(int teban) {
    return teban == GOTE ? Side::Gote : Side::Sente;
}
constexpr int tebanOf(Side side) {
    return side == Side::Gote ? GOTE : SENTE;
}

// The king (玉) of a side: its piece number never changes.
constexpr int gyokuOf(int side) {
    return side == SENTE ? 20 : 40;
}

// Kind of each piece number, fixed for the whole run: pawns 1-9, lances 10-11, knights 12-13,
// silvers 14-15, golds 16-17, bishop 18, rook 19, king 20; gote's 21-40 likewise.
constexpr uint8_t shuruiOfKoma(int koma) {
    const int n = koma > 20 ? koma - 20 : koma;
    if (n <= 9) return FU;
    if (n <= 11) return KYO;
    if (n <= 13) return KEI;
    if (n <= 15) return GIN;
    if (n <= 17) return KIN;
    if (n == 18) return KAKU;
    if (n == 19) return HISYA;
    return GYOKU;
}

struct Ichi {
    uint8_t Suji = 0; // 1..9 board file, 11/12 stand of sente/gote
    uint8_t Dan = 0;  // board rank 1..9, or stand slot 1..18
    bool operator==(const Ichi&) const = default;
};

// What KomaIdou changed, so that unmakeMove can put every table back exactly.
struct MoveUndo {
    Move move;
    uint8_t koma = 0;      // the piece that moved
    Ichi from;             // its square, or its stand slot for a drop
    char nari = '-';       // its KomaNari before the move
    uint8_t captured = 0;  // the piece taken, 0 for none
    char capturedNari = 0; // its KomaNari and KomaMoji while it stood on the board
    char capturedMoji = 0;
    uint8_t verdict = 0; // the Hantei the move got
    Undo positionUndo;   // what the move changed in Game::position
};

// Both sides' time as the title shows it, written by the clock of the course of the game.
struct Clock {
    int32_t SenteJi = 0, SenteFun = 0, SenteByou = 0;
    int32_t GoteJi = 0, GoteFun = 0, GoteByou = 0;
};

struct Game;
// The promoted face shows: promoted, and not a gold or king (which always carry '+').
bool promotedFaceShows(const Game& game, int koma);

struct Game {
    Game() {
        for (int n = 1; n <= KOMA_COUNT; ++n) KomaShurui[n] = shuruiOfKoma(n);
    }

    // Board [file 1..9][rank 1..9]: piece number, 0 empty.
    int32_t Ban[10][10] = {};
    // Stands [side 1..2][kind 1..7][slot 1..18]: piece number or 0.
    uint8_t Mochigoma[3][8][SLOT_COUNT + 1] = {};

    // Per piece 1..40. KomaTeban[0] stays 0, so the owner of an empty square is nobody.
    uint8_t KomaShurui[KOMA_COUNT + 1] = {};
    uint8_t KomaTeban[KOMA_COUNT + 1] = {};
    Ichi KomaIchi[KOMA_COUNT + 1] = {};
    char KomaMoji[KOMA_COUNT + 1] = {}; // P L N S G B R K for sente, lower case for gote
    char KomaNari[KOMA_COUNT + 1] = {}; // '-' can still promote; '+' promoted, or a gold or king

    uint8_t Teban = SENTE;
    uint8_t NingenTeban = SENTE;
    uint8_t CpuTeban = GOTE;
    int32_t Tesuu = 0;

    // The same position as a value, in step with the tables and Teban: every set-up sets it and
    // KomaIdou and unmakeMove make and unmake it. The rules are asked here, and its key is the one
    // the repetition rules compare.
    Position position;
    // The undo of every move made by KomaIdou, newest last.
    std::vector<MoveUndo> history;

    Clock clock;

    // The move in progress.
    uint8_t SentakuKoma = 0;
    uint8_t Suji = 0, Dan = 0;
    uint8_t ToriFlag = 0;
    uint8_t Hantei = HANTEI_NONE;
    uint8_t EngineKidou = 0;
    uint8_t KomaTestMode = 0;

    // The position the game was set out from: the engine's position line and the record start here.
    Position start;

    std::string Sashite; // the engine's last answer

    RecordLists records;
};

inline bool promotedFaceShows(const Game& game, int koma) {
    const uint8_t kind = game.KomaShurui[koma];
    return game.KomaNari[koma] == '+' && kind != KIN && kind != GYOKU;
}

} // namespace kesuramo
