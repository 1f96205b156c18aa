#include "play/EnginePlayer.h"

#include "game/Notation.h"
#include "game/Translation.h"

#include <filesystem>
#include <utility>

namespace kesuramo {
namespace {

// An evaluation kept in a record: from sente's side, a mate as its number of moves with the sign
// of the side that mates (a mate of unknown length as one move).
Evaluation recordedEvaluation(const Score& score, Side searching, std::optional<int> depth,
                              std::vector<std::string> bestLine) {
    const Score sente = searching == Side::Sente ? score : score.negated();
    Evaluation evaluation;
    if (sente.kind == Score::Kind::Mate) {
        evaluation.kind = Evaluation::Kind::MATE;
        evaluation.value = sente.value != 0 ? sente.value : (sente.mateSign < 0 ? -1 : 1);
    } else {
        evaluation.value = sente.value;
    }
    evaluation.depth = depth.value_or(-1);
    evaluation.bestLine = std::move(bestLine);
    return evaluation;
}

} // namespace

EnginePlayer::EnginePlayer(EngineSetup setup)
    : setup_(std::move(setup)),
      ownDialogue_(std::make_unique<UsiDialogue>(transcript_.log(), static_cast<DialogueHost&>(*this))),
      dialogue_(*ownDialogue_) {}

EnginePlayer::EnginePlayer(UsiDialogue& running) : dialogue_(running) {}

EnginePlayer::~EnginePlayer() {
    if (ownDialogue_ && dialogue_.running()) dialogue_.quit();
}

std::string EnginePlayer::name() const {
    if (!dialogue_.engineName().empty()) return dialogue_.engineName();
    return std::filesystem::path(setup_.path).filename().string();
}

void EnginePlayer::prepare(PlayerListener& listener) {
    listener_ = &listener;
    if (!ownDialogue_) {
        listener.playerReady(*this);
        return;
    }
    dialogue_.start(setup_);
    if (!dialogue_.channel().engineAlive()) engineGone(); // it could not be started
}

void EnginePlayer::yourTurn(const Turn& turn) {
    searching_ = turn.position.sideToMove();
    score_.reset();
    depth_.reset();
    bestLine_.clear();
    dialogue_.requestMove(positionCommand(turn.startSfen, turn.moves), turn.limits);
}

void EnginePlayer::stop() {
    if (dialogue_.state() == DialogueState::Thinking) dialogue_.stopThinking();
}

void EnginePlayer::lastChance() {
    if (dialogue_.state() != DialogueState::Thinking) return;
    if (const std::optional<Bestmove> answer = dialogue_.lastLookForAnswer()) answered(*answer);
}

void EnginePlayer::gameOver(PlayerOutcome outcome) {
    listener_ = nullptr;
    const DialogueState state = dialogue_.state();
    if (!dialogue_.running()) return;
    stop();
    if (!ownDialogue_) return;
    if (state != DialogueState::Handshaking) {
        static const char* const words[] = {"gameover win", "gameover lose", "gameover draw"};
        dialogue_.send({words[static_cast<int>(outcome)]});
    }
    dialogue_.quit();
}

// Its output while it says hello and while it thinks; nothing else it writes is waited for.
std::vector<int> EnginePlayer::watchedDescriptors() const {
    const DialogueState state = dialogue_.state();
    if (state != DialogueState::Handshaking && state != DialogueState::Thinking) return {};
    std::vector<int> fds;
    for (const int fd : {dialogue_.channel().outputFd(), dialogue_.channel().errorFd()})
        if (fd >= 0) fds.push_back(fd);
    return fds;
}

// An engine that ends while it waits for its turn is found out here too, by a runner that ticks.
void EnginePlayer::outputArrived() {
    if (dialogue_.state() == DialogueState::Handshaking)
        readHandshake();
    else if (dialogue_.state() == DialogueState::Thinking)
        readAnswer();
    else if (dialogue_.state() == DialogueState::Waiting && dialogue_.engineEnded())
        engineGone();
}

void EnginePlayer::readHandshake() {
    dialogue_.readHandshake();
    if (dialogue_.state() == DialogueState::Ready) {
        if (listener_) listener_->playerReady(*this);
    } else if (dialogue_.state() == DialogueState::Failed || streamsClosed()) {
        engineGone();
    }
}

void EnginePlayer::readAnswer() {
    if (const std::optional<Bestmove> answer = dialogue_.pollEngineAnswer())
        answered(*answer);
    else if (dialogue_.engineEnded() || streamsClosed())
        engineGone();
}

void EnginePlayer::answered(const Bestmove& bestmove) {
    if (!listener_) return;
    if (bestmove.move == "resign") {
        listener_->playerAnswered(*this, PlayerAnswer::resigned());
        return;
    }
    if (bestmove.move == "win") {
        listener_->playerAnswered(*this, PlayerAnswer::declared());
        return;
    }
    const MoveReading reading = readUsiMove(bestmove.move);
    if (!reading.move) {
        forfeit(ForfeitReason::UnreadableAnswer,
                fillIn(translate("EnginePlayer", "エンジンの指し手 \"%1\" は指せません（%2）"),
                       {bestmove.move, reading.error}));
        return;
    }
    listener_->playerAnswered(*this, PlayerAnswer::moved(*reading.move, evaluation()));
}

void EnginePlayer::heardThinking(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::optional<InfoLine> info = parseInfoLine(line);
        if (!info || info->multipv.value_or(1) != 1) continue; // the best line only
        if (info->depth) depth_ = info->depth;
        if (info->score) score_ = info->score;
        if (!info->pv.empty()) bestLine_ = info->pv;
    }
}

std::optional<Evaluation> EnginePlayer::evaluation() const {
    if (!score_) return std::nullopt;
    return recordedEvaluation(*score_, searching_, depth_, bestLine_);
}

// The detail is the log's last line: how the engine ended, or why it could not be started.
void EnginePlayer::engineGone() {
    if (dialogue_.running()) dialogue_.quit(); // its end goes into the log
    const TextLines& log = transcript_.receivedLog;
    forfeit(ForfeitReason::EngineEnded, log.empty() ? std::string() : log.back());
}

void EnginePlayer::forfeit(ForfeitReason reason, std::string detail) {
    if (listener_) listener_->playerAnswered(*this, PlayerAnswer::forfeited(reason, std::move(detail)));
}

// Both of its output streams have ended: whatever it still does, it can answer nothing.
bool EnginePlayer::streamsClosed() const {
    return dialogue_.channel().outputFd() < 0 && dialogue_.channel().errorFd() < 0;
}

PlayerFactory engineFactory(EngineSetup setup) {
    return [setup = std::move(setup)] { return std::make_unique<EnginePlayer>(setup); };
}

} // namespace kesuramo
