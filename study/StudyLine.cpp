/*
 * Plays an engine's USI words on a copy of the position, stopping at the first one that cannot be
 * read or is not legal, and keeps each accepted move with its Japanese kifu text. checkMateLine
 * runs checkLine first and then replays the accepted moves to test check and mate. lineProblemText
 * turns the stored problem, index and word into an interface message.
 */
#include "study/StudyLine.h"

#include "game/JapaneseMove.h"
#include "game/Notation.h"
#include "game/Translation.h"

#include <algorithm>

namespace kesuramo {

CheckedLine checkLine(const Position& position, const std::vector<std::string>& usiMoves) {
    CheckedLine line;
    // A copy, so the caller's position is never changed; each accepted move is made on it so the
    // next word is judged in the position it follows.
    Position now = position;
    for (size_t i = 0; i < usiMoves.size(); ++i) {
        const MoveReading reading = readUsiMove(usiMoves[i]);
        const bool legal = reading.move && now.legality(*reading.move) == MoveLegality::Legal;
        if (!legal) {
            line.problem = reading.move ? LineProblem::Illegal : LineProblem::Unreadable;
            // Zero-based index of the failing word; lineProblemText adds one to it for display.
            line.badMove = static_cast<int>(i);
            line.badText = usiMoves[i];
            return line;
        }
        line.japanese.push_back(
            kifuMoveText(now, *reading.move, line.moves.empty() ? nullptr : &line.moves.back()));
        line.moves.push_back(*reading.move);
        now.make(*reading.move);
    }
    // An empty input passes the loop untouched and is marked Empty with badMove left at -1.
    if (line.moves.empty()) line.problem = LineProblem::Empty;
    return line;
}

CheckedLine checkMateLine(const Position& position, const std::vector<std::string>& usiMoves) {
    CheckedLine line = checkLine(position, usiMoves);
    if (line.problem != LineProblem::None) return line;
    Position now = position;
    for (size_t i = 0; i < line.moves.size(); ++i) {
        // Indices 0, 2, 4, … are the moves of the side to move in `position`, which is the mating
        // side.
        now.make(line.moves[i]);
        // 王手の連続: the mating side may give the defender no quiet moment.
        if (i % 2 == 0 && !now.inCheck()) {
            line.problem = LineProblem::NotCheck;
            line.badMove = static_cast<int>(i);
            line.badText = usiMoves[i];
            return line;
        }
    }
    // The mated side is always the one to move at the end: after 3 moves (odd) that is the
    // defender, but after 2 moves it is the side that started, which is reported as DefenderMated.
    if (!now.isMate())
        line.problem = LineProblem::NotMate;
    else if (line.moves.size() % 2 == 0)
        line.problem = LineProblem::DefenderMated;
    return line;
}

std::vector<std::string> movesBeforePass(std::vector<std::string> usiMoves) {
    // Erases from the first "pass" to the end; with no "pass", find returns end and nothing is
    // erased. Example: {"7g7f","pass","3c3d"} becomes {"7g7f"}.
    usiMoves.erase(std::find(usiMoves.begin(), usiMoves.end(), "pass"), usiMoves.end());
    return usiMoves;
}

std::string lineProblemText(const CheckedLine& line) {
    // With badMove at -1 this is "0", but only the cases that name a move use it.
    const std::string place = std::to_string(line.badMove + 1);
    switch (line.problem) {
    case LineProblem::None:
        break;
    case LineProblem::Unreadable:
        return fillIn(translate("StudyLine", "読み筋の %1 手目 \"%2\" は指し手として読めません"),
                      {place, line.badText});
    case LineProblem::Illegal:
        return fillIn(translate("StudyLine", "読み筋の %1 手目 \"%2\" は指せない手です"),
                      {place, line.badText});
    case LineProblem::Empty:
        return translate("StudyLine", "読み筋に指し手がありません");
    case LineProblem::NotCheck:
        return fillIn(translate("StudyLine", "詰み手順の %1 手目 \"%2\" は王手ではありません"),
                      {place, line.badText});
    case LineProblem::NotMate:
        return translate("StudyLine", "詰み手順の最後で玉が詰んでいません");
    case LineProblem::DefenderMated:
        return translate("StudyLine", "詰み手順の最後で詰んでいるのは攻め方です");
    }
    // Reached for None, which gives an empty text.
    return {};
}

} // namespace kesuramo
