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

constexpr int opponent(int side) {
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

// One side's time as the title shows it: its main time as h:m:s, or its byoyomi in seconds.
struct ShownTime {
    int32_t hours = 0, minutes = 0, seconds = 0;
};

// Both sides' time as the title shows it, written by the clock of the course of the game.
struct Clock {
    ShownTime sente, gote;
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

    uint8_t humanSide = SENTE;
    uint8_t engineSide = GOTE;

    Clock clock;
    // The players' names as the title shows them beside their clocks; empty when unknown.
    std::string senteName, goteName;

    // An engine plays the game (from 開始 until the game is decided or the engine ended).
    bool engineRunning = false;
    // 駒TEST: no engine; the human moves both sides.
    bool pieceTest = false;

    RecordLists records;

    // The side to move, as SENTE or GOTE.
    int sideToMove() const { return tebanOf(position.sideToMove()); }
    // The moves made since the game was set out.
    int movesPlayed() const { return static_cast<int>(history.size()); }
};

} // namespace kesuramo
