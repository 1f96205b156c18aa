#pragma once
// 検討: the engine analyses one position without end ("go infinite") with 1 to 5 lines (MultiPV).
// Each line as it arrives: the evaluation from sente's side, depth, nodes, and the moves checked
// by the rules and put into Japanese notation; a line naming a move the rules do not allow is
// dropped with a note. A new position stops the search at once and starts the next as soon as the
// engine has answered the stop. Whoever shows the lines takes them with takeLines, which offers
// them at most once per throttle interval, however fast the engine writes.

#include "engine/InfoLine.h"
#include "game/Position.h"
#include "study/StudySession.h"

#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

struct AnalysisSettings {
    static constexpr int MAX_LINES = 5;
    int lines = 1; // MultiPV, 1 to MAX_LINES
    // At most one offer of the lines in this time.
    int throttleMs = 250;
};

struct AnalysisLine {
    int multipv = 1;
    std::optional<Score> senteScore; // turned to sente's side
    std::optional<int> depth;
    std::optional<long long> nodes;
    std::vector<Move> moves;
    std::vector<std::string> japanese; // "▲7六歩", "△3四歩", ...
    bool operator==(const AnalysisLine&) const = default;
};

class AnalysisSession : public StudySession {
  public:
    // Notes of lines dropped for one position; more are counted, not kept.
    static constexpr int MAX_DROP_NOTES = 10;

    AnalysisSession(EngineSetup setup, AnalysisSettings settings, SteadyNow now = {});

    // The position to analyse: a start position as SFEN and the moves after it, all legal. False
    // (and nothing changes) when the SFEN cannot be read or a move is not legal.
    bool setPosition(const std::string& startSfen, const std::vector<Move>& moves);
    // Ends the analysis: "stop", then "quit".
    void end();

    // The lines of the position being analysed, by multipv, once they changed and the throttle
    // allows; nothing otherwise. The first offer after a new position is an empty list.
    std::optional<std::vector<AnalysisLine>> takeLines();
    // The latest lines, whether offered or not; none from a new position until its search has begun.
    const std::vector<AnalysisLine>& lines() const { return lines_; }
    // The position whose lines these are.
    const Position& position() const { return position_; }
    // The engine is searching (not waiting for the stop to be answered, not finished by itself).
    bool searching() const { return state_ == State::Searching; }

  private:
    enum class State { Starting, Idle, Searching, Stopping };

    void ready() override;
    void engineLines(const std::vector<std::string>& lines) override;
    void deadlinePassed() override;
    std::optional<SteadyTime> sessionDeadline() const override;

    void go();
    void take(const InfoLine& info);
    void dropped(const std::string& why);

    AnalysisSettings settings_;
    State state_ = State::Starting;
    std::optional<std::string> pending_; // the position line to search once the engine is free
    Position pendingPosition_;
    std::string positionLine_;
    Position position_;
    std::vector<AnalysisLine> lines_;
    int revision_ = 0, offered_ = -1;
    SteadyTime offeredAt_{};
    SteadyTime stopBy_{};
    int dropNotes_ = 0;
};

} // namespace kesuramo
