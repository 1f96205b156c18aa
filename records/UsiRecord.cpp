/*
 * Writes and reads a record as one USI position line. Writing uses the main line only, and writes
 * startpos only when the start equals HIRATE_SFEN. Reading finds the single non-blank line, builds
 * the start SFEN from at most four words, and replays each move through a Referee, so every move
 * is checked before the Record gets it. The first refused move ends the reading and names the
 * move.
 */
#include "records/UsiRecord.h"

#include "game/Notation.h"
#include "game/Translation.h"
#include "records/Referee.h"

#include <sstream>
#include <vector>

namespace kesuramo {
namespace {

// The main line: a USI line holds no variations.
std::string movesText(const Record& record) {
    const std::vector<RecordedMove> moves = record.mainLine();
    // With no moves the " moves" word is left out entirely, giving for example "position
    // startpos\n".
    if (moves.empty()) return {};
    std::string text = " moves";
    for (const RecordedMove& recorded : moves) text += " " + usiText(recorded.move);
    return text;
}

} // namespace

std::string writeUsiPosition(const Record& record) {
    // A plain string comparison: any other spelling of the initial position is written in the sfen
    // form.
    const std::string start = record.startSfen == HIRATE_SFEN ? "startpos" : "sfen " + record.startSfen;
    return "position " + start + movesText(record) + "\n";
}

std::string writeSfenRecord(const Record& record) {
    return "sfen " + record.startSfen + movesText(record) + "\n";
}

RecordReading readUsiRecord(std::string_view text, const std::string& name) {
    std::istringstream lines{std::string(text)};
    std::string line, found;
    int number = 0, foundLine = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Blank lines (spaces, tabs, CR) are skipped anywhere, but they still count toward the
        // line numbers in messages.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // A second non-blank line is refused, with the error reported at that line.
        if (foundLine)
            return {std::nullopt,
                    readingError(name, number, translate("UsiRecord", "ファイルに複数の対局があります"))};
        found = line;
        foundLine = number;
    }
    if (!foundLine)
        return {std::nullopt, readingError(name, 0, translate("UsiRecord", "局面の行がありません"))};
    std::istringstream words(found);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    size_t at = 0;
    // "position" and "sfen" are each optional, so "position sfen X", "sfen X" and a bare "X" are
    // read alike.
    if (at < tokens.size() && tokens[at] == "position") ++at;
    std::string sfen;
    if (at < tokens.size() && tokens[at] == "startpos") {
        sfen = HIRATE_SFEN;
        ++at;
    } else {
        if (at < tokens.size() && tokens[at] == "sfen") ++at;
        // Takes up to four words (board, side, hands, move number) and stops early at "moves". In
        // "sfen B b - 1 moves 7g7f", it takes B b - 1 and stops at "moves".
        for (int field = 0; field < 4 && at < tokens.size() && tokens[at] != "moves"; ++field, ++at)
            sfen += (field ? " " : "") + tokens[at];
    }
    Referee referee;
    if (const std::string problem = referee.start(sfen); !problem.empty())
        return {std::nullopt,
                readingError(name, foundLine, fillIn(translate("UsiRecord", "開始局面: %1"), {problem}))};
    Record record;
    // The start is stored as the Referee writes it back, not as the line spelled it.
    record.startSfen = referee.sfen();
    if (at < tokens.size()) {
        // A fifth SFEN word, or any word other than "moves" after the start, is refused.
        if (tokens[at] != "moves")
            return {std::nullopt,
                    readingError(name, foundLine, translate("UsiRecord", "\"moves\" がありません"))};
        for (++at; at < tokens.size(); ++at) {
            const MoveReading reading = readUsiMove(tokens[at]);
            std::string problem = reading.move ? referee.play(*reading.move) : reading.error;
            if (!problem.empty())
                return {std::nullopt,
                        readingError(name, foundLine,
                                     fillIn(translate("UsiRecord", "%1手目 %2: %3"),
                                            {std::to_string(record.ply() + 1), tokens[at], problem}))};
            record.addMove(*reading.move);
        }
    }
    // The Referee refuses any move after a mate, so a mate here can only come from the last move.
    if (referee.mated()) record.ending = RecordEnding::TSUMI;
    record.showMainLine();
    return {std::move(record), {}};
}

} // namespace kesuramo
