#include "engine/UsiDialogue.h"

#include "engine/EngineProfiles.h"
#include "game/Notation.h"
#include "game/Translation.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace kesuramo {
namespace {

constexpr const char* CAPTION_STARTING = QT_TRANSLATE_NOOP("UsiDialogue", "初期化中 1秒");
constexpr const char* CAPTION_READY = QT_TRANSLATE_NOOP("UsiDialogue", "対局開始");
constexpr const char* CAPTION_FAILED = QT_TRANSLATE_NOOP("UsiDialogue", "停止 対局不可");

std::string pollingCaption(int junbiCount) {
    return fillIn(translate("UsiDialogue", "初期化中 %1秒"), {std::to_string(5 * junbiCount)});
}

} // namespace

std::string statusCaption(DialogueState state, int handshakePolls) {
    switch (state) {
    case DialogueState::Handshaking:
        return handshakePolls == 0 ? translate("UsiDialogue", CAPTION_STARTING)
                                   : pollingCaption(handshakePolls);
    case DialogueState::Ready:
        return translate("UsiDialogue", CAPTION_READY);
    case DialogueState::Failed:
        return translate("UsiDialogue", CAPTION_FAILED);
    case DialogueState::Stopped:
    case DialogueState::Waiting:
    case DialogueState::Thinking:
        break;
    }
    return {};
}

namespace {

std::string startFailureNotice(const std::string& path, int error) {
    return fillIn(translate("UsiDialogue", "エンジンを起動できません: %1（%2）"),
                  {path, startFailureReason(error)});
}

std::string childEndNotice(const ChildEnd& end) {
    static const char* const patterns[2][2] = {
        {QT_TRANSLATE_NOOP("UsiDialogue", "エンジンが終了しました（終了コード %1）"),
         QT_TRANSLATE_NOOP("UsiDialogue", "エンジンが異常終了しました（シグナル %1）")},
        {QT_TRANSLATE_NOOP("UsiDialogue", "エンジンが終了しないため強制終了しました（終了コード %1）"),
         QT_TRANSLATE_NOOP("UsiDialogue", "エンジンが終了しないため強制終了しました（シグナル %1）")}};
    const char* const pattern = patterns[end.forced][end.signalled];
    return fillIn(translate("UsiDialogue", pattern), {std::to_string(end.number)});
}

std::string cutLinesNotice(std::size_t count) {
    return fillIn(
        translate("UsiDialogue", "（受信した %1 行が %2 バイトを超えたため、超えた分を読み捨てました）"),
        {std::to_string(count), std::to_string(LineAssembler::MAX_LINE)});
}

const std::string ID_NAME = "id name ";
const char* const NOTE_SWAPPED =
    QT_TRANSLATE_NOOP("UsiDialogue", "（このエンジンは btime と wtime を逆に読むため、入れ替えて送ります）");

void append(TextLines& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

} // namespace

std::string goLine(const GoTimes& times, bool timeFieldsSwapped) {
    const int bSide = timeFieldsSwapped ? GOTE : SENTE, wSide = opponent(bSide);
    std::string line =
        "go btime " + std::to_string(times.mainMs[bSide]) + " wtime " + std::to_string(times.mainMs[wSide]);
    const bool increments = times.incrementMs[SENTE] > 0 || times.incrementMs[GOTE] > 0;
    if (times.byoyomiMs > 0 || !increments) return line + " byoyomi " + std::to_string(times.byoyomiMs);
    return line + " binc " + std::to_string(times.incrementMs[bSide]) + " winc " +
           std::to_string(times.incrementMs[wSide]);
}

std::string goLine(const GoLimits& limits, bool timeFieldsSwapped) {
    if (limits.depth <= 0 && limits.nodes <= 0) return goLine(limits.times, timeFieldsSwapped);
    std::string line = "go";
    if (limits.depth > 0) line += " depth " + std::to_string(limits.depth);
    if (limits.nodes > 0) line += " nodes " + std::to_string(limits.nodes);
    return line;
}

std::string positionCommand(const std::string& startSfen, std::span<const Move> moves) {
    std::string line = "position sfen " + startSfen;
    if (!moves.empty()) line += " moves";
    for (const Move& move : moves) line += " " + usiText(move);
    return line;
}

// Fairy-Stockfish 11 (Debian 12's) takes "btime" as gote's time, measured with the engine alone.
bool readsTimeFieldsSwapped(std::string_view idName) {
    return idName.starts_with("Fairy-Stockfish 11.");
}

UsiDialogue::UsiDialogue(UsiLog log, DialogueHost& host) : log_(log), host_(host) {}

void UsiDialogue::start(const EngineSetup& setup) {
    setup_ = setup;
    log_.receivedLog.clear();
    handshakePolls_ = 1;
    enter(DialogueState::Handshaking);
    host_.setStatusVisible(true);
    outputLines_.clear();
    errorLines_.clear();
    notices_.clear();
    engineName_.clear();
    timeFieldsSwapped_ = false;
    identity_ = {};
    hintPending_ = skipBestmove_ = false;
    if (!channel_.start(setup_.path))
        log_.receivedLog.push_back(startFailureNotice(setup_.path, channel_.startError()));
    send({"usi"});
    offersCsaRule27_ = false;
    host_.setTimerEnabled(Timer::Handshake, true);
    updateWatch();
}

void UsiDialogue::handshakeTick() {
    if (state_ != DialogueState::Handshaking) return;
    const int poll = handshakePolls_++;
    showCaption();
    if (poll <= HANDSHAKE_POLLS) {
        scanHandshake(pollIntoRecords(true));
        // An engine that has gone, or never started, cannot become ready: no need to wait out the polls.
        if (state_ == DialogueState::Handshaking && !channel_.engineAlive()) giveUpHandshake();
    } else {
        giveUpHandshake();
    }
}

void UsiDialogue::readHandshake() {
    if (state_ != DialogueState::Handshaking) return;
    scanHandshake(pollIntoRecords(false));
    if (state_ == DialogueState::Handshaking && !channel_.engineAlive()) giveUpHandshake();
}

void UsiDialogue::scanHandshake(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // The program judges entering-king declarations by the 27-point rule; an engine that can
        // be told so declares by the same rule.
        if (line.starts_with("option name EnteringKingRule ") &&
            line.find(" var CSARule27") != std::string::npos)
            offersCsaRule27_ = true;
        if (line.starts_with(ID_NAME)) engineName_ = line.substr(ID_NAME.size());
        if (line.starts_with("usiok")) {
            sendOptions();
            return;
        }
        identity_.take(line);
        if (line.starts_with("readyok")) {
            handshakeReady();
            return;
        }
    }
}

// The two options every engine gets, then the player's choices that the engine's declarations admit.
void UsiDialogue::sendOptions() {
    const HandshakeOptions chosen = handshakeOptions(identity_.options, setup_.options, setup_.strength);
    TextLines block = {"setoption name USI_Ponder value false", "setoption name USI_Hash value 32"};
    if (offersCsaRule27_) block.push_back("setoption name EnteringKingRule value CSARule27");
    append(block, chosen.lines);
    block.push_back("isready");
    send(block);
    append(log_.receivedLog, identity_.problems);
    append(log_.receivedLog, chosen.notes);
    host_.engineIdentified(identity_);
}

void UsiDialogue::handshakeReady() {
    chooseTimeFieldOrder();
    send({"usinewgame"});
    host_.setTimerEnabled(Timer::Handshake, false);
    enter(DialogueState::Ready);
    host_.setMainWindowEnabled(true);
}

void UsiDialogue::chooseTimeFieldOrder() {
    switch (setup_.timeFieldOrder) {
    case TimeFieldOrder::Auto:
        timeFieldsSwapped_ = readsTimeFieldsSwapped(engineName_);
        break;
    case TimeFieldOrder::Standard:
        timeFieldsSwapped_ = false;
        break;
    case TimeFieldOrder::Swapped:
        timeFieldsSwapped_ = true;
        break;
    }
    if (timeFieldsSwapped_) log_.receivedLog.push_back(translate("UsiDialogue", NOTE_SWAPPED));
}

void UsiDialogue::giveUpHandshake() {
    host_.setTimerEnabled(Timer::Handshake, false);
    enter(DialogueState::Failed);
    quit();
    host_.setMainWindowEnabled(true);
}

void UsiDialogue::statusPanelClicked() {
    if (state_ == DialogueState::Ready)
        enter(DialogueState::Waiting);
    else if (state_ == DialogueState::Failed)
        enter(DialogueState::Stopped);
    host_.setStatusVisible(false);
}

void UsiDialogue::requestMove(const std::string& positionLine, const GoLimits& limits) {
    // Whatever the engine wrote before this request (its answer to an earlier "stop") must not be
    // taken for the answer to it.
    log_.sentBlock = {positionLine};
    settleHint(pollIntoRecords(false));
    outputLines_.clear();
    log_.receivedLog.clear();
    log_.sentBlock.push_back(goLine(limits, timeFieldsSwapped_));
    channel_.write(log_.sentBlock);
    enter(DialogueState::Thinking);
    updateWatch();
}

std::optional<Bestmove> UsiDialogue::pollEngineAnswer() {
    std::optional<Bestmove> answer = readAnswer();
    updateWatch();
    return answer;
}

void UsiDialogue::stopThinking() {
    send({"stop"});
    if (state_ == DialogueState::Thinking) enter(DialogueState::Waiting);
    updateWatch();
}

std::optional<Bestmove> UsiDialogue::readAnswer() {
    std::vector<std::string> lines = pollIntoRecords(false);
    if (skipBestmove_) {
        // The stopped hint search's lines end with its "bestmove"; what follows answers the request.
        const auto answer = std::find_if(
            lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("bestmove"); });
        if (answer == lines.end()) return std::nullopt;
        skipBestmove_ = false;
        lines.erase(lines.begin(), answer + 1);
    }
    host_.engineThinking(lines);
    for (const std::string& line : lines) {
        if (line.starts_with("bestmove")) {
            enter(DialogueState::Waiting);
            return readBestmove(line);
        }
    }
    return std::nullopt;
}

std::optional<Bestmove> UsiDialogue::lastLookForAnswer() {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(ANSWER_GRACE_MS);
    for (;;) {
        if (std::optional<Bestmove> answer = pollEngineAnswer()) return answer;
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0 || !channel_.waitForOutput(int(left))) return std::nullopt;
    }
}

void UsiDialogue::requestHint(const std::string& positionLine, int byoyomiMs) {
    if (hintPending_ || skipBestmove_ || !channel_.engineAlive()) return;
    pollIntoRecords(false); // nothing written before the request answers it
    outputLines_.clear();
    send({positionLine, "go btime 0 wtime 0 byoyomi " + std::to_string(byoyomiMs)});
    hintPending_ = true;
    updateWatch();
}

std::optional<std::string> UsiDialogue::pollHint() {
    std::optional<std::string> hint = readHint();
    updateWatch();
    return hint;
}

std::optional<std::string> UsiDialogue::readHint() {
    if (!hintPending_) return std::nullopt;
    const std::vector<std::string> lines = pollIntoRecords(false);
    host_.engineThinking(lines);
    for (const std::string& line : lines) {
        if (line.starts_with("bestmove")) {
            hintPending_ = false;
            return readBestmove(line).move;
        }
    }
    return std::nullopt;
}

// A move request while the hint is still being searched: the search is stopped before the new
// position goes out, and its answer is skipped when it comes.
void UsiDialogue::settleHint(const std::vector<std::string>& drained) {
    if (!hintPending_) return;
    hintPending_ = false;
    for (const std::string& line : drained)
        if (line.starts_with("bestmove")) return;
    log_.sentBlock.insert(log_.sentBlock.begin(), "stop");
    skipBestmove_ = true;
}

void UsiDialogue::quit() {
    // A failed handshake stays failed until the status panel's click ends the attempt.
    if (state_ != DialogueState::Failed) enter(DialogueState::Stopped);
    hintPending_ = skipBestmove_ = false;
    updateWatch(); // before the descriptors close
    send({"quit"});
    channel_.end();
    outputLines_.clear();
    errorLines_.clear();
    noteChildEnd();
    append(log_.receivedLog, notices_);
    notices_.clear();
}

// The host watches the engine's descriptors while the game waits for something from it. A read
// that reached a stream's end has closed its descriptor: the host hears of it before it returns to
// its event loop, where the number could already belong to another file.
void UsiDialogue::updateWatch() {
    const bool listening = awaitsOutput();
    const int outputFd = listening ? channel_.outputFd() : -1, errorFd = listening ? channel_.errorFd() : -1;
    if (outputFd == watched_[0] && errorFd == watched_[1]) return;
    watched_[0] = outputFd;
    watched_[1] = errorFd;
    host_.watchEngineOutput(outputFd, errorFd);
}

void UsiDialogue::send(const TextLines& block) {
    log_.sentBlock = block;
    channel_.write(log_.sentBlock);
}

// One read of the engine: its complete lines become the last poll and are logged in the received
// log, output lines first, then error lines. Returns the output lines, the only ones the dialogue acts on.
std::vector<std::string> UsiDialogue::pollIntoRecords(bool logEmptyPoll) {
    const EngineOutput read = channel_.readStreams();
    std::vector<std::string> outputLines, errorLines;
    takeOutputLines(read, outputLines, errorLines);
    noteCutLines();
    noteChildEnd();

    TextLines& shown = log_.lastPoll;
    shown = outputLines;
    append(shown, errorLines);
    TextLines& log = log_.receivedLog;
    if (!shown.empty())
        append(log, shown);
    else if (logEmptyPoll)
        log.push_back("");
    append(log, notices_);
    notices_.clear();
    return outputLines;
}

void UsiDialogue::takeOutputLines(const EngineOutput& read, std::vector<std::string>& outputLines,
                                  std::vector<std::string>& errorLines) {
    // An unfinished last line is complete once its stream or the engine has ended.
    const bool engineGone = !channel_.engineAlive();
    outputLines = outputLines_.add(read.output);
    if (read.outputClosed || engineGone)
        if (auto last = outputLines_.finish()) outputLines.push_back(std::move(*last));
    errorLines = errorLines_.add(read.error);
    if (read.errorClosed || engineGone)
        if (auto last = errorLines_.finish()) errorLines.push_back(std::move(*last));
}

void UsiDialogue::noteCutLines() {
    if (const std::size_t cut = outputLines_.takeCutLines() + errorLines_.takeCutLines())
        notices_.push_back(cutLinesNotice(cut));
}

void UsiDialogue::noteChildEnd() {
    if (const auto end = channel_.takeChildEnd()) notices_.push_back(childEndNotice(*end));
}

void UsiDialogue::enter(DialogueState state) {
    state_ = state;
    showCaption();
}

// The host hears of the caption only when it changes.
void UsiDialogue::showCaption() {
    std::string now = caption();
    if (now == shownCaption_) return;
    shownCaption_ = std::move(now);
    host_.showStatus(shownCaption_);
}

} // namespace kesuramo
