// The record as the player studies it in the 棋譜 window: another move, another line, a line
// deleted or made the main line, a comment. The board follows the record's cursor through the same
// steps as 戻る and 進む.

#include "game/Notation.h"
#include "play/GameFlow.h"
#include "play/GameOperation.h"
#include "play/TitleText.h"

#include <algorithm>

namespace kesuramo {
namespace {

std::vector<Move> movesOf(const std::vector<RecordedMove>& line) {
    std::vector<Move> moves;
    moves.reserve(line.size());
    for (const RecordedMove& recorded : line) moves.push_back(recorded.move);
    return moves;
}

} // namespace

bool GameFlow::canBrowseRecord() const {
    switch (phase_) {
    case GamePhase::NoGame:
    case GamePhase::GameOver:
    case GamePhase::HumanToMove:
        return true;
    case GamePhase::Locked:
    case GamePhase::PieceHeld:
        break;
    }
    return false;
}

// 戻る is in 対局操作, which a running game opens on the human's turn with the clock stopped.
void GameFlow::stopClockToBrowse() {
    if (courseRunning() && phase_ == GamePhase::HumanToMove) openWindowBeside(MouseButton::Left);
}

bool GameFlow::showRecordMove(size_t ply) {
    if (!canBrowseRecord() || ply > record_.lineLength()) return false;
    stopClockToBrowse();
    record_.goToPly(ply);
    followRecordCursor();
    return true;
}

bool GameFlow::showVariation(size_t index) {
    const size_t ply = record_.ply();
    if (!canBrowseRecord() || ply == 0 || index >= record_.nodeOnLine(ply - 1).children.size()) return false;
    stopClockToBrowse();
    record_.goBack();
    record_.enterBranch(index);
    followRecordCursor();
    return true;
}

// The node shown lies on the line the game is played on.
bool GameFlow::onPlayedLine() const {
    const std::vector<Move> shown = record_.movesToCurrent();
    return shown.size() <= playedMoves_.size() &&
           std::equal(shown.begin(), shown.end(), playedMoves_.begin());
}

bool GameFlow::canDeleteShownMove() const {
    return canBrowseRecord() && record_.ply() > 0 && !(courseRunning() && onPlayedLine());
}

bool GameFlow::deleteShownMove() {
    if (!canDeleteShownMove()) return false;
    stopClockToBrowse();
    keepRecordAsItStands();
    record_.deleteBranch();
    if (!courseRunning()) playedMoves_ = movesOf(record_.mainLine());
    followRecordCursor();
    return true;
}

bool GameFlow::canPromoteShownLine() const {
    return canBrowseRecord() && !courseRunning() && !shownLineIsMain();
}

// The line shown is the main line of the record as it is saved: after a game, the line played.
bool GameFlow::shownLineIsMain() const {
    if (recordLoaded_ || recordKept_) return record_.onMainLine();
    const std::vector<RecordedMove> line = record_.lineShown();
    return line.size() >= playedMoves_.size() &&
           std::equal(playedMoves_.begin(), playedMoves_.end(), line.begin(),
                      [](const Move& played, const RecordedMove& shown) { return played == shown.move; });
}

bool GameFlow::promoteShownLine() {
    if (!canPromoteShownLine()) return false;
    keepRecordAsItStands();
    record_.promoteToMainLine();
    // A game played on from here goes on from the record as the player left it.
    playedMoves_ = movesOf(record_.mainLine());
    followRecordCursor();
    return true;
}

bool GameFlow::setRecordComment(const std::vector<Move>& moves, const std::string& comment) {
    return record_.setCommentAt(moves, comment);
}

// Once the player changes the tree after a game, the record takes the game's details, its line as
// the main line and its ending, and is kept as it stands: what is saved is what the window shows.
// The cursor stays on the moves shown, as far as the record still holds them (a foul move it
// cannot hold is gone).
void GameFlow::keepRecordAsItStands() {
    if (recordLoaded_ || recordKept_ || courseRunning()) return;
    const std::vector<RecordedMove> line = record_.lineShown();
    const size_t ply = record_.ply();
    record_ = record();
    record_.showMoves(movesOf(line));
    record_.goToPly(ply);
    recordKept_ = true;
    playedMoves_ = movesOf(record_.mainLine());
}

// The board shows the record's node: back to the last move the two lines share, then forward along
// the line shown, each step the one 戻る or 進む takes.
void GameFlow::followRecordCursor() {
    host_.hideHint();
    const std::vector<Move> target = record_.movesToCurrent();
    size_t shared = 0;
    while (shared < game_.history.size() && shared < target.size() &&
           game_.history[shared].positionUndo.move == target[shared])
        ++shared;
    while (static_cast<size_t>(game_.movesPlayed()) > shared) kesuramo::stepBack(game_, board_, scene_);
    TextLines& list = game_.records.moveRecord;
    list = {"START"};
    for (const RecordedMove& recorded : record_.lineShown()) list.push_back(usiText(recorded.move));
    while (static_cast<size_t>(game_.movesPlayed()) < target.size())
        kesuramo::stepForward(game_, board_, scene_);
    record_.goToPly(static_cast<size_t>(game_.movesPlayed()));
    showRecordedTimes();
    const bool atEnd = endsGame(game_.verdict) &&
                       game_.movesPlayed() + 1 == static_cast<int>(game_.records.moveRecord.size());
    host_.setContinueEnabled(!atEnd);
    host_.setTitle(atEnd ? titleText(game_, TitleForm::GAME_OVER) : currentTitle());
}

// The title names the players beside their clocks.
void GameFlow::showNames() {
    game_.senteName = recordDetails_.senteName;
    game_.goteName = recordDetails_.goteName;
}

} // namespace kesuramo
