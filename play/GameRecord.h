#pragma once
// A record set out on the board, and what a game's record says beside its moves (names, dates,
// the time control, the ending) while the game is played: RecordDetails. The game's moves with
// their times are its Record (GameFlow keeps it).

#include "board/BoardModel.h"
#include "board/PieceScene.h"
#include "game/GameState.h"
#include "records/Record.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace kesuramo {

struct RecordDetails {
    std::string senteName, goteName; // 先手/後手, or 下手/上手 in a handicap game
    std::string startTime, endTime;  // "YYYY/MM/DD HH:MM:SS"
    int mainSeconds = -1, byoyomiSeconds = -1;
    int incrementSeconds = 0;
    RecordEnding ending = RecordEnding::NONE;
    // A move the game judged a foul and lost by (反則負け): the record ends before it, as no
    // record may hold an illegal move. 0 for none.
    int foulMove = 0;
};

RecordDetails detailsOf(const Record& record);

// Why the record's main line cannot be played from its start, move by move; empty when it can.
std::string recordProblem(const Record& record);
// Sets the record's start out and makes the moves of its main line without sound; the board
// shows the last.
// The record must be one recordProblem finds nothing in.
void setOutRecord(Game& game, BoardModel& board, PieceScene& scene, const Record& record);

// A moment as a record writes it: "YYYY/MM/DD HH:MM:SS", local time.
std::string recordTime(std::time_t moment);

// The file name of a finished game: "20261215-143005 <opponent>.kifu", by the start time and the
// opponent, with characters that file names cannot hold replaced.
std::string autosaveName(const std::string& startTime, const std::string& opponent);
// Writes the record into the folder, made when missing, under that name; returns the error or empty.
std::string saveRecordInto(const std::filesystem::path& folder, const std::string& name,
                           const Record& record);

} // namespace kesuramo
