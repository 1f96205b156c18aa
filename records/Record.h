#pragma once
// A game record as one value: the start position, the moves (the program's own move value) with
// the time each took, the players, the dates, the time control and how the game ended. The texts
// (KIF, CSA, USI/SFEN) are read into it and written from it; every reading is checked move by
// move with the program's referee (records/Referee.h).

#include "game/Move.h"

#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

// The even-game (平手) start as full SFEN.
inline constexpr const char* HIRATE_SFEN = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";

// How the game ended. Who won follows from the ending and the side to move after the last move.
enum class RecordEnding {
    NONE,           // the record just stops
    TSUMI,          // 詰み: the side to move is mated
    TORYO,          // 投了: the side to move resigned
    HANSOKU_KACHI,  // 反則勝ち: the side to move wins by the other's foul
    HANSOKU_MAKE,   // 反則負け: the side to move loses by a foul
    KIREMAKE,       // 切れ負け: the side to move ran out of time
    SENNICHITE,     // 千日手: repetition, no winner
    JISHOGI,        // 持将棋: impasse, no winner
    MAX_MOVES,      // the longest game allowed was reached: 持将棋 in KIF, no winner
    NYUGYOKU_KACHI, // 入玉勝ち: the side to move declared and wins
    CHUDAN,         // 中断: interrupted
};

struct RecordedMove {
    Move move;
    int seconds = -1; // the time the move took; -1 when the record does not say
    bool operator==(const RecordedMove&) const = default;
};

struct Record {
    std::string startSfen = HIRATE_SFEN; // always with the move number 1
    std::string senteName, goteName;     // 先手/後手, or 下手/上手 in a handicap game
    std::string startTime, endTime;      // "YYYY/MM/DD HH:MM:SS", empty when unknown
    int mainSeconds = -1;                // 持ち時間 per side, -1 when unknown
    int byoyomiSeconds = -1;             // 秒読み, -1 when unknown
    std::vector<RecordedMove> moves;
    RecordEnding ending = RecordEnding::NONE;
    std::vector<std::string> notes; // what a reader skipped (variations), with the line

    bool operator==(const Record&) const = default;
};

// A record read from text, or why it cannot be read: "<name>:<line>: <reason>".
struct RecordReading {
    std::optional<Record> record;
    std::string error;
};
std::string readingError(const std::string& name, int line, const std::string& reason);

// 1 sente or 2 gote: who moves first from the start position.
int firstMover(const Record& record);
// Who is to move after the last move.
int sideToMoveAtEnd(const Record& record);
// 1 sente, 2 gote, 0 for no winner.
int winner(const Record& record);

// 手合割 names and their start positions: 平手 and the handicaps, where 上手 (gote) gave up
// pieces and moves first.
struct Handicap {
    const char* name;
    const char* sfen;
};
const std::vector<Handicap>& handicaps();
// The name of a start position that is one of them, or empty.
std::string handicapName(const std::string& startSfen);
// The start position of a 手合割 name, or empty when unknown.
std::string handicapSfen(const std::string& name);
// In a handicap game the sides are called 下手/上手, in an even game 先手/後手.
bool isHandicap(const Record& record);

} // namespace kesuramo
