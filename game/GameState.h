#pragma once
// One shogi game as the rules and its course keep it: the position, the moves made with what each
// changed, who plays which side, and the text lists the windows show. Making a move reports what
// changed (MoveReport); the 3-D board, the sounds, the signs and the title are made from that
// report above this layer.

#include "game/Move.h"
#include "game/Position.h"
#include "game/RecordLists.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesuramo {

constexpr int SENTE = 1; // 先手, ▲
constexpr int GOTE = 2;  // 後手, △

// Kind codes, numbered as PieceKind.
enum Shurui : uint8_t { FU = 1, KYO = 2, KEI = 3, GIN = 4, KIN = 5, KAKU = 6, HISYA = 7, GYOKU = 8 };

constexpr int aiteOf(int side) {
    return 3 - side;
}

// Between the side numbers (SENTE, GOTE) and Position's sides.
constexpr Side sideOf(int teban) {
    return teban == GOTE ? Side::Gote : Side::Sente;
}
constexpr int tebanOf(Side side) {
    return side == Side::Gote ? GOTE : SENTE;
}

// What a move made in the game changed, as the layers above show it.
struct MoveReport {
    Move move;      // promote says whether the piece promoted
    Piece moved;    // the piece that moved, as it stood before (for a drop, as it came from the hand)
    Piece captured; // the piece it took, as it stood; no piece when it took none
    Verdict verdict = Verdict::Quiet;

    Side mover() const { return moved.side(); }
    bool operator==(const MoveReport&) const = default;
};

// What makeMove changed, so that unmakeMove can put it back.
struct MoveUndo {
    Undo positionUndo;
    Verdict verdict = Verdict::Quiet; // the verdict the move got

    MoveReport report() const {
        return {positionUndo.move, positionUndo.moved, positionUndo.captured, verdict};
    }
};

// Both sides' time as the title shows it, written by the clock of the course of the game.
struct Clock {
    int32_t SenteJi = 0, SenteFun = 0, SenteByou = 0;
    int32_t GoteJi = 0, GoteFun = 0, GoteByou = 0;
};

struct Game {
    // The position now: the rules are asked here, and its key is the one the repetition rules
    // compare. makeMove and unmakeMove (game/GameMove.h) make and unmake every move on it.
    Position position;
    // The position the game was set out from as SFEN, its move number 1: the engine's position line
    // and the record start here.
    std::string startSfen;
    // The undo of every move made, newest last.
    std::vector<MoveUndo> history;
    // The verdict the game stands under: that of the last move made, or, when play goes on from a
    // position shown, whether the side to move is in check there.
    Verdict verdict = Verdict::Quiet;

    uint8_t NingenTeban = SENTE;
    uint8_t CpuTeban = GOTE;

    Clock clock;

    uint8_t EngineKidou = 0;
    uint8_t KomaTestMode = 0;

    std::string Sashite; // the engine's last answer

    RecordLists records;

    // The side to move, as SENTE or GOTE.
    int sideToMove() const { return tebanOf(position.sideToMove()); }
    // The moves made since the game was set out.
    int movesPlayed() const { return static_cast<int>(history.size()); }
};

} // namespace kesuramo
