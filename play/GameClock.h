#pragma once
// Both sides' clocks, measured on a steady clock. Each side has main time, then a byoyomi for each
// move once its main time is gone, and a Fischer increment added to its main time after each of
// its moves. One clock runs at a time: what it uses is charged when it stops and counted in
// whenever it is read, so the times never depend on how often anyone looks at them. The title
// shows each side's main time as hours, minutes and seconds, or its byoyomi once main time is gone.

#include "game/GameState.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kesuramo {

// One side's time: main time, the byoyomi of each move, the increment after each move.
struct SideTime {
    int mainMs = 0;
    int byoyomiMs = 0;
    int incrementMs = 0;
};

// The time fields of 対局設定 by player: main time in minutes, byoyomi and increment in seconds.
struct TimeControl {
    int humanMinutes = 60, humanSeconds = 10;
    int cpuMinutes = 60, cpuSeconds = 10;
    int humanIncrementSeconds = 0, cpuIncrementSeconds = 0;
};

class GameClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Where the clock reads the time; tests drive a clock of their own instead of waiting.
    using Source = std::function<TimePoint()>;

    explicit GameClock(Source now = [] { return std::chrono::steady_clock::now(); });

    // The side's full time, nothing used; every clock stands.
    void set(int side, const SideTime& time);
    const SideTime& setting(int side) const { return sides_[side].setting; }

    // The side's clock runs from now; a clock that ran for the other side is stopped first.
    void start(int side);
    // The running clock stops, and what it used is charged.
    void stop();
    // The side whose clock runs, 0 when none does.
    int running() const { return running_; }

    // The side has moved: its clock stops, its byoyomi is full again and its increment goes to its
    // main time. Returns the time the move took, pauses of its clock left out.
    std::chrono::milliseconds moveDone(int side);

    // The side's main time left is set as a server that keeps the game's clocks says it is.
    void setMainLeft(int side, int ms);

    // What the side has left now, in ms: main time, and the byoyomi of the move in progress.
    int mainLeft(int side) const;
    int byoyomiLeft(int side) const;
    // Main time and byoyomi are both gone: the side has lost on time.
    bool outOfTime(int side) const;

  private:
    using Duration = std::chrono::steady_clock::duration;
    struct Side {
        SideTime setting;
        Duration main{}, byoyomi{}; // left as of the last stop
        Duration thisMove{};        // used on the move in progress as of the last stop
    };
    // The side as it stands now, the running clock's time charged.
    Side current(int side) const;

    Source now_;
    Side sides_[3];
    int running_ = 0;
    TimePoint startedAt_{};
};

// Both sides' time from 対局設定, by the side the human plays.
void setClocks(GameClock& clock, const TimeControl& time, int humanSide);

// The whole seconds a time left shows: rounded up, so that 0 shows only once the time is gone.
int shownSeconds(int ms);

// Both sides' shown hours, minutes and seconds from the times left now. With no main time left only the
// seconds change: they show the byoyomi, hours and minutes keep what they showed last.
void showClock(const GameClock& clock, Clock& shown);

// The clocks as a record shows them after its first `movesShown` moves: each side's time less what
// its moves took (from main time first, then from that move's byoyomi, the increment added after
// each), as the clock would have shown them then. moveSeconds holds each move's seconds from move
// 1, -1 where the record does not say.
void showRecordedClock(const SideTime& sente, const SideTime& gote, int firstMover,
                       const std::vector<int>& moveSeconds, size_t movesShown, Clock& shown);

// The byoyomi countdown: a tone as 30, 20 and 10 seconds are left, a tick for each of the last
// nine, nothing while main time is left or before the last 30 seconds. Empty when the second shown
// for these times sounds nothing.
inline constexpr const char* BYOYOMI_TICK_WAV = "byoyomi_tick.wav";
inline constexpr const char* BYOYOMI_30_WAV = "byoyomi30.wav";
inline constexpr const char* BYOYOMI_20_WAV = "byoyomi20.wav";
inline constexpr const char* BYOYOMI_10_WAV = "byoyomi10.wav";
std::string countdownSample(int mainMs, int byoyomiMs);

// The countdown of one turn, heard on the clock's ticks: each second shown sounds once, when it
// first shows, however often the clock ticks.
class Countdown {
  public:
    // A turn starts with these times left; the second showing now is not heard.
    void restart(int mainMs, int byoyomiMs);
    // What a tick that finds these times left sounds; empty when nothing.
    std::string tick(int mainMs, int byoyomiMs);

  private:
    static int secondShown(int mainMs, int byoyomiMs);
    int lastShown_ = -1; // the byoyomi second last shown, -1 while main time was left
};

} // namespace kesuramo
