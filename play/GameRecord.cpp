/*
 * Checks a record's main line with a Referee, sets it out on the board silently, and names and
 * saves finished games. recordProblem replays the start and each move in turn, so setOutRecord,
 * which only asserts its start, relies on a record that already passed that check.
 */
#include "play/GameRecord.h"

#include "game/Notation.h"
#include "game/Translation.h"
#include "play/PlayMove.h"
#include "records/RecordFiles.h"
#include "records/Referee.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <system_error>

namespace kesuramo {

RecordDetails detailsOf(const Record& record) {
    return {record.senteName,        record.goteName,    record.startTime,
            record.endTime,          record.mainSeconds, record.byoyomiSeconds,
            record.incrementSeconds, record.ending,      0};
}

std::string recordProblem(const Record& record) {
    Referee referee;
    // The first problem found is returned, and the moves after it are never checked.
    if (std::string problem = referee.start(record.startSfen); !problem.empty())
        return fillIn(translate("GameRecord", "開始局面: %1"), {problem});
    const std::vector<RecordedMove> moves = record.mainLine();
    for (size_t number = 0; number < moves.size(); ++number)
        if (std::string problem = referee.play(moves[number].move); !problem.empty())
            return fillIn(translate("GameRecord", "%1手目: %2"), {std::to_string(number + 1), problem});
    return {};
}

void setOutRecord(Game& game, BoardModel& board, PieceScene& scene, const Record& record) {
    [[maybe_unused]] const std::optional<SfenProblem> problem =
        setUpSfen(game, board, scene, record.startSfen);
    // Only the assertion checks the start here; it must already have passed recordProblem.
    assert(!problem);
    SilentFeedback silent;
    for (const RecordedMove& recorded : record.mainLine())
        playMove(game, board, scene, silent, recorded.move);
}

std::string recordTime(std::time_t moment) {
    std::tm local{};
    // localtime_r fills this local copy rather than the static buffer shared by localtime.
    localtime_r(&moment, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

std::string autosaveName(const std::string& startTime, const std::string& opponent) {
    std::string stamp;
    for (const char c : startTime) {
        if (c >= '0' && c <= '9') stamp += c;
        // Digits are kept and the space after the eighth digit becomes '-': "2026/12/15 14:30:05"
        // gives "20261215-143005".
        if (stamp.size() == 8 && c == ' ') stamp += '-';
    }
    // With no opponent named, the name is "engine".
    std::string name = opponent.empty() ? "engine" : opponent;
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) c = '_';
    return stamp + " " + name + ".kifu";
}

std::string saveRecordInto(const std::filesystem::path& folder, const std::string& name,
                           const Record& record) {
    std::error_code error;
    // With an error_code, a failure is reported here instead of thrown; a folder that exists
    // already is no error.
    std::filesystem::create_directories(folder, error);
    if (error) return folder.string() + ": " + error.message();
    return writeRecordFile((folder / name).string(), record);
}

} // namespace kesuramo
