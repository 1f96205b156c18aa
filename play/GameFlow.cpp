#include "play/GameFlow.h"

#include "board/BoardCells.h"
#include "board/LegalMoves.h"
#include "board/MoveAnimation.h"
#include "board/MoveArrow.h"
#include "game/Declaration.h"
#include "game/GameEnd.h"
#include "game/Notation.h"
#include "game/Promotion.h"
#include "game/Translation.h"
#include "game/UsiMove.h"
#include "play/GameClock.h"
#include "play/GameOperation.h"
#include "play/PlayMove.h"
#include "play/SoundEffects.h"
#include "play/TitleText.h"
#include "records/Record.h"

#include <algorithm>
#include <climits>

namespace kesuramo {
namespace {

TimeControl timeControlOf(const GameSettings& s) {
    return {s.humanMinutes,      s.humanByoyomiSeconds,   s.cpuMinutes,
            s.cpuByoyomiSeconds, s.humanIncrementSeconds, s.cpuIncrementSeconds};
}

// The game has been decided, or none is played.
bool over(GamePhase phase) {
    return phase == GamePhase::GameOver || phase == GamePhase::NoGame;
}

TitleForm formOfTurn(const Game& game) {
    return game.sideToMove() == SENTE ? TitleForm::SENTE_TO_MOVE : TitleForm::GOTE_TO_MOVE;
}

// Records call a player without a name by the program's word for the player.
const std::string HUMAN_NAME = "あなた";

// The name 対局設定 gives the human, on the side chosen there.
std::string playerNameOf(const GameSettings& settings) {
    return settings.playerName.empty() ? HUMAN_NAME : settings.playerName;
}

std::string recordName(const GameSettings& settings, int side) {
    return side == settings.humanSide ? playerNameOf(settings) : HUMAN_NAME;
}

} // namespace

// The second engine's conversation writes into the game's lists as the first's does; what it
// tells its host goes to the flow, for the side it plays.
class GameFlow::SecondEngine : public DialogueHost {
  public:
    SecondEngine(GameFlow& flow, std::string path)
        : flow_(flow), path_(std::move(path)),
          dialogue(UsiLog{flow.game_.records.sentBlock, flow.game_.records.receivedLog,
                          flow.game_.records.lastPoll},
                   *this) {}

    void showStatus(const std::string& utf8) override { flow_.host_.showStatus(utf8); }
    void setStatusVisible(bool visible) override { flow_.host_.setStatusVisible(visible); }
    void setMainWindowEnabled(bool enabled) override { flow_.host_.setMainWindowEnabled(enabled); }
    void setTimerEnabled(Timer timer, bool enabled) override {
        if (timer != Timer::Handshake) return;
        handshaking = enabled;
        flow_.updateHandshakeTimer();
    }
    void engineIdentified(const EngineIdentity& identity) override {
        flow_.engineNamed(flow_.game_.humanSide, path_, identity);
    }
    void engineThinking(const std::vector<std::string>& lines) override {
        flow_.thinkingHeard(flow_.game_.humanSide, lines);
    }
    void watchEngineOutput(int outputFd, int errorFd) override {
        flow_.host_.watchEngineOutput(outputFd, errorFd);
    }

  private:
    GameFlow& flow_;
    std::string path_;

  public:
    UsiDialogue dialogue;
    bool handshaking = false; // its handshake wants the timer
};

GameFlow::GameFlow(Game& game, BoardModel& board, PieceScene& scene, FlowHost& host, GameClock::Source now)
    : game_(game), board_(board), scene_(scene), host_(host),
      dialogue_(UsiLog{game.records.sentBlock, game.records.receivedLog, game.records.lastPoll}, *this),
      now_(now ? std::move(now) : GameClock::Source([] { return std::chrono::steady_clock::now(); })),
      clock_(now_) {}

GameFlow::~GameFlow() = default;

std::string GameFlow::currentTitle() const {
    return titleText(game_, formOfTurn(game_));
}

void GameFlow::newGame(bool pieceTest) {
    dropCourse();
    remote_.reset();
    game_.pieceTest = pieceTest;
    phase_ = pieceTest ? GamePhase::HumanToMove : GamePhase::Locked;
    pendingPromotion_.reset();
    // A new game's record starts empty; a game against the engine fills in its details at 開始.
    recordDetails_ = {};
    showNames();
    autosavedFile_.clear();
    thinking_.clear();
    host_.hideHint();
    host_.hideLegalSquares();
    const GameSettings settings = host_.settings();
    const std::string handicap = handicapSfen(settings.handicap);
    if (handicap.empty() || handicap == HIRATE_SFEN)
        setOutEvenGame(game_, board_, scene_);
    else
        setUpSfen(game_, board_, scene_, handicap); // 上手 (gote) to move
    game_.humanSide = settings.humanSide;
    game_.engineSide = static_cast<uint8_t>(opponent(settings.humanSide));
    restartRecord();
    setClocks(clock_, timeControlOf(settings), game_.humanSide);
    host_.loadStartPreset(game_.humanSide);
}

bool GameFlow::startGame() {
    if (game_.engineRunning || remoteGameRunning()) return false;
    const GameSettings settings = host_.settings();
    opponents_ = settings.opponents;
    newGame(false);
    beginRecord();
    showClockFields();
    host_.setTitle(currentTitle());
    host_.hideWindow(GameWindow::Settings);
    if (opponents_ == Opponents::TwoHumans) {
        humansPlaying_ = true;
        host_.setMainWindowEnabled(true);
        beginCourse();
        return true;
    }
    startEngines(settings);
    host_.setMainWindowEnabled(false);
    return true;
}

// The engine, and in a game between engines the second one, start and say hello; the status
// panel opens the game once both are ready.
void GameFlow::startEngines(const GameSettings& settings) {
    game_.engineRunning = true;
    second_.reset();
    if (opponents_ == Opponents::TwoEngines)
        second_ = std::make_unique<SecondEngine>(*this, settings.secondEngine.path);
    dialogue_.start(engineSetupOf(settings));
    if (second_) second_->dialogue.start(settings.secondEngine);
}

void GameFlow::quitEngines() {
    if (game_.engineRunning && dialogue_.running()) dialogue_.quit();
    if (second_ && second_->dialogue.running()) second_->dialogue.quit();
    game_.engineRunning = false;
}

bool GameFlow::enginesReady() const {
    return dialogue_.state() == DialogueState::Ready &&
           (!second_ || second_->dialogue.state() == DialogueState::Ready);
}

bool GameFlow::engineFailed() const {
    return dialogue_.state() == DialogueState::Failed ||
           (second_ && second_->dialogue.state() == DialogueState::Failed);
}

void GameFlow::setTimerEnabled(Timer timer, bool enabled) {
    if (timer != Timer::Handshake) {
        host_.setTimerEnabled(timer, enabled);
        return;
    }
    firstHandshaking_ = enabled;
    updateHandshakeTimer();
}

// One timer polls both handshakes.
void GameFlow::updateHandshakeTimer() {
    host_.setTimerEnabled(Timer::Handshake, firstHandshaking_ || (second_ && second_->handshaking));
}

// A game is played: an engine runs, or two people play one not decided yet.
bool GameFlow::gameOn() const {
    return game_.engineRunning || humansPlaying_ || remoteGameRunning();
}

void GameFlow::startPieceTest() {
    // Whatever the last game left running must not reach into the test game.
    stopClockTimer();
    for (Timer timer : {Timer::Sign, Timer::Animation}) host_.setTimerEnabled(timer, false);
    glide_.stop();
    host_.hideSign();
    host_.withdrawPromotionQuestion();
    host_.setContinueEnabled(true);
    newGame(true);
    beginCourse();
    host_.hideWindow(GameWindow::Commands);
    host_.setMainWindowEnabled(true);
}

void GameFlow::endEngine() {
    if (!game_.engineRunning) return;
    host_.setTimerEnabled(Timer::Handshake, false);
    stopClockTimer();
    dropCourse();
    quitEngines();
}

void GameFlow::mouseDown(MouseButton button, std::optional<Vec3> pickPoint) {
    switch (phase_) {
    case GamePhase::HumanToMove:
        pickInTurn(button, pickPoint);
        break;
    case GamePhase::PieceHeld:
        if (button == MouseButton::Left) putDown();
        if (button == MouseButton::Right) putBack();
        break;
    case GamePhase::NoGame:
        if (button == MouseButton::Middle) break;
        host_.setMainWindowEnabled(false);
        host_.showWindow(button == MouseButton::Left ? GameWindow::Settings : GameWindow::Environment);
        break;
    case GamePhase::Locked:
    case GamePhase::GameOver:
        break;
    }
}

void GameFlow::pickInTurn(MouseButton button, std::optional<Vec3> pickPoint) {
    const int side = game_.sideToMove();
    const Vec3 p = pickPoint.value_or(Vec3{});
    if (const auto square = boardSquareAt(p.x, p.z)) {
        const int object = board_.objectAt(*square);
        if (object == 0 || board_.object(object).owner != side) return;
        pickUp(object);
        return;
    }
    if (const auto cell = standCellAt(side, p.x, p.z)) {
        const uint8_t kind = standCellKind(side, *cell);
        const int slot = kind ? board_.topSlot(side, static_cast<PieceKind>(kind)) : 0;
        if (slot) pickUp(board_.standSlot(side, static_cast<PieceKind>(kind), slot));
        return;
    }
    openWindowBeside(button);
}

void GameFlow::pickUp(int object) {
    held_ = liftPiece(scene_, object);
    phase_ = GamePhase::PieceHeld;
    markLegalSquares(object);
}

void GameFlow::markLegalSquares(int object) {
    if (!host_.legalSquaresMarked()) return;
    std::vector<Vec3> centres;
    for (const Square& square : legalDestinations(board_, game_.position, object))
        centres.push_back(squareCentre(square));
    host_.showLegalSquares(centres);
}

void GameFlow::openWindowBeside(MouseButton button) {
    if (button == MouseButton::Middle) return;
    host_.setMainWindowEnabled(false);
    pauseClock();
    host_.showWindow(button == MouseButton::Left ? GameWindow::Operation : GameWindow::Environment);
}

void GameFlow::mouseMove(std::optional<Vec3> pickPoint) {
    if (phase_ != GamePhase::PieceHeld || !pickPoint) return;
    Vec3 p = scene_.position(held_.object);
    p.x = pickPoint->x;
    p.z = pickPoint->z;
    scene_.setPosition(held_.object, p);
}

void GameFlow::putDown() {
    const int object = held_.object;
    const Vec3 held = scene_.position(object);
    const int file = nearestEven(held.x / -FILE_PITCH), rank = nearestEven(held.z / RANK_PITCH);
    if (file < 1 || file > 9 || rank < 1 || rank > 9) return;
    const Square to{static_cast<uint8_t>(file), static_cast<uint8_t>(rank)};
    const Side side = game_.position.sideToMove();
    if (const Piece target = game_.position.at(to); target && target.side() == side) return;
    const ObjectPlace& from = board_.object(object).place;
    // The piece's own pattern decides; a foul (王手放置, 二歩, 打ち歩詰め) is made and ends the game.
    if (from.area == ObjectPlace::Area::Board) {
        const Piece piece = game_.position.at(from.square);
        const bool canPromote = !piece.promoted() && kesuramo::canPromote(piece.kind());
        Move move = Move::boardMove(from.square, to, canPromote && mustPromote(piece.kind(), side, rank));
        if (game_.position.physicalLegality(move) != MoveLegality::Legal) return;
        if (canPromote && !move.promote && inPromotionZone(side, from.square.rank, rank)) {
            pendingPromotion_ = move;
            phase_ = GamePhase::Locked;
            host_.askPromotion();
            return;
        }
        executeHumanMove(move);
        return;
    }
    const Move move = Move::drop(objectKind(object), to);
    if (game_.position.physicalLegality(move) != MoveLegality::Legal) return;
    executeHumanMove(move);
}

void GameFlow::putBack() {
    kesuramo::putBack(scene_, held_);
    phase_ = GamePhase::HumanToMove;
    host_.hideLegalSquares();
}

void GameFlow::promotionAnswer(bool promote) {
    // Only while a move waits for the answer: the question locks the game and keeps the piece.
    if (phase_ != GamePhase::Locked || !pendingPromotion_) return;
    Move move = *pendingPromotion_;
    move.promote = promote;
    host_.withdrawPromotionQuestion();
    executeHumanMove(move);
}

// The move goes to the human's player; the course makes it, and it shows as the course reports it.
void GameFlow::executeHumanMove(const Move& move) {
    pendingPromotion_.reset();
    host_.hideHint();
    host_.hideLegalSquares();
    phase_ = GamePhase::Locked;
    HumanPlayer* human = humans_[game_.sideToMove()];
    if (!human || !human->play(move)) putBack();
}

bool GameFlow::humanPlays(int side) const {
    if (remote_) return !remote_->engine && side == remote_->ourSide;
    if (game_.pieceTest || opponents_ == Opponents::TwoHumans) return true;
    return opponents_ == Opponents::HumanAndEngine && side == game_.humanSide;
}

// The game runs on a course from the position on the board: the moves that led there are the
// course's earlier moves, the clocks go on with the times they show. Every foul is made on the
// board and then loses, as the program has always judged them; a time that runs out loses at
// once, after a last look at the engine's answer.
void GameFlow::beginCourse() {
    if (remote_) {
        beginRemoteCourse();
        return;
    }
    GameSetup setup;
    setup.startSfen = game_.startSfen;
    for (const MoveUndo& undo : game_.history) setup.earlierMoves.push_back(undo.positionUndo.move);
    for (const int side : {SENTE, GOTE}) {
        const SideTime& full = clock_.setting(side);
        setup.limits[side].time = {clock_.mainLeft(side), full.byoyomiMs, full.incrementMs};
        setup.limits[side].foulsMade = true;
    }
    setup.maxMoves = host_.settings().maxMoves;
    setup.graceMs = 0;
    dropCourse();
    course_ = std::make_unique<GameCourse>(playerFor(SENTE), playerFor(GOTE), std::move(setup), now_);
    course_->setObserver(this);
    course_->start();
    showRecordLine();
}

PlayerFactory GameFlow::playerFor(int side) {
    if (remote_ && side != remote_->ourSide) return remote_->opponent;
    if (humanPlays(side))
        return [this, side] {
            auto human = std::make_unique<HumanPlayer>(recordName(host_.settings(), side));
            humans_[side] = human.get();
            return human;
        };
    const bool secondEngine = second_ && side == game_.humanSide;
    UsiDialogue& dialogue = secondEngine ? second_->dialogue : dialogue_;
    // A weakened opponent opens from the book, for games that do not all go alike.
    OpeningMoves book =
        !secondEngine && host_.settings().strength != STRENGTH_FULL ? host_.openingMoves() : OpeningMoves();
    return [this, side, &dialogue, book = std::move(book)]() -> std::unique_ptr<Player> {
        auto engine = std::make_unique<EnginePlayer>(dialogue);
        enginePlayers_[side] = engine.get();
        if (book) return std::make_unique<OpeningPlayer>(std::move(engine), book);
        return engine;
    };
}

// The course ends here, where nothing of it is running: never from within its own calls.
void GameFlow::dropCourse() {
    if (course_ && courseRunning()) clock_ = course_->clock();
    course_.reset();
    for (HumanPlayer*& human : humans_) human = nullptr;
    for (EnginePlayer*& engine : enginePlayers_) engine = nullptr;
    glidingMove_.reset();
    endAfterGlide_.reset();
    checkSignShown_ = false;
}

// The human's move shows at once; the engine's piece glides to its square first. The next side
// is asked once the board shows the move, and the check sign has gone.
void GameFlow::moveMade(int side, const MovePlayed& played) {
    stopClockTimer();
    if (humanPlays(side) || host_.animationSpeed() == AnimationSpeed::Off) {
        showMove(played);
        // The engine is asked once the sign of the human's check has gone.
        if (checkSignShown_ && humanPlays(side)) course_->holdNextTurn();
        return;
    }
    glidingMove_ = played;
    course_->holdNextTurn();
    glide_.start(scene_, board_.movingObject(played.move, game_.sideToMove()), played.move.to());
    host_.setTimerEnabled(Timer::Animation, true);
}

// A move is on the board, the record has the time it took, and a mate or a foul decides the game.
void GameFlow::showMove(const MovePlayed& played) {
    if (!humanPlays(game_.sideToMove())) thinking_.keepForMove(game_.movesPlayed() + 1);
    recordMove(played);
    playMove(game_, board_, scene_, *this, played.move);
    showRecordLine();
    noteVerdict();
    if (endsGame(game_.verdict)) phase_ = GamePhase::GameOver;
    checkSignShown_ = game_.verdict == Verdict::Check;
    showClockFields();
    host_.setTitle(titleText(game_)); // with the increment
}

void GameFlow::setOut(const Position& position) {
    if (remoteGameRunning()) return;
    setOutPosition(game_, board_, scene_, position);
    restartRecord();
    if (courseRunning()) beginCourse();
}

// The side to move's clock runs, and its tick with it. In 駒TEST the human takes that side, and
// the clock waits for 環境設定 to close.
void GameFlow::turnBegan(int side) {
    if (game_.pieceTest || opponents_ == Opponents::TwoHumans) {
        game_.humanSide = static_cast<uint8_t>(side);
        game_.engineSide = static_cast<uint8_t>(opponent(side));
    }
    if (game_.pieceTest) {
        pauseClock();
        if (!checkSignShown_) phase_ = GamePhase::HumanToMove;
        return;
    }
    const GameClock& running = course_->clock();
    countdown_.restart(running.mainLeft(side), running.byoyomiLeft(side));
    host_.setTimerEnabled(Timer::Clock, true);
    showClockFields();
    if (humanPlays(side) && !checkSignShown_) phase_ = GamePhase::HumanToMove;
}

void GameFlow::gameEnded(const GameResult& result) {
    clock_ = course_->clock();
    stopClockTimer();
    if (glidingMove_)
        endAfterGlide_ = result; // shown once the piece is on its square
    else
        showEnding(result);
}

void GameFlow::pauseClock() {
    if (remoteGameRunning()) return; // the server's clock runs on whatever window is open here
    if (course_) course_->pauseClock();
    stopClockTimer();
}

// The countdown goes on from the second showing now.
void GameFlow::resumeClock() {
    if (!courseRunning() || !course_->resumeClock()) return;
    const int side = game_.sideToMove();
    countdown_.restart(clock().mainLeft(side), clock().byoyomiLeft(side));
    host_.setTimerEnabled(Timer::Clock, true);
    showClockFields();
}

void GameFlow::stopClockTimer() {
    host_.setTimerEnabled(Timer::Clock, false);
    showClockFields();
}

void GameFlow::showClockFields() {
    showClock(clock(), game_.clock);
}

// With two engines the click waits for both; one that failed ends the attempt for both.
void GameFlow::statusPanelClicked() {
    const bool failed = engineFailed();
    const bool ready = enginesReady();
    if (second_ && !failed && !ready) return;
    dialogue_.statusPanelClicked();
    if (second_) second_->dialogue.statusPanelClicked();
    if (failed) {
        quitEngines();
        phase_ = GamePhase::NoGame;
    }
    if (!ready) return;
    // The side to move begins: the engine from the start, or next in a game played on from a record.
    beginCourse();
}

void GameFlow::environmentClosed() {
    host_.setMainWindowEnabled(true);
    if (phase_ == GamePhase::HumanToMove) resumeClock();
}

void GameFlow::settingsClosed() {
    host_.setMainWindowEnabled(true);
}

void GameFlow::handshakeTick() {
    if (!second_ || dialogue_.state() == DialogueState::Handshaking) dialogue_.handshakeTick();
    if (second_ && second_->dialogue.state() == DialogueState::Handshaking) second_->dialogue.handshakeTick();
    if (engineFailed() && !dialogue_.running()) game_.engineRunning = false;
    remoteEngineTick();
}

// A hint answers between turns; anything else an engine writes is the course's to read.
void GameFlow::engineOutputArrived() {
    if (dialogue_.hintPending() && dialogue_.state() != DialogueState::Thinking) {
        if (const auto hint = dialogue_.pollHint()) showHintMove(*hint);
        return;
    }
    if (courseRunning()) course_->actNow();
}

// The course reads the engine, which answers or has ended, and finds a time that ran out.
void GameFlow::clockTick() {
    host_.ambienceStep();
    if (over(phase_) || !courseRunning()) return; // a tick due as the game ended
    course_->actNow();
    if (over(phase_) || !courseRunning() || glidingMove_) return;
    const bool humanToMove = humanPlays(game_.sideToMove());
    if (humanToMove && dialogue_.hintPending())
        if (const auto hint = dialogue_.pollHint()) showHintMove(*hint);
    showClockFields();
    host_.setTitle(currentTitle());
    if (humanToMove) soundCountdown();
}

void GameFlow::soundCountdown() {
    const int side = game_.sideToMove();
    const std::string sample = countdown_.tick(clock().mainLeft(side), clock().byoyomiLeft(side));
    if (!sample.empty()) host_.playCountdown(sample);
}

void GameFlow::timeOut() {
    host_.showSign("DATA/zikangire.bmp", 2.3, 0.55);
    playEffectOf(SoundEvent::Jikangire);
    host_.setMainWindowEnabled(false);
    phase_ = GamePhase::GameOver;
    finishRecord(RecordEnding::KIREMAKE);
    startSignTimer(3000);
}

void GameFlow::signTick() {
    if (checkSignShown_) {
        checkSignShown_ = false;
        if (courseRunning()) course_->releaseTurn();
        if (phase_ == GamePhase::Locked && courseRunning() && humanPlays(game_.sideToMove()))
            phase_ = GamePhase::HumanToMove;
    }
    if (phase_ == GamePhase::GameOver) {
        host_.setContinueEnabled(false);
        host_.showWindow(GameWindow::Operation);
        setClocks(clock_, timeControlOf(host_.settings()), game_.humanSide);
    }
    if (phase_ == GamePhase::NoGame) {
        host_.setContinueEnabled(true);
        host_.setMainWindowEnabled(true);
    }
    host_.hideSign();
    host_.setTimerEnabled(Timer::Sign, false);
}

void GameFlow::animationTick() {
    const int steps = host_.animationSpeed() == AnimationSpeed::Fast ? 3 : 1;
    MoveAnimation::Tick tick = glide_.tick(scene_);
    for (int step = 1; step < steps && tick == MoveAnimation::Tick::Gliding; ++step)
        tick = glide_.tick(scene_);
    if (tick == MoveAnimation::Tick::Gliding) return;
    host_.setTimerEnabled(Timer::Animation, false);
    if (tick == MoveAnimation::Tick::Idle || !glidingMove_) return;
    const MovePlayed played = *glidingMove_;
    glidingMove_.reset();
    showMove(played);
    if (endAfterGlide_) {
        const GameResult ending = *endAfterGlide_;
        endAfterGlide_.reset();
        showEnding(ending);
    } else {
        course_->releaseTurn(); // a check sign shows while the human's clock runs
    }
}

void GameFlow::stepBack() {
    if (remoteGameRunning()) return;
    host_.hideHint();
    kesuramo::stepBack(game_, board_, scene_);
    record_.goToPly(static_cast<size_t>(game_.movesPlayed()));
    showRecordedTimes();
    host_.setContinueEnabled(true);
    host_.setTitle(currentTitle());
}

void GameFlow::stepForward() {
    if (remoteGameRunning()) return;
    host_.hideHint();
    const bool atEnd = kesuramo::stepForward(game_, board_, scene_);
    record_.goToPly(static_cast<size_t>(game_.movesPlayed()));
    showRecordedTimes();
    if (atEnd) {
        host_.setTitle(titleText(game_, TitleForm::GAME_OVER));
        host_.setContinueEnabled(false);
        return;
    }
    host_.setTitle(currentTitle());
}

void GameFlow::playOn() {
    if (remoteGameRunning()) return;
    thinking_.cutAfter(game_.movesPlayed());
    RecordDetails& details = recordDetails_;
    recordKept_ = false; // the game's details go in again as the game goes on
    details.ending = RecordEnding::NONE;
    details.endTime.clear();
    details.foulMove = 0;
    if (!gameOn() && !game_.pieceTest) {
        playOnAnew();
        return;
    }
    kesuramo::playOn(game_);
    phase_ = GamePhase::Locked;
    checkSignShown_ = false;
    beginCourse();
    host_.setMainWindowEnabled(true);
    showClockFields();
    host_.setTitle(currentTitle());
    host_.hideWindow(GameWindow::Operation);
}

// 投了 in a game the course runs is the human player's answer; after the game is decided it only
// closes it.
void GameFlow::resign() {
    if (!gameOn()) return;
    if (courseRunning()) {
        // On a server 投了 (%TORYO) is a word of our own turn only.
        if (remote_ && game_.sideToMove() != remote_->ourSide) return;
        if (HumanPlayer* human = humans_[game_.humanSide]) human->resign();
        return;
    }
    endGame(resigningSide(game_), {}, RecordEnding::TORYO);
}

void GameFlow::declareWin() {
    if (!gameOn() || over(phase_) || !courseRunning()) return;
    if (HumanPlayer* human = humans_[game_.sideToMove()]) human->declare();
}

// A declaration is made on the declarer's turn: it wins the game (入玉勝ち) or loses it (反則負け).
void GameFlow::declarationJudged(bool valid, const std::string& validReason,
                                 const std::string& invalidReason) {
    const int declarer = game_.sideToMove();
    if (valid)
        endGame(opponent(declarer), validReason, RecordEnding::NYUGYOKU_KACHI, SoundEvent::DeclarationWins);
    else
        endGame(declarer, invalidReason, foulEnding(declarer), SoundEvent::DeclarationFails);
}

namespace {

// How each ending by rule shows: its sign, its sound and the line in the received log.
struct RuleEndingShow {
    const char* sign;
    SoundEvent sound;
    std::string log;
};

RuleEndingShow showOf(const RuleEnding& ending) {
    switch (ending.kind) {
    case GameEnd::PERPETUAL_CHECK:
        return {"DATA/renzokuoute.bmp", SoundEvent::PerpetualCheck,
                ending.loser == SENTE ? translate("GameFlow", "連続王手の千日手：先手の反則負け")
                                      : translate("GameFlow", "連続王手の千日手：後手の反則負け")};
    case GameEnd::MAX_MOVES:
        return {"DATA/jishogi.bmp", SoundEvent::MaxMoves, translate("GameFlow", "持将棋：引き分け")};
    case GameEnd::SENNICHITE:
    case GameEnd::NONE:
        break;
    }
    return {"DATA/sennichite.bmp", SoundEvent::Sennichite, translate("GameFlow", "千日手：引き分け")};
}

// The record's ending, said from the side to move after the last move, which stays in the record.
RecordEnding recordEndingOf(const RuleEnding& ending, int sideToMove) {
    switch (ending.kind) {
    case GameEnd::PERPETUAL_CHECK:
        return ending.loser == sideToMove ? RecordEnding::HANSOKU_MAKE : RecordEnding::HANSOKU_KACHI;
    case GameEnd::MAX_MOVES:
        return RecordEnding::MAX_MOVES;
    case GameEnd::SENNICHITE:
    case GameEnd::NONE:
        break;
    }
    return RecordEnding::SENNICHITE;
}

} // namespace

// How the course's ending shows. A mate and a foul made on the board have shown with their move.
void GameFlow::showEnding(const GameResult& result) {
    if (remote_) {
        showRemoteEnding(result);
        return;
    }
    const int loser = result.winner == 0 ? 0 : opponent(result.winner);
    const bool humanLost = humanPlays(loser);
    switch (result.reason) {
    case GameEndReason::Mate:
        break;
    case GameEndReason::Illegal:
        showFoul(result);
        break;
    case GameEndReason::Resign:
    case GameEndReason::Adjudication:
        if (humanLost)
            endGame(loser, {}, RecordEnding::TORYO);
        else
            engineResigned(loser);
        break;
    case GameEndReason::Declaration:
        if (humanPlays(result.winner))
            declarationJudged(true, translate("GameFlow", "入玉宣言：入玉勝ち"), {});
        else
            declarationJudged(true, translate("GameFlow", "エンジンの入玉宣言を認めました"), {});
        break;
    case GameEndReason::Time:
        timeOut();
        break;
    case GameEndReason::Crash:
        engineForfeits(loser, translate("GameFlow", "対局中にエンジンが終了しました"));
        break;
    case GameEndReason::Sennichite:
    case GameEndReason::PerpetualCheck:
    case GameEndReason::MaxMoves:
        showRuleEnding(result);
        break;
    }
}

void GameFlow::showFoul(const GameResult& result) {
    const int loser = opponent(result.winner);
    switch (result.foul) {
    case Foul::MadeFoul:
        break;
    case Foul::Declaration:
        if (humanPlays(loser))
            declarationJudged(false, {}, translate("GameFlow", "入玉宣言は条件を満たしていません：反則負け"));
        else
            declarationJudged(
                false, {},
                translate("GameFlow", "エンジンの入玉宣言は条件を満たしていません。エンジンの負けです"));
        break;
    case Foul::UnplayableMove:
        engineForfeits(loser, fillIn(translate("GameFlow", "エンジンの指し手 \"%1\" は指せません（%2）"),
                                     {usiText(result.move.value_or(Move{})), legalityText(result.legality)}));
        break;
    case Foul::NoMove:
    case Foul::None:
        engineForfeits(loser, result.detail);
        break;
    }
}

// A repetition or the game's length ends the game after a move the way a mate does: its sign and
// sound, then 対局操作 without 続行. The engine is not asked for a move in the ended position.
void GameFlow::showRuleEnding(const GameResult& result) {
    RuleEnding ending{GameEnd::SENNICHITE, 0};
    if (result.reason == GameEndReason::PerpetualCheck)
        ending = {GameEnd::PERPETUAL_CHECK, opponent(result.winner)};
    if (result.reason == GameEndReason::MaxMoves) ending = {GameEnd::MAX_MOVES, 0};
    const RuleEndingShow show = showOf(ending);
    host_.showSign(show.sign, 2.3, 0.55);
    playEffectOf(show.sound);
    logReceived(show.log);
    finishRecord(recordEndingOf(ending, game_.sideToMove()));
    host_.setMainWindowEnabled(false);
    phase_ = GamePhase::GameOver;
    startSignTimer(3000);
}

// The game is decided: the engine is dismissed and the winner's sign shows for ten seconds, with
// the sound of the ending, by default the human's win or loss.
void GameFlow::endGame(int loser, const std::string& reason, RecordEnding ending,
                       std::optional<SoundEvent> sound) {
    if (!reason.empty()) logReceived(reason);
    // After a mate or a foul the record already says how the game ended; 投了 only closes it.
    if (recordDetails_.ending == RecordEnding::NONE) finishRecord(ending);
    host_.hideHint();
    host_.hideLegalSquares();
    host_.hideWindow(GameWindow::Operation);
    stopClockTimer();
    for (Timer timer : {Timer::Handshake, Timer::Animation}) host_.setTimerEnabled(timer, false);
    quitEngines();
    humansPlaying_ = false;
    phase_ = GamePhase::NoGame;
    host_.showSign(loser == GOTE ? "DATA/kachi_Sente.bmp" : "DATA/kachi_Gote.bmp", 2.3, 0.55);
    playEffectOf(sound.value_or(loser == game_.humanSide ? SoundEvent::HumanLoses : SoundEvent::HumanWins));
    host_.setMainWindowEnabled(false);
    startSignTimer(10000);
}

void GameFlow::engineForfeits(int loser, const std::string& reason) {
    endGame(loser, fillIn(translate("GameFlow", "%1。エンジンの負けです"), {reason}), foulEnding(loser));
}

void GameFlow::playEffectOf(SoundEvent event) {
    const std::string_view sample = effectSampleFor(event);
    if (!sample.empty()) host_.playEffect(std::string(sample));
}

void GameFlow::logReceived(const std::string& line) {
    game_.records.receivedLog.push_back(line);
}

void GameFlow::Hint() {
    const bool humanToMove = phase_ == GamePhase::HumanToMove && game_.sideToMove() == game_.humanSide;
    const bool againstEngine = opponents_ == Opponents::HumanAndEngine && !game_.pieceTest;
    if (!game_.engineRunning || !againstEngine || !humanToMove || dialogue_.hintPending()) return;
    host_.hideHint();
    hintMoveNumber_ = game_.movesPlayed();
    dialogue_.requestHint(positionLine(game_), HINT_MS);
}

// The hint shows only in the position it was asked for, while the game goes on; an answer that is
// no move of the human's side there is logged and not shown.
void GameFlow::showHintMove(const std::string& sashite) {
    if (over(phase_) || game_.movesPlayed() != hintMoveNumber_ || game_.sideToMove() != game_.humanSide)
        return;
    const MoveReading reading = readUsiMove(sashite);
    const auto ends =
        reading.move ? moveArrowEnds(board_, scene_, *reading.move, game_.sideToMove()) : std::nullopt;
    if (!ends) {
        const std::string reason =
            reading.move ? translate("GameFlow", "動かす駒がありません") : reading.error;
        logReceived(
            fillIn(translate("GameFlow", "ヒントの指し手 \"%1\" は示せません（%2）"), {sashite, reason}));
        return;
    }
    host_.showHint(ends->first, ends->second);
}

void GameFlow::engineIdentified(const EngineIdentity& identity) {
    engineNamed(game_.engineSide, remote_ ? remote_->engineSetup.path : host_.settings().enginePath,
                identity);
}

// The record calls the engine by the name it gave.
void GameFlow::engineNamed(int side, const std::string& path, const EngineIdentity& identity) {
    // A game on a server keeps the server's names.
    if (!identity.name.empty() && !remote_)
        (side == SENTE ? recordDetails_.senteName : recordDetails_.goteName) = identity.name;
    showNames();
    host_.engineIdentified(path, identity);
}

void GameFlow::engineResigned(int loser) {
    endGame(loser, translate("GameFlow", "エンジンが投了しました"), RecordEnding::TORYO);
}

void GameFlow::engineThinking(const std::vector<std::string>& lines) {
    thinkingHeard(game_.engineSide, lines);
}

void GameFlow::thinkingHeard(int side, const std::vector<std::string>& lines) {
    thinking_.take(lines, game_);
    if (enginePlayers_[side] && courseRunning()) enginePlayers_[side]->heardThinking(lines);
}

void GameFlow::showSign(const std::string& picture, double width, double height) {
    host_.showSign(picture, width, height);
}

void GameFlow::startSignTimer(int intervalMs) {
    host_.setSignTimerInterval(intervalMs);
    host_.setTimerEnabled(Timer::Sign, true);
}

void GameFlow::shutDown() {
    // A game on a server that the program leaves is broken off; its record stays.
    if (remoteGameRunning() && recordDetails_.ending == RecordEnding::NONE)
        finishRecord(RecordEnding::CHUDAN);
    stopClockTimer();
    dropCourse();
    for (Timer timer : {Timer::Handshake, Timer::Sign, Timer::Animation}) host_.setTimerEnabled(timer, false);
    quitEngines();
    humansPlaying_ = false;
}

} // namespace kesuramo

namespace kesuramo {

// The record as it is kept, with the details of the game played last: its names, dates, time
// control and ending. The line that game was played on is the main line, what the record held
// before stays as variations, and a foul ends the record before the foul move, as no record may
// hold an illegal move.
Record GameFlow::record() const {
    Record played = record_;
    if (recordLoaded_ || recordKept_) return played;
    const RecordDetails& details = recordDetails_;
    played.senteName = details.senteName;
    played.goteName = details.goteName;
    played.startTime = details.startTime;
    played.endTime = details.endTime;
    played.mainSeconds = details.mainSeconds;
    played.byoyomiSeconds = details.byoyomiSeconds;
    played.incrementSeconds = details.incrementSeconds;
    // The game's record ends with its last move, where a record it went on from held more.
    if (played.showMoves(playedMoves_) == playedMoves_.size() && played.ply() < played.lineLength()) {
        played.goForward();
        played.deleteBranch();
    }
    if (details.foulMove > 0) {
        played.goToPly(static_cast<size_t>(details.foulMove));
        played.deleteBranch();
    }
    played.promoteToMainLine();
    if (details.ending != RecordEnding::NONE) played.ending = details.ending;
    played.showMainLine();
    return played;
}

namespace {

Score scoreOf(const Evaluation& evaluation) {
    if (evaluation.kind == Evaluation::Kind::CENTIPAWNS) return {Score::Kind::Centipawns, evaluation.value};
    return {Score::Kind::Mate, evaluation.value, evaluation.value > 0 ? 1 : -1};
}

} // namespace

// The move is found in the tree by the moves of record()'s main line that lead to it, wherever
// the player has stepped meanwhile.
bool GameFlow::writeAnalysis(size_t ply, const Move& move, const std::string& comment,
                             const std::optional<Evaluation>& evaluation) {
    const std::vector<RecordedMove> line = record().mainLine();
    if (ply == 0 || ply > line.size() || !(line[ply - 1].move == move)) return false;
    std::vector<Move> moves;
    for (size_t n = 0; n < ply; ++n) moves.push_back(line[n].move);
    if (!record_.setCommentAt(moves, comment)) return false;
    if (evaluation) {
        record_.setEvaluationAt(moves, evaluation);
        thinking_.keepEvaluation(static_cast<int>(ply), scoreOf(*evaluation));
    }
    return true;
}

// A record begins with the position the board was set out in.
void GameFlow::restartRecord() {
    record_ = Record{};
    record_.startSfen = game_.startSfen;
    recordLoaded_ = false;
    recordKept_ = false;
    playedMoves_.clear();
}

// The move goes into the record after the position it was played in: a new variation where the
// record went on with another move, the same node where it went on with this one.
void GameFlow::recordMove(const MovePlayed& played) {
    record_.goToPly(static_cast<size_t>(game_.movesPlayed()));
    const int seconds = played.ms / 1000;
    if (record_.addMove(played.move, seconds)) record_.setTime(seconds, moverTotalSeconds());
    playedMoves_ = record_.movesToCurrent();
}

// The mover's seconds over its moves on the line up to the node shown, as records state them.
int GameFlow::moverTotalSeconds() const {
    const std::vector<RecordedMove> line = record_.lineShown();
    long long total = 0;
    for (size_t ply = record_.ply(); ply >= 1; ply -= std::min<size_t>(ply, 2))
        total += std::max(line[ply - 1].seconds, 0);
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

// The 棋譜 list shows the record's line shown: up to the move on the board while a game goes on
// from it, the whole line otherwise.
void GameFlow::showRecordLine() {
    const std::vector<RecordedMove> line = record_.lineShown();
    const size_t shown = courseRunning() ? std::min(record_.ply(), line.size()) : line.size();
    TextLines& list = game_.records.moveRecord;
    list = {"START"};
    for (size_t ply = 0; ply < shown; ++ply) list.push_back(usiText(line[ply].move));
}

// A new record for the game that starts now from the position on the board; the times of the
// moves before it stay.
void GameFlow::beginRecord() {
    const GameSettings settings = host_.settings();
    recordDetails_ = {};
    recordLoaded_ = false;
    recordKept_ = false;
    // An engine by its file's name until it says its name in the handshake.
    const auto fileName = [](const std::string& path) {
        return std::filesystem::path(path).filename().string();
    };
    const std::string engine =
        opponents_ == Opponents::TwoHumans ? HUMAN_NAME : fileName(settings.enginePath);
    const std::string human =
        opponents_ == Opponents::TwoEngines ? fileName(settings.secondEngine.path) : playerNameOf(settings);
    const bool humanSente = game_.humanSide == SENTE;
    recordDetails_.senteName = humanSente ? human : engine;
    recordDetails_.goteName = humanSente ? engine : human;
    recordDetails_.startTime = recordTime(std::time(nullptr));
    // One time control for both sides is all a record can hold.
    if (settings.humanMinutes == settings.cpuMinutes) recordDetails_.mainSeconds = settings.humanMinutes * 60;
    if (settings.humanByoyomiSeconds == settings.cpuByoyomiSeconds)
        recordDetails_.byoyomiSeconds = settings.humanByoyomiSeconds;
    if (settings.humanIncrementSeconds == settings.cpuIncrementSeconds)
        recordDetails_.incrementSeconds = settings.humanIncrementSeconds;
    autosavedFile_.clear();
    showNames();
}

// A mate or a foul decides the game with the move that made it.
void GameFlow::noteVerdict() {
    if (game_.verdict == Verdict::Mate) finishRecord(RecordEnding::TSUMI);
    if (game_.verdict > Verdict::Mate) {
        recordDetails_.foulMove = game_.movesPlayed();
        finishRecord(RecordEnding::HANSOKU_MAKE);
    }
}

// A loss by a foul, said from the side to move at the end of the record.
RecordEnding GameFlow::foulEnding(int loser) const {
    return loser == game_.sideToMove() ? RecordEnding::HANSOKU_MAKE : RecordEnding::HANSOKU_KACHI;
}

// The game is decided: the record gets its ending and is saved, a game against an engine into the
// records folder under the name it got at its first save.
void GameFlow::finishRecord(RecordEnding ending) {
    recordDetails_.ending = ending;
    recordDetails_.endTime = recordTime(std::time(nullptr));
    const std::filesystem::path folder = host_.recordsFolder();
    if (game_.pieceTest || folder.empty()) return;
    if (autosavedFile_.empty() && remote_ && remote_->recordFile)
        autosavedFile_ = folder / remote_->recordFile(recordDetails_.startTime);
    if (autosavedFile_.empty()) {
        const std::string& opponent =
            game_.engineSide == SENTE ? recordDetails_.senteName : recordDetails_.goteName;
        autosavedFile_ = folder / autosaveName(recordDetails_.startTime, opponent);
    }
    const std::string problem = saveRecordInto(folder, autosavedFile_.filename().string(), record());
    if (!problem.empty()) logReceived(fillIn(translate("GameFlow", "棋譜を保存できません: %1"), {problem}));
}

void GameFlow::stopEverything() {
    remote_.reset();
    stopClockTimer();
    dropCourse();
    for (Timer timer : {Timer::Handshake, Timer::Sign, Timer::Animation}) host_.setTimerEnabled(timer, false);
    quitEngines();
    humansPlaying_ = false;
    glide_.stop();
    pendingPromotion_.reset();
    host_.hideSign();
    host_.hideHint();
    host_.withdrawPromotionQuestion();
    host_.setStatusVisible(false);
}

std::string GameFlow::loadRecord(const Record& loaded) {
    if (std::string problem = recordProblem(loaded); !problem.empty()) return problem;
    if (remoteGameRunning()) return translate("GameFlow", "ネットワーク対局の間は棋譜を読み込めません");
    const bool gameRunning = gameOn() && !game_.pieceTest && phase_ != GamePhase::NoGame &&
                             recordDetails_.ending == RecordEnding::NONE;
    if (gameRunning) finishRecord(RecordEnding::CHUDAN);
    stopEverything();
    game_.pieceTest = false;
    setOutRecord(game_, board_, scene_, loaded);
    recordDetails_ = detailsOf(loaded);
    record_ = loaded;
    record_.showMainLine();
    record_.goToPly(record_.lineLength());
    recordLoaded_ = true;
    recordKept_ = false;
    playedMoves_ = record_.movesToCurrent();
    showNames();
    showRecordLine();
    autosavedFile_.clear();
    thinking_.clear();
    phase_ = GamePhase::GameOver;
    showRecordedTimes();
    host_.setTitle(titleText(game_));
    host_.setContinueEnabled(!endsGame(game_.verdict));
    host_.setMainWindowEnabled(false);
    host_.showWindow(GameWindow::Operation);
    return {};
}

// A loaded record shows the clocks as they stood at the move shown, by the time control the record
// states, or by 対局設定's when it states none.
void GameFlow::showRecordedTimes() {
    if (!recordLoaded_) return;
    GameClock control;
    const GameSettings settings = host_.settings();
    setClocks(control, timeControlOf(settings), settings.humanSide);
    SideTime sente = control.setting(SENTE), gote = control.setting(GOTE);
    const Record& record = record_;
    if (record.mainSeconds >= 0)
        sente = gote = {record.mainSeconds * 1000, std::max(record.byoyomiSeconds, 0) * 1000,
                        record.incrementSeconds * 1000};
    std::vector<int> seconds;
    for (const RecordedMove& recorded : record.lineShown()) seconds.push_back(recorded.seconds);
    showRecordedClock(sente, gote, firstMover(record), seconds, static_cast<size_t>(game_.movesPlayed()),
                      game_.clock);
}

// 続行 where no game is played: the game goes on from the move shown between the players 対局設定
// chooses, the engines started first.
void GameFlow::playOnAnew() {
    remote_.reset(); // a game on a server goes on here against the engine
    const GameSettings settings = host_.settings();
    opponents_ = settings.opponents;
    game_.humanSide = settings.humanSide;
    game_.engineSide = static_cast<uint8_t>(opponent(settings.humanSide));
    kesuramo::playOn(game_);
    phase_ = GamePhase::Locked; // until the engines are ready
    setClocks(clock_, timeControlOf(settings), game_.humanSide);
    showClockFields();
    beginRecord();
    thinking_.clear();
    if (opponents_ == Opponents::TwoHumans) {
        humansPlaying_ = true;
        host_.setTitle(currentTitle());
        host_.hideWindow(GameWindow::Operation);
        host_.setMainWindowEnabled(true);
        beginCourse();
        return;
    }
    startEngines(settings);
    host_.setMainWindowEnabled(false);
    host_.setTitle(currentTitle());
    host_.hideWindow(GameWindow::Operation);
}

} // namespace kesuramo

namespace kesuramo {

// A game on a server starts from the server's position with the server's times; the human's
// pieces are moved with the mouse as in any game, an engine says hello first.
bool GameFlow::startRemoteGame(RemoteGame game) {
    if (gameOn() && !over(phase_)) return false;
    // An engine kept for 続行 after a decided game makes way.
    dropCourse();
    quitEngines();
    humansPlaying_ = false;
    opponents_ = Opponents::HumanAndEngine;
    newGame(false);
    remote_ = std::move(game);
    const int ourSide = remote_->ourSide;
    setUpSfen(game_, board_, scene_, remote_->setup.startSfen);
    game_.humanSide = static_cast<uint8_t>(ourSide);
    game_.engineSide = static_cast<uint8_t>(remote_->engine ? ourSide : opponent(ourSide));
    restartRecord();
    beginRecord();
    recordDetails_.senteName = remote_->senteName;
    recordDetails_.goteName = remote_->goteName;
    recordDetails_.mainSeconds = remote_->mainSeconds;
    recordDetails_.byoyomiSeconds = remote_->byoyomiSeconds;
    recordDetails_.incrementSeconds = remote_->incrementSeconds;
    for (const int side : {SENTE, GOTE}) clock_.set(side, remote_->setup.limits[side].time);
    host_.loadStartPreset(ourSide);
    showClockFields();
    host_.setTitle(currentTitle());
    host_.hideWindow(GameWindow::Settings);
    if (remote_->engine) {
        game_.engineRunning = true;
        second_.reset();
        dialogue_.start(remote_->engineSetup);
        host_.setMainWindowEnabled(false);
        return true;
    }
    host_.setMainWindowEnabled(true);
    beginCourse();
    return true;
}

bool GameFlow::remoteGameRunning() const {
    return remote_.has_value() && !over(phase_);
}

void GameFlow::beginRemoteCourse() {
    dropCourse();
    course_ = std::make_unique<GameCourse>(playerFor(SENTE), playerFor(GOTE), remote_->setup, now_);
    course_->setObserver(this);
    course_->start();
    showRecordLine();
}

bool GameFlow::remoteOutputArrived() {
    if (!remote_ || !course_) return false;
    const CoursePhase phase = course_->phase();
    if (phase != CoursePhase::Preparing && phase != CoursePhase::Playing) return false;
    course_->actNow();
    return true;
}

// Our engine agrees to the server's game as soon as it is ready; one that cannot start ends the
// game before it began.
void GameFlow::remoteEngineTick() {
    if (!remote_ || !remote_->engine || course_ || over(phase_)) return;
    if (enginesReady()) {
        statusPanelClicked();
        return;
    }
    if (!engineFailed()) return;
    const std::string words = translate("GameFlow", "エンジンを起動できないため、対局を断りました");
    logReceived(words);
    quitEngines();
    phase_ = GamePhase::NoGame;
    host_.setMainWindowEnabled(true);
    host_.remoteGameEnded(words);
}

namespace {

std::string reasonWords(GameEndReason reason) {
    switch (reason) {
    case GameEndReason::Resign:
    case GameEndReason::Adjudication:
        return translate("GameFlow", "投了");
    case GameEndReason::Mate:
        return translate("GameFlow", "詰み");
    case GameEndReason::Time:
        return translate("GameFlow", "時間切れ");
    case GameEndReason::Illegal:
        return translate("GameFlow", "反則");
    case GameEndReason::Crash:
        return translate("GameFlow", "中断");
    case GameEndReason::Sennichite:
        return translate("GameFlow", "千日手");
    case GameEndReason::PerpetualCheck:
        return translate("GameFlow", "連続王手の千日手");
    case GameEndReason::MaxMoves:
        return translate("GameFlow", "持将棋");
    case GameEndReason::Declaration:
        return translate("GameFlow", "入玉宣言");
    }
    return {};
}

// "時間切れ：後手の勝ち", with the server's particulars after it.
std::string remoteEndingWords(const GameResult& result) {
    const std::string outcome = result.winner == SENTE  ? translate("GameFlow", "先手の勝ち")
                                : result.winner == GOTE ? translate("GameFlow", "後手の勝ち")
                                : result.reason == GameEndReason::Crash ? std::string()
                                                                        : translate("GameFlow", "引き分け");
    std::string words = reasonWords(result.reason);
    if (!outcome.empty()) words = fillIn(translate("GameFlow", "%1：%2"), {words, outcome});
    if (!result.detail.empty()) words = fillIn(translate("GameFlow", "%1（%2）"), {words, result.detail});
    return words;
}

// The sign over the board; none after a mate, whose sign came with its move.
const char* remoteEndingSign(const GameResult& result) {
    switch (result.reason) {
    case GameEndReason::Mate:
        return nullptr;
    case GameEndReason::Time:
        return "DATA/zikangire.bmp";
    case GameEndReason::Sennichite:
        return "DATA/sennichite.bmp";
    case GameEndReason::PerpetualCheck:
        return "DATA/renzokuoute.bmp";
    case GameEndReason::MaxMoves:
        return "DATA/jishogi.bmp";
    default:
        break;
    }
    if (result.winner == 0) return "DATA/chudan.bmp";
    return result.winner == SENTE ? "DATA/kachi_Sente.bmp" : "DATA/kachi_Gote.bmp";
}

SoundEvent remoteEndingSound(const GameResult& result, int ourSide) {
    switch (result.reason) {
    case GameEndReason::Sennichite:
        return SoundEvent::Sennichite;
    case GameEndReason::MaxMoves:
        return SoundEvent::MaxMoves;
    case GameEndReason::PerpetualCheck:
        return SoundEvent::PerpetualCheck;
    case GameEndReason::Declaration:
        return result.winner == ourSide ? SoundEvent::DeclarationWins : SoundEvent::HumanLoses;
    default:
        break;
    }
    return result.winner == ourSide ? SoundEvent::HumanWins : SoundEvent::HumanLoses;
}

} // namespace

// The server's ending (or ours, which the server has heard): its sign, sound and words, and the
// record with its ending saved; 対局操作 then steps through the game, without 続行.
void GameFlow::showRemoteEnding(const GameResult& result) {
    const std::string words = remoteEndingWords(result);
    logReceived(words);
    if (recordDetails_.ending == RecordEnding::NONE)
        finishRecord(course_ ? course_->outcome().record.ending : RecordEnding::CHUDAN);
    if (phase_ == GamePhase::PieceHeld) kesuramo::putBack(scene_, held_);
    pendingPromotion_.reset();
    host_.withdrawPromotionQuestion();
    host_.hideHint();
    host_.hideLegalSquares();
    stopClockTimer();
    for (Timer timer : {Timer::Handshake, Timer::Animation}) host_.setTimerEnabled(timer, false);
    quitEngines();
    phase_ = GamePhase::GameOver;
    if (const char* sign = remoteEndingSign(result)) host_.showSign(sign, 2.3, 0.55);
    playEffectOf(remoteEndingSound(result, remote_->ourSide));
    host_.setMainWindowEnabled(false);
    startSignTimer(3000);
    host_.remoteGameEnded(words);
}

} // namespace kesuramo
