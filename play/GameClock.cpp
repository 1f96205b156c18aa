/*
 * Each side's time is stored as it stood at the last stop, and the running side's use is charged
 * only when `current` reads it or the clock stops. `start`, `stop`, `moveDone` and `setMainLeft`
 * change which side runs and what is stored. The free functions turn times left into the shown
 * title clock, replay a record's move seconds, and choose the byoyomi sound for each newly shown
 * second. Slot 0 of the side arrays stands for no side.
 */
#include "play/GameClock.h"

#include <algorithm>
#include <climits>

namespace kesuramo {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

int wholeMs(std::chrono::steady_clock::duration left) {
    return static_cast<int>(duration_cast<milliseconds>(left).count());
}

// With main time left, 3725001 ms rounds up to 3726 s and shows as 1:02:06; once it is gone only
// the seconds are written, so hours and minutes keep their last values.
void showSide(int mainMs, int byoyomiMs, ShownTime& shown) {
    if (mainMs > 0) {
        const int seconds = shownSeconds(mainMs);
        shown.hours = seconds / 3600;
        shown.minutes = seconds % 3600 / 60;
        shown.seconds = seconds % 60;
    } else {
        shown.seconds = shownSeconds(byoyomiMs);
    }
}

} // namespace

GameClock::GameClock(Source now) : now_(std::move(now)) {}

void GameClock::set(int side, const SideTime& time) {
    // The running side is charged before its stored times are overwritten, so no time it used
    // leaks into the new setting.
    stop();
    Side& s = sides_[side];
    s.setting = time;
    s.main = milliseconds(time.mainMs);
    s.byoyomi = milliseconds(time.byoyomiMs);
    s.thisMove = {};
}

void GameClock::start(int side) {
    // Restarting the side already running would reset startedAt_ and drop the time it has used
    // since.
    if (running_ == side) return;
    stop();
    running_ = side;
    startedAt_ = now_();
}

void GameClock::stop() {
    if (running_ == 0) return;
    sides_[running_] = current(running_);
    running_ = 0;
}

// Time used goes from main time first; once main time is gone it goes from the byoyomi.
GameClock::Side GameClock::current(int side) const {
    // For example, with main 2000 ms, byoyomi 10000 ms and 5000 ms used, main becomes 0, byoyomi
    // 7000 ms and thisMove grows by 5000 ms; byoyomi never goes below zero.
    Side s = sides_[side];
    if (running_ != side) return s;
    const Duration used = now_() - startedAt_;
    const Duration fromMain = std::min(used, s.main);
    s.main -= fromMain;
    s.byoyomi = std::max(Duration{}, s.byoyomi - (used - fromMain));
    s.thisMove += used;
    return s;
}

milliseconds GameClock::moveDone(int side) {
    if (running_ == side) stop();
    Side& s = sides_[side];
    // thisMove only grows while the clock runs, so pauses are left out; the byoyomi refills and
    // the increment is added only after the move is charged.
    const milliseconds took = duration_cast<milliseconds>(s.thisMove);
    s.thisMove = {};
    s.byoyomi = milliseconds(s.setting.byoyomiMs);
    s.main += milliseconds(s.setting.incrementMs);
    return took;
}

void GameClock::setMainLeft(int side, int ms) {
    const bool wasRunning = running_ == side;
    if (wasRunning) stop();
    // Restarting resets startedAt_, so time used before the new value is not charged against it.
    sides_[side].main = milliseconds(std::max(0, ms));
    if (wasRunning) start(side);
}

int GameClock::mainLeft(int side) const {
    return wholeMs(current(side).main);
}

int GameClock::byoyomiLeft(int side) const {
    return wholeMs(current(side).byoyomi);
}

bool GameClock::outOfTime(int side) const {
    const Side s = current(side);
    return s.main <= Duration{} && s.byoyomi <= Duration{};
}

void setClocks(GameClock& clock, const TimeControl& time, int humanSide) {
    clock.set(humanSide,
              {time.humanMinutes * 60000, time.humanSeconds * 1000, time.humanIncrementSeconds * 1000});
    clock.set(opponent(humanSide),
              {time.cpuMinutes * 60000, time.cpuSeconds * 1000, time.cpuIncrementSeconds * 1000});
}

int shownSeconds(int ms) {
    // 1 ms and 1000 ms both show 1, and 1001 ms shows 2.
    return ms <= 0 ? 0 : (ms + 999) / 1000;
}

void showClock(const GameClock& clock, Clock& shown) {
    showSide(clock.mainLeft(SENTE), clock.byoyomiLeft(SENTE), shown.sente);
    showSide(clock.mainLeft(GOTE), clock.byoyomiLeft(GOTE), shown.gote);
}

void showRecordedClock(const SideTime& sente, const SideTime& gote, int firstMover,
                       const std::vector<int>& moveSeconds, size_t movesShown, Clock& shown) {
    long long mainLeft[3] = {0, sente.mainMs, gote.mainMs};
    const SideTime* setting[3] = {nullptr, &sente, &gote};
    int mover = firstMover;
    for (size_t n = 0; n < movesShown && n < moveSeconds.size(); ++n) {
        // An unknown move time (-1) counts as 0. Time past main time floors main at zero, then the
        // increment is added: 60000 ms main, a 70 s move and 5000 ms increment leave 5000 ms.
        const long long took = std::max(moveSeconds[n], 0) * 1000LL;
        mainLeft[mover] = std::max(mainLeft[mover] - took, 0LL) + setting[mover]->incrementMs;
        mover = opponent(mover);
    }
    const auto mainMs = [&](int side) {
        return static_cast<int>(std::min<long long>(mainLeft[side], INT_MAX));
    };
    showSide(mainMs(SENTE), sente.byoyomiMs, shown.sente);
    showSide(mainMs(GOTE), gote.byoyomiMs, shown.gote);
}

std::string countdownSample(int mainMs, int byoyomiMs) {
    if (mainMs > 0) return {};
    const int left = shownSeconds(byoyomiMs);
    switch (left) {
    case 30:
        return BYOYOMI_30_WAV;
    case 20:
        return BYOYOMI_20_WAV;
    case 10:
        return BYOYOMI_10_WAV;
    default:
        return left >= 1 && left < 10 ? BYOYOMI_TICK_WAV : std::string();
    }
}

int Countdown::secondShown(int mainMs, int byoyomiMs) {
    return mainMs > 0 ? -1 : shownSeconds(byoyomiMs);
}

void Countdown::restart(int mainMs, int byoyomiMs) {
    lastShown_ = secondShown(mainMs, byoyomiMs);
}

std::string Countdown::tick(int mainMs, int byoyomiMs) {
    const int shown = secondShown(mainMs, byoyomiMs);
    // Repeated ticks within the same shown second sound nothing; lastShown_ is -1 while main time
    // is left.
    if (shown == lastShown_) return {};
    lastShown_ = shown;
    return countdownSample(mainMs, byoyomiMs);
}

} // namespace kesuramo
