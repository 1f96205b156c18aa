#pragma once
// 詰み探索: "go mate <ms>" on one position. The answer is USI's "checkmate <moves>", "checkmate
// nomate", "checkmate timeout" or "checkmate notimplemented"; an engine that answers the chess way
// ("info ... score mate N ... pv ..." then "bestmove", as Debian's fairy-stockfish does) gives its
// mate line that way, and one that does not stop by itself is stopped when the time is up. Every
// mate line is checked by the rules (each move of the mating side a check, mate at the end) before
// it is given out.

#include "study/StudyLine.h"
#include "study/StudySession.h"

#include <optional>
#include <string>

namespace kesuramo {

enum class MateAnswer : uint8_t {
    Mate,           // the line is in `line`, checked
    NoMate,         // the engine proved there is none
    Timeout,        // none found in the time
    NotImplemented, // the engine cannot search for mates
    Failed,         // the engine failed (the session's failure), or its line did not hold
};

struct MateResult {
    MateAnswer answer = MateAnswer::Failed;
    CheckedLine line;
    std::string detail; // for Failed: why, in words
};

class MateSearch : public StudySession {
  public:
    // Time past the limit an engine is given to answer by itself before it is told to stop.
    static constexpr int ANSWER_GRACE_MS = 1000;

    // Any position SFEN holds: a mate problem may keep the defender's spare pieces in the box and
    // lack the attacker's king.
    MateSearch(EngineSetup setup, const Position& position, int ms, SteadyNow now = {});

    // The answer, once the session is over.
    std::optional<MateResult> result() const;

  private:
    enum class State { Starting, Searching, Stopping, Done };

    void ready() override;
    void engineLines(const std::vector<std::string>& lines) override;
    void deadlinePassed() override;
    std::optional<SteadyTime> sessionDeadline() const override;

    void checkmateAnswer(const std::string& words);
    void bestmoveAnswer();
    void answer(MateAnswer kind, CheckedLine line = {}, std::string detail = {});

    Position position_;
    int ms_;
    State state_ = State::Starting;
    SteadyTime due_{};
    std::optional<CheckedLine> candidate_; // the last chess-way mate line that held
    std::optional<CheckedLine> rejected_;  // the last one that did not
    std::optional<MateResult> result_;
};

} // namespace kesuramo
