/*
 * Runs one USI engine without blocking. start launches the program and sends "usi". outputArrived
 * reads both streams into whole lines and passes them to the handshake, then, once "readyok" has
 * come, to the subclass through engineLines. tick and nextDeadline enforce the handshake limit and
 * whatever deadline the subclass reports. started_, usiok_, ready_ and over_ become true in that
 * order, and once over_ is set every entry point returns early. fail and finish record how the
 * session ended and end the engine once; pollOnce bundles the waiting, reading and timing for
 * callers without an event loop.
 */
#include "study/StudySession.h"

#include "engine/EngineArgument.h"
#include "engine/EngineProfiles.h"
#include "game/Translation.h"

#include <poll.h>

#include <algorithm>

namespace kesuramo {
namespace {

// The words an engine's output may start with after "usi"; anything else counts towards nonsense.
bool isUsiLine(const std::string& line) {
    // Only the first word is compared: with no blank, find gives npos and substr takes the whole
    // line. An empty line counts as USI, so blank lines never add to the nonsense count.
    static const char* const words[] = {"id", "option", "usiok", "readyok", "info", "bestmove", "checkmate"};
    const std::string_view first = std::string_view(line).substr(0, line.find(' '));
    return line.empty() ||
           std::any_of(std::begin(words), std::end(words), [&](const char* word) { return first == word; });
}

// end.number is a signal number or an exit code depending on end.signalled.
std::string childEndText(const ChildEnd& end) {
    return fillIn(end.signalled ? translate("StudySession", "シグナル %1")
                                : translate("StudySession", "終了コード %1"),
                  {std::to_string(end.number)});
}

} // namespace

std::string studyFailureText(StudyFailure failure, const std::string& detail) {
    // The patterns are only marked with QT_TRANSLATE_NOOP for extraction; translate at the end
    // looks them up at run time, and None returns before any pattern is used.
    const char* pattern = nullptr;
    switch (failure) {
    case StudyFailure::None:
        return {};
    case StudyFailure::CannotStart:
        pattern = QT_TRANSLATE_NOOP("StudySession", "エンジンを起動できません（%1）");
        break;
    case StudyFailure::EngineEnded:
        pattern = QT_TRANSLATE_NOOP("StudySession", "エンジンが終了しました（%1）");
        break;
    case StudyFailure::HandshakeStalled:
        // The detail is the limit in seconds, which tick passes as HANDSHAKE_MS / 1000 = 60.
        pattern = QT_TRANSLATE_NOOP("StudySession", "エンジンが %1 秒以内に準備を終えませんでした");
        break;
    case StudyFailure::AnswerStalled:
        pattern = QT_TRANSLATE_NOOP("StudySession", "エンジンが %1 秒以内に bestmove を返しませんでした");
        break;
    case StudyFailure::Nonsense:
        pattern = QT_TRANSLATE_NOOP("StudySession", "エンジンが USI でない行を送り続けました: %1");
        break;
    }
    return fillIn(translate("StudySession", pattern), {detail});
}

std::optional<EngineSetup> engineSetupFromArgument(const std::string& argument) {
    const EngineArgumentReading reading = readEngineArgument(argument);
    if (!reading.engine) return std::nullopt;
    EngineSetup setup;
    setup.path = reading.engine->path;
    setup.options = reading.engine->options;
    return setup;
}

// An empty clock falls back to steady_clock, so only tests need to supply one.
StudySession::StudySession(EngineSetup setup, int multiPv, SteadyNow now)
    : setup_(std::move(setup)), wantedLines_(multiPv),
      now_(now ? std::move(now) : SteadyNow([] { return std::chrono::steady_clock::now(); })) {}

StudySession::~StudySession() {
    if (!over_) endEngine();
}

void StudySession::start() {
    // Later calls are ignored. The handshake deadline is set before the launch, so launch time
    // counts against HANDSHAKE_MS.
    if (started_) return;
    started_ = true;
    handshakeBy_ = after(now(), HANDSHAKE_MS);
    if (!channel_.start(setup_.path)) {
        // The session ends here and "usi" is never sent.
        fail(StudyFailure::CannotStart, setup_.path + ": " + startFailureReason(channel_.startError()));
        return;
    }
    send({"usi"});
}

std::vector<int> StudySession::watchedDescriptors() const {
    std::vector<int> fds;
    if (over_) return fds;
    // Closed streams report negative descriptors and are left out.
    for (const int fd : {channel_.outputFd(), channel_.errorFd()})
        if (fd >= 0) fds.push_back(fd);
    return fds;
}

void StudySession::outputArrived() {
    if (over_ || !started_) return;
    const EngineOutput read = channel_.readStreams();
    // Liveness is checked after reading, so output written just before the engine exited is still
    // taken in.
    const bool gone = !channel_.engineAlive();
    std::vector<std::string> lines = output_.add(read.output);
    // A final line with no newline is only flushed once the output is closed or the engine is
    // gone.
    if (read.outputClosed || gone)
        if (auto last = output_.finish()) lines.push_back(std::move(*last));
    // Error-stream lines only go to the transcript; they never reach the handshake or engineLines.
    for (std::string& line : error_.add(read.error)) transcript_.push_back(std::move(line));
    for (const std::string& line : lines) transcript_.push_back(line);
    // What came before the nonsense is acted on; the session ends at the line that passed the limit.
    const size_t sane = saneLines(lines);
    const bool nonsense = sane < lines.size();
    if (nonsense) lines.resize(sane);
    size_t used = 0;
    // The handshake consumes lines up to and including "readyok", and used marks where the rest
    // begin. Example: ["readyok","info depth 1"] leaves used at 1, so engineLines gets ["info
    // depth 1"] from the same read.
    if (!ready_) handshakeLines(lines, used);
    // ready() may already have finished or failed the session, hence the over_ test.
    if (ready_ && used < lines.size() && !over_)
        engineLines(std::vector<std::string>(lines.begin() + static_cast<long>(used), lines.end()));
    // Fails only after the sane lines are handled, so what the engine said before the nonsense is
    // kept.
    if (nonsense) fail(StudyFailure::Nonsense, nonsenseSample_);
    // Runs last, so the final output of an engine that exited is handled before the session ends
    // as EngineEnded.
    checkEngineGone();
}

void StudySession::tick() {
    if (over_ || !started_) return;
    if (!ready_) {
        // Before readyok only the handshake limit applies; the subclass deadline is consulted only
        // after.
        if (now() >= handshakeBy_) fail(StudyFailure::HandshakeStalled, std::to_string(HANDSHAKE_MS / 1000));
        return;
    }
    const std::optional<SteadyTime> due = sessionDeadline();
    if (due && now() >= *due) deadlinePassed();
}

std::optional<SteadyTime> StudySession::nextDeadline() const {
    if (over_ || !started_) return std::nullopt;
    if (!ready_) return handshakeBy_;
    return sessionDeadline();
}

bool StudySession::pollOnce(int timeoutMs) {
    if (!started_) start();
    if (over_) return false;
    if (const std::optional<SteadyTime> due = nextDeadline()) {
        // ceil keeps a deadline 0.4 ms away from becoming a 0 ms wait. The clamp keeps the wait
        // within [0, timeoutMs]: a deadline 1500.2 ms away with timeoutMs 1000 gives 1501, clamped
        // to 1000, and a past deadline gives 0.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - now()).count();
        timeoutMs = static_cast<int>(std::clamp<long long>(left, 0, timeoutMs));
    }
    std::vector<pollfd> fds;
    for (const int fd : watchedDescriptors()) fds.push_back({fd, POLLIN, 0});
    // With no descriptors, poll just sleeps for the timeout. A timeout or error skips reading, but
    // tick still runs.
    if (::poll(fds.data(), fds.size(), timeoutMs) > 0) outputArrived();
    tick();
    return !over_;
}

std::string StudySession::failureText() const {
    return studyFailureText(failure_, failureDetail_);
}

// "usiok" brings the options and "isready"; "readyok" brings "usinewgame" and the session's start.
void StudySession::handshakeLines(const std::vector<std::string>& lines, size_t& used) {
    // The loop stops as soon as ready_ is set, so used points just past "readyok".
    for (; used < lines.size() && !ready_; ++used) {
        const std::string& line = lines[used];
        if (!usiok_) {
            // The program judges entering-king declarations by the 27-point rule.
            if (line.starts_with("option name EnteringKingRule ") &&
                line.find(" var CSARule27") != std::string::npos)
                offersCsaRule27_ = true;
            // Every line before usiok is offered to identity_, whose name and options sendOptions
            // reads.
            identity_.take(line);
            if (line.starts_with("usiok")) {
                usiok_ = true;
                sendOptions();
            }
        } else if (line.starts_with("readyok")) {
            // After usiok, lines other than "readyok" are consumed and ignored.
            ready_ = true;
            send({"usinewgame"});
            // Called after "usinewgame" is sent, so the subclass's first search follows it.
            ready();
        }
    }
}

void StudySession::sendOptions() {
    const HandshakeOptions chosen = handshakeOptions(identity_.options, setup_.options, setup_.strength);
    // Pondering off and a 32 MB hash are sent ahead of the chosen options.
    std::vector<std::string> block = {"setoption name USI_Ponder value false",
                                      "setoption name USI_Hash value 32"};
    if (offersCsaRule27_) block.push_back("setoption name EnteringKingRule value CSARule27");
    block.insert(block.end(), chosen.lines.begin(), chosen.lines.end());
    for (const std::string& text : chosen.notes) note(text);
    if (wantedLines_ > 0) {
        const auto multiPv = std::find_if(identity_.options.begin(), identity_.options.end(),
                                          [](const UsiOption& option) { return option.name == "MultiPV"; });
        // Without a MultiPV option, lineCount_ stays 1, and a note is added only when more than
        // one line was wanted.
        if (multiPv != identity_.options.end()) {
            lineCount_ = wantedLines_;
            // For a spin option the request is clamped to the engine's range, with bounds below 1
            // raised to 1: wanting 5 from min 1, max 3 gives 3. For other types the wanted count
            // is sent unchanged.
            if (multiPv->type == OptionType::Spin)
                lineCount_ = std::clamp(wantedLines_, std::max(1, static_cast<int>(multiPv->min)),
                                        std::max(1, static_cast<int>(multiPv->max)));
            block.push_back("setoption name MultiPV value " + std::to_string(lineCount_));
        } else if (wantedLines_ > 1) {
            note(fillIn(
                translate("StudySession", "エンジン %1 は MultiPV を持たないため、読み筋は 1 つだけです"),
                {identity_.name.empty() ? setup_.path : identity_.name}));
        }
    }
    // "isready" goes last so that "readyok" answers after all the options.
    block.push_back("isready");
    send(block);
}

// How many of the lines come before the one that makes NONSENSE_LIMIT lines in a row that are no USI.
size_t StudySession::saneLines(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        // The count is a member, so a run of nonsense split across reads still adds up, and any
        // USI line resets it. Example: 150 bad lines in one read and 50 in the next reach 200 at
        // index 49, so 49 is returned.
        nonsenseInRow_ = isUsiLine(lines[i]) ? 0 : nonsenseInRow_ + 1;
        if (nonsenseInRow_ >= NONSENSE_LIMIT) {
            // Up to the first 80 characters of the line that reached the limit, used as the
            // failure detail.
            nonsenseSample_ = lines[i].substr(0, 80);
            return i;
        }
    }
    return lines.size();
}

void StudySession::checkEngineGone() {
    if (over_) return;
    // Both streams closed counts as ended even while the process still runs.
    const bool closed = channel_.outputFd() < 0 && channel_.errorFd() < 0;
    if (channel_.engineAlive() && !closed) return;
    channel_.end();
    const std::optional<ChildEnd> end = channel_.takeChildEnd();
    // When takeChildEnd has no status, the message says only that the output was closed.
    fail(StudyFailure::EngineEnded,
         end ? childEndText(*end) : translate("StudySession", "出力が閉じられました"));
}

void StudySession::send(const std::vector<std::string>& lines) {
    // The "> " prefix tells sent commands apart from received lines in the transcript.
    for (const std::string& line : lines) transcript_.push_back("> " + line);
    channel_.write(lines);
}

void StudySession::finish(bool searching) {
    if (over_) return;
    if (searching) send({"stop"});
    endEngine();
}

void StudySession::fail(StudyFailure failure, std::string detail) {
    // The first reason wins; later failures and finishes are ignored.
    if (over_) return;
    failure_ = failure;
    failureDetail_ = std::move(detail);
    endEngine();
}

void StudySession::note(std::string text) {
    notes_.push_back(std::move(text));
}

void StudySession::endEngine() {
    // over_ is set first so every entry point stops. "quit" is sent only to a live engine before
    // the channel is closed.
    over_ = true;
    if (channel_.engineAlive()) send({"quit"});
    channel_.end();
}

} // namespace kesuramo
