#include "play/GameCourse.h"

#include "game/Declaration.h"
#include "game/GameState.h"
#include "game/Notation.h"
#include "game/Sfen.h"
#include "game/Translation.h"
#include "play/GameRecord.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>

namespace kesuramo {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

GameEndReason reasonOf(ForfeitReason reason) {
    switch (reason) {
    case ForfeitReason::IllegalMove:
    case ForfeitReason::UnreadableAnswer:
        break;
    case ForfeitReason::EngineEnded:
        return GameEndReason::Crash;
    case ForfeitReason::NoAnswer:
        return GameEndReason::Time;
    }
    return GameEndReason::Illegal;
}

// The record's ending, said from the side to move after the last move the record holds: a move
// that could not be played is not in it, so its mover is still to move.
RecordEnding recordEndingOf(GameEndReason reason, int loser, int sideToMove) {
    const RecordEnding foul = loser == sideToMove ? RecordEnding::HANSOKU_MAKE : RecordEnding::HANSOKU_KACHI;
    switch (reason) {
    case GameEndReason::Mate:
        return RecordEnding::TSUMI;
    case GameEndReason::Resign:
    case GameEndReason::Adjudication: // judged only with the loser to move
        return RecordEnding::TORYO;
    case GameEndReason::Sennichite:
        return RecordEnding::SENNICHITE;
    case GameEndReason::MaxMoves:
        return RecordEnding::MAX_MOVES;
    case GameEndReason::Declaration:
        return RecordEnding::NYUGYOKU_KACHI;
    case GameEndReason::Time:
        if (loser == 0) return RecordEnding::CHUDAN; // neither side got ready
        return loser == sideToMove ? RecordEnding::KIREMAKE : foul;
    case GameEndReason::Illegal:
    case GameEndReason::Crash:
    case GameEndReason::PerpetualCheck:
        break;
    }
    return loser == 0 ? RecordEnding::CHUDAN : foul;
}

// The evaluation (from sente's side) is `centipawns` or more in the favour of the side `sign` gives
// (1 sente, -1 gote), or a mate by that side.
bool favours(const Evaluation& evaluation, int sign, int centipawns) {
    if (evaluation.kind == Evaluation::Kind::MATE) return evaluation.value * sign > 0;
    return evaluation.value * sign >= centipawns;
}

GameResult resultOf(int winner, GameEndReason reason, std::string detail, Foul foul = Foul::None) {
    GameResult result;
    result.winner = winner;
    result.reason = reason;
    result.detail = std::move(detail);
    result.foul = foul;
    return result;
}

// A foul of a move: the move and what is wrong with it.
GameResult foulOf(int winner, Foul foul, const Move& move, MoveLegality legality, std::string detail) {
    GameResult result = resultOf(winner, GameEndReason::Illegal, std::move(detail), foul);
    result.move = move;
    result.legality = legality;
    return result;
}

PlayerOutcome outcomeFor(int side, int winner) {
    if (winner == 0) return PlayerOutcome::Drawn;
    return winner == side ? PlayerOutcome::Won : PlayerOutcome::Lost;
}

} // namespace

GameCourse::GameCourse(PlayerFactory sente, PlayerFactory gote, GameSetup setup, GameClock::Source now)
    : factories_{{}, std::move(sente), std::move(gote)}, setup_(std::move(setup)),
      now_(now ? std::move(now) : GameClock::Source([] { return std::chrono::steady_clock::now(); })),
      clock_(now_) {}

GameCourse::~GameCourse() = default;

void GameCourse::start() {
    if (phase_ != CoursePhase::NotStarted) return;
    phase_ = CoursePhase::Preparing;
    readyBy_ = now_() + milliseconds(setup_.readyMs);
    const SfenReading start = readPlayableSfen(setup_.startSfen);
    if (!start.position) {
        end(0, 0, GameEndReason::Illegal, sfenProblemText(start.problem));
        return;
    }
    position_ = *start.position;
    position_.setPly(1);
    outcome_.record.startSfen = writeSfen(position_);
    if (!playEarlierMoves()) return;
    for (const int side : {SENTE, GOTE}) {
        clock_.set(side, setup_.limits[side].time);
        players_[side] = factories_[side]();
    }
    for (const int side : {SENTE, GOTE})
        if (phase_ == CoursePhase::Preparing) players_[side]->prepare(*this);
}

// The moves before the course's start go into its position, its history and its record, untimed.
bool GameCourse::playEarlierMoves() {
    for (const Move& move : setup_.earlierMoves) {
        if (const MoveLegality legality = position_.legality(move); legality != MoveLegality::Legal) {
            end(0, 0, GameEndReason::Illegal,
                fillIn(translate("GameCourse", "指し手 %1 は指せません（%2）"),
                       {usiText(move), legalityText(legality)}));
            return false;
        }
        const Position before = position_;
        played_.push_back({before, position_.verdictAfter(position_.make(move))});
        moves_.push_back(move);
        outcome_.record.addMove(move, 0);
    }
    return true;
}

bool GameCourse::pollOnce(int timeoutMs) {
    if (phase_ == CoursePhase::NotStarted) start();
    if (phase_ == CoursePhase::Over) return false;
    std::vector<pollfd> fds;
    std::vector<int> owners;
    for (const int side : {SENTE, GOTE}) {
        for (const int fd : players_[side]->watchedDescriptors()) {
            fds.push_back({fd, POLLIN, 0});
            owners.push_back(side);
        }
    }
    // One millisecond past the deadline, so that the time has run out when the wait ends.
    const long long untilDeadline = duration_cast<milliseconds>(nextDeadline() - now_()).count() + 1;
    const int wait =
        static_cast<int>(std::clamp<long long>(std::min<long long>(timeoutMs, untilDeadline), 0, INT_MAX));
    if (::poll(fds.data(), fds.size(), wait) > 0) {
        bool readable[3] = {};
        for (size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents != 0) readable[owners[i]] = true;
        for (const int side : {SENTE, GOTE})
            if (readable[side] && phase_ != CoursePhase::Over) players_[side]->outputArrived();
    }
    checkTime();
    return phase_ != CoursePhase::Over;
}

void GameCourse::actNow() {
    if (phase_ == CoursePhase::NotStarted) start();
    for (const int side : {SENTE, GOTE})
        if (phase_ != CoursePhase::Over) players_[side]->outputArrived();
    checkTime();
}

void GameCourse::releaseTurn() {
    if (!turnHeld_) return;
    turnHeld_ = false;
    if (phase_ == CoursePhase::Playing && !asked_) askMover();
}

void GameCourse::pauseClock() {
    if (phase_ != CoursePhase::Playing || !asked_ || clockPaused_) return;
    clockPaused_ = true;
    clock_.stop();
}

// The mover has what its clock showed when it stopped, the grace on top.
bool GameCourse::resumeClock() {
    if (!clockPaused_) return false;
    clockPaused_ = false;
    if (phase_ != CoursePhase::Playing || !asked_) return false;
    const int mover = tebanOf(position_.sideToMove());
    clock_.start(mover);
    answerBy_ = now_() + milliseconds(clock_.mainLeft(mover) + clock_.byoyomiLeft(mover) + setup_.graceMs);
    return true;
}

const GameOutcome& GameCourse::playToEnd() {
    start();
    while (pollOnce(1000)) {
    }
    return outcome_;
}

int GameCourse::sideOfPlayer(const Player& player) const {
    for (const int side : {SENTE, GOTE})
        if (players_[side].get() == &player) return side;
    return 0;
}

void GameCourse::playerReady(Player& player) {
    const int side = sideOfPlayer(player);
    if (phase_ != CoursePhase::Preparing || side == 0) return;
    ready_[side] = true;
    if (ready_[SENTE] && ready_[GOTE]) begin();
}

void GameCourse::begin() {
    phase_ = CoursePhase::Playing;
    Record& record = outcome_.record;
    record.senteName = players_[SENTE]->name();
    record.goteName = players_[GOTE]->name();
    record.startTime = recordTime(std::time(nullptr));
    recordTimeControl();
    askMover();
}

// One time control for both sides is all a record can hold; a fixed search has none to state.
void GameCourse::recordTimeControl() {
    const MoveLimits& sente = setup_.limits[SENTE];
    const MoveLimits& gote = setup_.limits[GOTE];
    if (sente.depth || sente.nodes || gote.depth || gote.nodes) return;
    Record& record = outcome_.record;
    if (sente.time.mainMs == gote.time.mainMs) record.mainSeconds = sente.time.mainMs / 1000;
    if (sente.time.byoyomiMs == gote.time.byoyomiMs) record.byoyomiSeconds = sente.time.byoyomiMs / 1000;
    if (sente.time.incrementMs == gote.time.incrementMs)
        record.incrementSeconds = sente.time.incrementMs / 1000;
}

void GameCourse::askMover() {
    const int mover = tebanOf(position_.sideToMove());
    clockPaused_ = false;
    // The times the mover is told are those its clock starts from.
    Turn turn{outcome_.record.startSfen, moves_, position_, {}};
    for (const int side : {SENTE, GOTE}) {
        turn.limits.times.mainMs[side] = clock_.mainLeft(side);
        turn.limits.times.incrementMs[side] = clock_.setting(side).incrementMs;
    }
    turn.limits.times.byoyomiMs = clock_.byoyomiLeft(mover);
    turn.limits.depth = setup_.limits[mover].depth;
    turn.limits.nodes = setup_.limits[mover].nodes;
    clock_.start(mover);
    askedAt_ = now_();
    asked_ = true;
    answerBy_ = askedAt_ + milliseconds(clock_.mainLeft(mover) + clock_.byoyomiLeft(mover) + setup_.graceMs);
    players_[mover]->yourTurn(turn);
    if (observer_ && phase_ == CoursePhase::Playing && asked_) observer_->turnBegan(mover);
}

void GameCourse::playerAnswered(Player& player, const PlayerAnswer& answer) {
    const int side = sideOfPlayer(player);
    if (phase_ == CoursePhase::Over || side == 0) return;
    if (answer.kind == PlayerAnswer::Kind::Forfeit) {
        GameResult result = resultOf(opponent(side), reasonOf(answer.reason), answer.detail);
        if (answer.reason == ForfeitReason::UnreadableAnswer) result.foul = Foul::NoMove;
        finish(std::move(result), side);
        return;
    }
    // A side may resign on the other's turn as well.
    if (answer.kind == PlayerAnswer::Kind::Resign && phase_ == CoursePhase::Playing &&
        tebanOf(position_.sideToMove()) != side) {
        end(opponent(side), side, GameEndReason::Resign, {});
        return;
    }
    // Anything else answers a turn: only the side to move has one.
    if (phase_ != CoursePhase::Playing || tebanOf(position_.sideToMove()) != side) return;
    moveAnswered(side, answer);
}

void GameCourse::moveAnswered(int side, const PlayerAnswer& answer) {
    if (!asked_) return; // the turn is held: no question, no answer
    const bool late = now_() > answerBy_ && !clockPaused_ && !setup_.serverJudges && !lastChance_;
    int ms = static_cast<int>(clock_.moveDone(side).count());
    if (answer.charged) {
        ms = answer.charged->ms;
        clock_.setMainLeft(side, answer.charged->mainLeftMs);
    }
    if (late) {
        end(opponent(side), side, GameEndReason::Time, {});
        return;
    }
    switch (answer.kind) {
    case PlayerAnswer::Kind::Resign:
        end(opponent(side), side, GameEndReason::Resign, {});
        break;
    case PlayerAnswer::Kind::Declare:
        declaration(side);
        break;
    case PlayerAnswer::Kind::Move:
        play(side, answer, ms);
        break;
    case PlayerAnswer::Kind::Forfeit:
        break;
    }
}

// 入玉宣言 on the declarer's turn, within its time: it wins the game, or loses it as a foul.
void GameCourse::declaration(int side) {
    const DeclarationProblem problem = declarationProblem(position_, kesuramo::sideOf(side), true);
    if (problem == DeclarationProblem::NONE) {
        end(side, opponent(side), GameEndReason::Declaration, {});
        return;
    }
    finish(resultOf(opponent(side), GameEndReason::Illegal,
                    fillIn(translate("GameCourse", "入玉宣言は条件を満たしていません（%1）"),
                           {declarationProblemText(problem)}),
                    Foul::Declaration),
           side);
}

// A move that cannot be played loses without being made: no record holds it. A foul (王手放置,
// 二歩, 打ち歩詰め) loses the same way, unless the mover's fouls are made: then it is the record's
// last move and loses after it.
void GameCourse::play(int side, const PlayerAnswer& answer, int ms) {
    const Move& move = answer.move;
    const MoveLegality legality = position_.legality(move);
    const bool foulMade = isFoul(legality) && setup_.limits[side].foulsMade;
    if (legality != MoveLegality::Legal && !foulMade) {
        finish(foulOf(opponent(side), Foul::UnplayableMove, move, legality,
                      fillIn(translate("GameCourse", "指し手 %1 は指せません（%2）"),
                             {usiText(move), legalityText(legality)})),
               side);
        return;
    }
    asked_ = false;
    const Position before = position_;
    const Verdict verdict = position_.verdictAfter(position_.make(move));
    played_.push_back({before, verdict});
    moves_.push_back(move);
    const int seconds = ms / 1000;
    usedSeconds_[side] += seconds;
    Record& record = outcome_.record;
    record.addMove(move, seconds);
    record.setTime(seconds, static_cast<int>(std::min<long long>(usedSeconds_[side], INT_MAX)));
    record.setEvaluation(answer.evaluation);
    outcome_.moves.push_back({move, ms, answer.evaluation});
    if (observer_) observer_->moveMade(side, outcome_.moves.back());
    if (foulMade) {
        finish(foulOf(opponent(side), Foul::MadeFoul, move, legality, legalityText(legality)), side);
        return;
    }
    players_[opponent(side)]->opponentMoved(move, ms, answer.evaluation);
    if (phase_ == CoursePhase::Over) return; // the opponent forfeited as it heard of the move
    if (verdict == Verdict::Mate) {
        end(side, opponent(side), GameEndReason::Mate, {});
        return;
    }
    if (endedByRule() || adjudicated() || turnHeld_) return;
    askMover();
}

// The server's charge for a move this course timed itself: the record and the clock follow it.
void GameCourse::timeCharged(Player& player, int side, const ChargedTime& charged) {
    if (sideOfPlayer(player) == 0 || moves_.empty() || tebanOf(position_.sideToMove()) == side) return;
    clock_.setMainLeft(side, charged.mainLeftMs);
    const int seconds = charged.ms / 1000;
    usedSeconds_[side] += seconds - outcome_.moves.back().ms / 1000;
    outcome_.moves.back().ms = charged.ms;
    outcome_.record.setTime(seconds, static_cast<int>(std::min<long long>(usedSeconds_[side], INT_MAX)));
}

void GameCourse::endReported(Player& player, const ReportedEnding& ending) {
    if (phase_ == CoursePhase::Over || sideOfPlayer(player) == 0) return;
    const int loser = ending.winner == 0 ? 0 : opponent(ending.winner);
    end(ending.winner, loser, ending.reason, ending.detail);
}

bool GameCourse::endedByRule() {
    if (setup_.serverJudges) return false;
    const RuleEnding ending = endingAfterMove(played_, position_, setup_.maxMoves);
    switch (ending.kind) {
    case GameEnd::NONE:
        return false;
    case GameEnd::SENNICHITE:
        end(0, 0, GameEndReason::Sennichite, {});
        break;
    case GameEnd::PERPETUAL_CHECK:
        end(opponent(ending.loser), ending.loser, GameEndReason::PerpetualCheck, {});
        break;
    case GameEnd::MAX_MOVES:
        end(0, 0, GameEndReason::MaxMoves, {});
        break;
    }
    return true;
}

// Judged with the side held lost to move, so that the record's 投了 is that side's: the last moves
// of both sides, the winner's last, all carry an evaluation in the winner's favour.
bool GameCourse::adjudicated() {
    const ResignAdjudication& rule = setup_.resignAdjudication;
    const std::vector<MovePlayed>& moves = outcome_.moves;
    const size_t judged = 2 * static_cast<size_t>(std::max(rule.moves, 0));
    if (judged == 0 || moves.size() < judged) return false;
    const int loser = tebanOf(position_.sideToMove());
    const int sign = loser == SENTE ? -1 : 1;
    for (size_t i = moves.size() - judged; i < moves.size(); ++i)
        if (!moves[i].evaluation || !favours(*moves[i].evaluation, sign, rule.centipawns)) return false;
    end(opponent(loser), loser, GameEndReason::Adjudication, {});
    return true;
}

void GameCourse::checkTime() {
    if (phase_ == CoursePhase::Preparing && now_() > readyBy_)
        readinessTimedOut();
    else if (phase_ == CoursePhase::Playing && asked_ && !clockPaused_ && !setup_.serverJudges &&
             now_() >= answerBy_)
        timeRanOut();
}

// What the mover already said still counts; then its time is up.
void GameCourse::timeRanOut() {
    const int mover = tebanOf(position_.sideToMove());
    lastChance_ = true;
    players_[mover]->lastChance();
    lastChance_ = false;
    if (phase_ != CoursePhase::Playing || !asked_ || tebanOf(position_.sideToMove()) != mover) return;
    players_[mover]->stop();
    end(opponent(mover), mover, GameEndReason::Time, {});
}

// A side that is not ready in time loses; when neither is, nobody wins.
void GameCourse::readinessTimedOut() {
    const std::string detail = translate("GameCourse", "対局の準備が時間内に終わりませんでした");
    if (!ready_[SENTE] && !ready_[GOTE])
        end(0, 0, GameEndReason::Time, detail);
    else
        end(ready_[SENTE] ? SENTE : GOTE, ready_[SENTE] ? GOTE : SENTE, GameEndReason::Time, detail);
}

GameClock::TimePoint GameCourse::nextDeadline() const {
    if (phase_ == CoursePhase::Preparing) return readyBy_;
    const bool timed = asked_ && !clockPaused_ && !setup_.serverJudges;
    return timed ? answerBy_ : GameClock::TimePoint::max();
}

void GameCourse::end(int winner, int loser, GameEndReason reason, std::string detail) {
    finish(resultOf(winner, reason, std::move(detail)), loser);
}

void GameCourse::finish(GameResult result, int loser) {
    phase_ = CoursePhase::Over;
    clock_.stop();
    if (asked_)
        outcome_.unrecordedMs = static_cast<int>(duration_cast<milliseconds>(now_() - askedAt_).count());
    asked_ = false;
    outcome_.result = std::move(result);
    const int winner = outcome_.result.winner;
    Record& record = outcome_.record;
    record.ending = recordEndingOf(outcome_.result.reason, loser, tebanOf(position_.sideToMove()));
    record.endTime = recordTime(std::time(nullptr));
    for (const int side : {SENTE, GOTE}) {
        if (!players_[side]) continue;
        // An engine that never said its name is known by its file's.
        (side == SENTE ? record.senteName : record.goteName) = players_[side]->name();
        players_[side]->gameOver(outcomeFor(side, winner));
    }
    if (observer_) observer_->gameEnded(outcome_.result);
}

} // namespace kesuramo
