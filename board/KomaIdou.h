#pragma once
// Move execution (駒移動): every move of a game is made by KomaIdou and taken back by unmakeMove,
// whether a player, the engine, stepping through the record, a replay or a tool plays it.

#include "board/PieceScene.h"
#include "game/GameState.h"
#include "game/Move.h"

#include <string>
#include <string_view>

namespace kesuramo {

// What a move shows and sounds beyond the tables and the pieces: the main window implements it.
class MoveFeedback {
  public:
    virtual ~MoveFeedback() = default;
    // An effect on the board's emitter: "koma1.wav", "komaT.wav", "koma_oute1.wav", ...
    virtual void playEffect(const std::string& wav) = 0;
    // The verdict sign over the board, facing the camera: "DATA/oute.bmp" at 1 x 0.55, ...
    virtual void showSign(const std::string& picture, double width, double height) = 0;
    // The game has ended (mate or a foul): no more input until the sign's follow-up.
    virtual void disableMainWindow() = 0;
    // The sign timer, the one-shot follow-up of the sign.
    virtual void startSignTimer(int intervalMs) = 0;
    virtual void setTitle(const std::string& utf8Title) = 0;
};

// For moves played where nobody watches: replaying a record, trying moves, the referee's tools.
class SilentFeedback : public MoveFeedback {
  public:
    void playEffect(const std::string&) override {}
    void showSign(const std::string&, double, double) override {}
    void disableMainWindow() override {}
    void startSignTimer(int) override {}
    void setTitle(const std::string&) override {}
};

// The piece `move` moves: the one on its origin, or for a drop the top of the hand's pile.
int movingPiece(const Game& game, const Move& move);

// Makes `move` for Teban, which must be able to play it (moveProblem in game/UsiMove.h finds
// nothing): empties the origin, takes a capture (KomaTori), places the piece (promoted when the
// move says so), makes it on Game::position and takes the position's verdict on it as Hantei,
// announces the verdict, switches Teban and counts the move. The record: the move goes into the
// move record and, when the side now to move is the engine's (or in 駒TEST mode the human's other
// side), the position line into the sent block.
// When the record already holds this very move next (stepping forward), it is left as it is;
// when it holds another, it is cut there first. Returns the undo, also kept in Game::history.
const MoveUndo& KomaIdou(Game& game, PieceScene& scene, MoveFeedback& feedback, const Move& move);

// Plays `sashite` through KomaIdou when usiMoveProblem (game/UsiMove.h) finds nothing; returns the
// problem otherwise, with the position untouched.
std::string playUsiMove(Game& game, PieceScene& scene, MoveFeedback& feedback, std::string_view sashite);

// Takes back the newest move of Game::history: every table, Game::position, Teban and Tesuu are
// as they were before it, and Hantei is the verdict on the move before; both pieces stand where they stood,
// and the last-move marker shows where the piece came from. The record stays, so the move can be made again.
void unmakeMove(Game& game, PieceScene& scene);

// Cuts the record (the move record and the capture log) after move `tesuu`.
void cutRecordAfter(Game& game, int tesuu);

// The main window's title: the clock fields, the move number and the side to move.
enum class TitleForm { SENTE_TO_MOVE, GOTE_TO_MOVE, GAME_OVER };
std::string titleText(const Game& game, TitleForm form);
// The form after an executed move: game over for Hantei 2 and above, otherwise by Teban.
std::string titleText(const Game& game);

} // namespace kesuramo
