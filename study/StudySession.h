#pragma once
// What every study with an engine shares (the analysis of a position, of a whole game, the mate
// search): the engine started, its handshake, the lines it writes read as they arrive, and the
// ways it can fail. Nothing waits for the engine. Whoever runs a session watches its descriptors
// and calls outputArrived when one is readable, and calls tick at nextDeadline (or on any timer):
// a window with a QSocketNotifier per descriptor and a single-shot timer, a tool with pollOnce,
// which does both with poll(2). An engine that cannot be started, ends, stalls or writes nonsense
// ends the session with the reason; what the session found until then is kept.

#include "engine/EngineIdentity.h"
#include "engine/EngineProcess.h"
#include "engine/LineAssembler.h"
#include "engine/UsiDialogue.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

using SteadyTime = std::chrono::steady_clock::time_point;
// The time now; tests give their own clock.
using SteadyNow = std::function<SteadyTime()>;

// Why a session ended before its work was done.
enum class StudyFailure : uint8_t {
    None,
    CannotStart,      // the program could not be started
    EngineEnded,      // the engine ended (or closed its output)
    HandshakeStalled, // no "usiok"/"readyok" in time
    AnswerStalled,    // no "bestmove" in time after the search should have ended
    Nonsense,         // line after line that is no USI
};

// The words of a failure, in the interface language, with its particulars.
std::string studyFailureText(StudyFailure failure, const std::string& detail);

// "PATH[,NAME=VALUE...]" as the command-line tools take an engine: the path, then the options set
// at its handshake (a name may hold blanks, a value no comma). Nothing when an option is no
// NAME=VALUE.
std::optional<EngineSetup> engineSetupFromArgument(const std::string& argument);

class StudySession {
  public:
    // How long the engine may take from its start to "readyok": gpsusi reads its tables at
    // "isready", which on a busy machine takes many seconds.
    static constexpr int HANDSHAKE_MS = 60000;
    // How long an engine told to stop may take to say "bestmove".
    static constexpr int STOP_WAIT_MS = 5000;
    // Lines in a row that are no USI before the engine is taken to write nonsense.
    static constexpr int NONSENSE_LIMIT = 200;

    // multiPv: the number of lines to ask for (the engine's MultiPV); 0 leaves the option alone.
    StudySession(EngineSetup setup, int multiPv, SteadyNow now);
    virtual ~StudySession();
    StudySession(const StudySession&) = delete;
    StudySession& operator=(const StudySession&) = delete;

    // Starts the engine and sends "usi".
    void start();
    // The engine's output and error descriptors while the session runs; none once it is over.
    std::vector<int> watchedDescriptors() const;
    // Reads what the engine wrote and acts on it.
    void outputArrived();
    // Acts on the time that passed: a stalled engine, a search due to end, lines due to be shown.
    void tick();
    // When tick next has something to do, if ever.
    std::optional<SteadyTime> nextDeadline() const;
    // Waits with poll(2) up to timeoutMs, less when a deadline comes sooner, for the engine's
    // output, then acts on it and on the time. False once the session is over.
    bool pollOnce(int timeoutMs);

    bool over() const { return over_; }
    StudyFailure failure() const { return failure_; }
    // The failure in words, empty when there is none.
    std::string failureText() const;
    // What the session noticed on the way (a line dropped, an option the engine lacks), in words.
    const std::vector<std::string>& notes() const { return notes_; }
    // The engine's "id name", once said.
    const std::string& engineName() const { return identity_.name; }
    bool engineReady() const { return ready_; }
    // The number of lines the engine gives: the MultiPV set, 1 for an engine without the option.
    int lineCount() const { return lineCount_; }
    // The commands sent ("> ...") and the lines received, in order.
    const std::vector<std::string>& transcript() const { return transcript_; }

  protected:
    // The handshake is done; the session may send its first search.
    virtual void ready() = 0;
    // Lines of the engine's output after the handshake, in order.
    virtual void engineLines(const std::vector<std::string>& lines) = 0;
    // The time now has passed the session's deadline (sessionDeadline).
    virtual void deadlinePassed() {}
    virtual std::optional<SteadyTime> sessionDeadline() const { return std::nullopt; }

    void send(const std::vector<std::string>& lines);
    // Ends the engine ("stop" when it searches, then "quit") and the session.
    void finish(bool searching);
    // Ends the session with the reason.
    void fail(StudyFailure failure, std::string detail = {});
    void note(std::string text);
    SteadyTime now() const { return now_(); }
    static SteadyTime after(SteadyTime from, int ms) { return from + std::chrono::milliseconds(ms); }

  private:
    void handshakeLines(const std::vector<std::string>& lines, size_t& used);
    void sendOptions();
    size_t saneLines(const std::vector<std::string>& lines);
    void checkEngineGone();
    void endEngine();

    EngineSetup setup_;
    int wantedLines_ = 0;
    int lineCount_ = 1;
    SteadyNow now_;
    EngineProcess channel_;
    LineAssembler output_, error_;
    EngineIdentity identity_;
    bool offersCsaRule27_ = false;
    bool started_ = false, usiok_ = false, ready_ = false, over_ = false;
    SteadyTime handshakeBy_{};
    int nonsenseInRow_ = 0;
    std::string nonsenseSample_;
    StudyFailure failure_ = StudyFailure::None;
    std::string failureDetail_;
    std::vector<std::string> notes_;
    std::vector<std::string> transcript_;
};

} // namespace kesuramo
