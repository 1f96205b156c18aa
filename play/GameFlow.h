#pragma once
// A game on the board, from the start button to the resignation: what the mouse, the panels, the
// timers and the buttons of the game windows do in each phase. The game itself runs on a
// GameCourse, which asks each side's player for its move and judges the answers, the clock and
// the endings; this shows each move and each ending on the board, feeds the human's moves from
// the mouse to the human's player, and runs the engine's conversation (its handshake on the
// status panel, its lines in the command information window, the hint). The windows turn their
// events into these calls and carry out what comes back through FlowHost; no widget is known
// here, so a whole game runs in tests without a screen.

#include "board/BoardModel.h"
#include "board/MoveAnimation.h"
#include "board/PieceScene.h"
#include "engine/EngineThinking.h"
#include "engine/UsiDialogue.h"
#include "game/GameState.h"
#include "game/Move.h"
#include "play/EnginePlayer.h"
#include "play/GameClock.h"
#include "play/GameCourse.h"
#include "play/GameRecord.h"
#include "play/GameSettings.h"
#include "play/HumanPlayer.h"
#include "play/OpeningPlayer.h"
#include "play/PlayMove.h"
#include "play/SoundEffects.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

// The windows the game opens and closes beside the board.
enum class GameWindow {
    Environment, // 環境設定
    Commands,    // コマンド情報
    Settings,    // 対局設定
    Operation,   // 対局操作
};

enum class MouseButton { Left, Right, Middle };

// Where the game stands: what a click on the board does, and whose clock runs.
enum class GamePhase {
    NoGame,      // none is played: a click opens 対局設定 or 環境設定
    Locked,      // waiting: the engine thinks or its piece glides, a sign shows, a question is asked
    HumanToMove, // a click lifts a piece of the side to move
    PieceHeld,   // the lifted piece follows the mouse until it is put down or back
    GameOver,    // decided: 対局操作 steps through the record
};

// 環境設定: how the engine's piece comes to its square: the glide of 30 steps, three steps a tick,
// or put down at once. Numbered as kankyou.INI keeps them.
enum class AnimationSpeed { Normal = 0, Fast = 1, Off = 2 };

class FlowHost {
  public:
    virtual ~FlowHost() = default;
    virtual void setTimerEnabled(Timer timer, bool enabled) = 0;
    virtual void setSignTimerInterval(int ms) = 0;
    virtual void setMainWindowEnabled(bool enabled) = 0;
    virtual void showWindow(GameWindow window) = 0; // shown and brought to the front
    virtual void hideWindow(GameWindow window) = 0;
    virtual void setContinueEnabled(bool enabled) = 0; // 続行 of 対局操作
    // The question 成る / 成らず over the board, until it is answered or withdrawn.
    virtual void askPromotion() = 0;
    virtual void withdrawPromotionQuestion() = 0;
    // The status panel over the board (see DialogueHost).
    virtual void showStatus(const std::string& utf8) = 0;
    virtual void setStatusVisible(bool visible) = 0;
    virtual void setTitle(const std::string& utf8) = 0;
    virtual void playEffect(const std::string& wav) = 0;
    // The byoyomi countdown: heard beside the effects, as the environment window sets it.
    virtual void playCountdown(const std::string& wav) = 0;
    // GLPlane2 facing the camera with the picture, or hidden under the board.
    virtual void showSign(const std::string& picture, double width, double height) = 0;
    virtual void hideSign() = 0;
    virtual void
    loadStartPreset(int humanSide) = 0; // the camera preset chosen in EnvironmentDialog for that side
    virtual void ambienceStep() = 0;    // the ambience, at the start of each clock tick
    virtual GameSettings settings() const = 0;
    // ヒント: markers on the squares a suggested move goes from and to (for a drop, from is the
    // stand piece), without moving anything; hideHint takes them away.
    virtual void showHint(Vec3 /*from*/, Vec3 /*to*/) {}
    virtual void hideHint() {}
    // 環境設定: the squares the held piece may go to are marked while it is held (off by default),
    // and how the engine's piece moves.
    virtual bool legalSquaresMarked() const { return false; }
    virtual AnimationSpeed animationSpeed() const { return AnimationSpeed::Normal; }
    virtual void showLegalSquares(const std::vector<Vec3>& /*centres*/) {}
    virtual void hideLegalSquares() {}
    // The engine at this path has said who it is in its handshake.
    virtual void engineIdentified(const std::string& /*enginePath*/, const EngineIdentity&) {}
    // The engine's output descriptors to watch while the game waits for it, -1 for none; when one
    // is readable the host calls engineOutputArrived (see DialogueHost::watchEngineOutput).
    virtual void watchEngineOutput(int /*outputFd*/, int /*errorFd*/) {}
    // Where every finished game is saved; empty: nowhere.
    virtual std::filesystem::path recordsFolder() const { return {}; }
    // The opening book an engine below 最強 plays its first moves from; none by default.
    virtual OpeningMoves openingMoves() { return {}; }
    // A game on a server has ended, in these words; the server is the window's to hear again.
    virtual void remoteGameEnded(const std::string& /*words*/) {}
};

// A game on a server that keeps its clocks and judges it: the opponent's player there, our side
// and who plays it, the server's set-up, and what the record says of the game.
struct RemoteGame {
    PlayerFactory opponent; // the player on the server
    int ourSide = SENTE;
    bool engine = false;     // our side is an engine; otherwise the human at the board
    EngineSetup engineSetup; // the engine, with its options and 棋力
    GameSetup setup;         // the start, the server's times, the server judging
    std::string senteName, goteName;
    int mainSeconds = -1, byoyomiSeconds = -1, incrementSeconds = 0; // the record's time control
    // The record's file name by the game's start time: names from the server never become paths
    // unchecked.
    std::function<std::string(const std::string& startTime)> recordFile;
};

class GameFlow : private MoveFeedback, private DialogueHost, private CourseObserver {
  public:
    // The clock reads its time from `now`; tests drive a clock of their own.
    GameFlow(Game& game, BoardModel& board, PieceScene& scene, FlowHost& host, GameClock::Source now = {});
    ~GameFlow() override;

    // 開始 of GameSettingsDialog, after it found the engine file and the time fields readable: a game
    // between the players 対局設定 chose. False, and nothing done, while an engine runs.
    bool startGame();
    // A game on a server: the human at the board or an engine against the player there. False, and nothing
    // done, while another game is played.
    bool startRemoteGame(RemoteGame game);
    // The server's descriptor is readable: false when no game on it runs here, and the server's
    // lines are the caller's to read.
    bool remoteOutputArrived();
    // A game on a server runs and is not decided yet.
    bool remoteGameRunning() const;
    // 駒TEST of CommandWindow: a game without engine, the human moving both sides.
    void startPieceTest();
    // Engine end of CommandWindow.
    void endEngine();

    // The 3-D view; pickPoint is where the ray under the mouse meets the board plane y = 0.
    void mouseDown(MouseButton button, std::optional<Vec3> pickPoint);
    void mouseMove(std::optional<Vec3> pickPoint);
    // 成る (true) or 成らず (false) on the promotion panel.
    void promotionAnswer(bool promote);
    void statusPanelClicked();
    // OK of EnvironmentDialog: the clock runs again when it is the human's turn.
    void environmentClosed();
    // 閉じる of GameSettingsDialog.
    void settingsClosed();

    void handshakeTick();
    // The engine's output descriptors the host watches are readable, or a test saw output waiting:
    // the answer, or the hint, is read and acted on at once.
    void engineOutputArrived();
    // The clock's tick: the title shows the times measured now, the countdown sounds, and a side
    // whose time is gone loses. On the engine's turn the engine's output is read as well, so that a
    // host that does not watch the engine still gets its answer, within a tick.
    void clockTick();
    void signTick();
    void animationTick();

    // GameControlWindow.
    void stepBack();
    void stepForward();
    void playOn();
    void resign();
    // 宣言: the human declares an entering-king win by the 27-point rule; a declaration that fails
    // any condition loses the game.
    void declareWin();

    // ヒント: on the human's turn in a game against the engine, the engine is asked for its move
    // with HINT_MS to think; the clock's tick reads the answer and shows it on the board.
    static constexpr int HINT_MS = 1000;
    void Hint();

    // The board shows `position` (every piece not on the board in a hand or the box), and a game
    // that runs goes on from it with the side to move it names.
    void setOut(const Position& position);

    // The program closes: an engine still running is told to quit and ended.
    void shutDown();

    // The game as a record: every move of the record list, with the names, dates, the time each
    // move took and the ending so far. A loaded record whose moves the board still holds is that
    // record as it was read, with its comments and variations.
    Record record() const;
    // 棋譜読込: the record replaces the game on the board, which shows its last move, and 対局操作
    // opens: 戻る/進む step through it and 続行 plays on from the move shown against the chosen
    // engine. An engine game still running is saved as 中断 first and its engine ended. Returns why
    // the record cannot be played, with nothing changed.
    std::string loadRecord(const Record& record);
    // 棋譜解析 judged move `ply` of the line record() makes its main line: its whole comment and
    // the evaluation after it go into the record (so that 棋譜保存 saves them), the evaluation into
    // the graph of 思考. False, and nothing written, when that move is no longer `move` there.
    bool writeAnalysis(size_t ply, const Move& move, const std::string& comment,
                       const std::optional<Evaluation>& evaluation);
    // The 棋譜 window: the record with its cursor on the position shown (the line shown, its
    // variations and comments), and what the player does with it. Each act returns false, with
    // nothing changed, where it may not be done.
    const Record& recordTree() const { return record_; }
    // The board may show another position of the record: as with 戻る, never while an engine of a
    // running game thinks, a piece glides or is held, or a question is asked. On a running game's
    // human turn 対局操作 opens first and the clock stops, as a click beside the board does.
    bool canBrowseRecord() const;
    // The position after the move at `ply` of the line shown; 0 the start.
    bool showRecordMove(size_t ply);
    // The line through the alternative `index` to the move shown (0 the main continuation at that
    // point): the board shows that move, 戻る/進む follow the line, 続行 plays on from it.
    bool showVariation(size_t index);
    // Deletes the move shown with every move after it (never one a running game is played on);
    // the board shows the position before it.
    bool canDeleteShownMove() const;
    bool deleteShownMove();
    // The line shown becomes the main line, which records saved afterwards have first; not while
    // a game runs, whose line is its record's main line.
    bool canPromoteShownLine() const;
    bool promoteShownLine();
    // The comment of the node reached by `moves` from the start (the start for none).
    bool setRecordComment(const std::vector<Move>& moves, const std::string& comment);

    // The file the game was last saved in automatically; empty when none.
    const std::filesystem::path& autosavedFile() const { return autosavedFile_; }

    GamePhase phase() const { return phase_; }
    // An engine that plays the game running is to move.
    bool engineToMove() const { return courseRunning() && !humanPlays(game_.sideToMove()); }
    // The game's clock while a game runs; after it, the times it ended with or those the next
    // game starts with.
    const GameClock& clock() const { return courseRunning() ? course_->clock() : clock_; }
    UsiDialogue& dialogue() { return dialogue_; }
    // What the engine thinks now, and its evaluation after each of its moves.
    const EngineThinking& thinking() const { return thinking_; }
    // The title with the side to move marked.
    std::string currentTitle() const;

  private:
    // MoveFeedback
    void playEffect(const std::string& wav) override { host_.playEffect(wav); }
    void showSign(const std::string& picture, double width, double height) override;
    void disableMainWindow() override { host_.setMainWindowEnabled(false); }
    void startSignTimer(int intervalMs) override;
    void setTitle(const std::string& utf8Title) override { host_.setTitle(utf8Title); }

    // DialogueHost
    void showStatus(const std::string& utf8) override { host_.showStatus(utf8); }
    void setStatusVisible(bool visible) override { host_.setStatusVisible(visible); }
    void setMainWindowEnabled(bool enabled) override { host_.setMainWindowEnabled(enabled); }
    void setTimerEnabled(Timer timer, bool enabled) override;
    void engineIdentified(const EngineIdentity& identity) override;
    void engineThinking(const std::vector<std::string>& lines) override;
    void watchEngineOutput(int outputFd, int errorFd) override { host_.watchEngineOutput(outputFd, errorFd); }

    // CourseObserver
    void moveMade(int side, const MovePlayed& played) override;
    void turnBegan(int side) override;
    void gameEnded(const GameResult& result) override;

    bool courseRunning() const { return course_ && course_->phase() == CoursePhase::Playing; }
    bool humanPlays(int side) const;
    bool gameOn() const;
    void startEngines(const GameSettings& settings);
    void quitEngines();
    bool enginesReady() const;
    bool engineFailed() const;
    void updateHandshakeTimer();
    void engineNamed(int side, const std::string& path, const EngineIdentity& identity);
    void thinkingHeard(int side, const std::vector<std::string>& lines);
    void beginCourse();
    PlayerFactory playerFor(int side);
    void dropCourse();
    void showMove(const MovePlayed& played);
    void showEnding(const GameResult& result);
    void showFoul(const GameResult& result);
    void showRuleEnding(const GameResult& result);
    void pauseClock();
    void resumeClock();
    void stopClockTimer();
    void engineResigned(int loser);
    void newGame(bool pieceTest);
    void pickInTurn(MouseButton button, std::optional<Vec3> pickPoint);
    void pickUp(int object);
    void putDown();
    void putBack();
    void markLegalSquares(int object);
    void executeHumanMove(const Move& move);
    void showClockFields();
    void soundCountdown();
    void openWindowBeside(MouseButton button);
    void timeOut();
    void endGame(int loser, const std::string& reason, RecordEnding ending,
                 std::optional<SoundEvent> sound = std::nullopt);
    void playEffectOf(SoundEvent event);
    void declarationJudged(bool valid, const std::string& validReason, const std::string& invalidReason);
    void engineForfeits(int loser, const std::string& reason);
    void logReceived(const std::string& line);
    void showHintMove(const std::string& sashite);
    void beginRecord();
    void restartRecord();
    void recordMove(const MovePlayed& played);
    int moverTotalSeconds() const;
    void showRecordLine();
    void noteVerdict();
    void finishRecord(RecordEnding ending);
    RecordEnding foulEnding(int loser) const;
    void stopEverything();
    void playOnAnew();
    void showRecordedTimes();
    void beginRemoteCourse();
    void remoteEngineTick();
    void showRemoteEnding(const GameResult& result);
    void showNames();
    bool onPlayedLine() const;
    bool shownLineIsMain() const;
    void stopClockToBrowse();
    void followRecordCursor();
    void keepRecordAsItStands();

    Game& game_;
    BoardModel& board_;
    PieceScene& scene_;
    FlowHost& host_;
    UsiDialogue dialogue_;
    GamePhase phase_ = GamePhase::NoGame;
    GameClock::Source now_;
    GameClock clock_; // the times between games
    // The engine on the human's side in a game between two engines.
    class SecondEngine;
    std::unique_ptr<SecondEngine> second_;
    bool firstHandshaking_ = false; // the first engine's handshake wants its timer
    bool humansPlaying_ = false;    // two people play a game that is not decided yet
    Opponents opponents_ = Opponents::HumanAndEngine;
    std::unique_ptr<GameCourse> course_;
    HumanPlayer* humans_[3] = {}; // the course's players, by side
    EnginePlayer* enginePlayers_[3] = {};
    Countdown countdown_;                     // the human's byoyomi countdown
    std::optional<Move> pendingPromotion_;    // the human's move while 成る / 成らず is asked
    std::optional<MovePlayed> glidingMove_;   // the engine's move while its piece glides
    std::optional<GameResult> endAfterGlide_; // the ending that move brought
    bool checkSignShown_ = false;             // the next turn waits for the check sign
    MoveAnimation glide_;                     // the engine's piece on its way
    HeldPiece held_;                          // the human's lifted piece and where it stood
    EngineThinking thinking_;
    int hintMoveNumber_ = -1; // the moves made in the position the hint was asked for
    RecordDetails recordDetails_;
    // The game's record: every move played or loaded, a move played where the record went on
    // otherwise starting a variation; its cursor is the position on the board.
    Record record_;
    bool recordLoaded_ = false; // the record was loaded, and no game has gone on from it
    // The record was changed by the player after the game: it holds the game's details and is
    // kept as it stands.
    bool recordKept_ = false;
    // The moves from the start to the last move played (or loaded): the line a game is played on,
    // whatever line the player shows.
    std::vector<Move> playedMoves_;
    std::filesystem::path autosavedFile_;
    std::optional<RemoteGame> remote_; // the game played last is on a server
};

} // namespace kesuramo
