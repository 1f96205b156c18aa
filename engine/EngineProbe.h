#pragma once
// A short handshake with a program that may or may not be a USI engine: start it, say "usi", read
// what it says about itself up to "usiok", say "quit" and end it. Registering an engine and opening
// its options use it. It is polled, never waited for, like the game's own handshake.

#include "engine/EngineIdentity.h"
#include "engine/EngineProcess.h"
#include "engine/LineAssembler.h"

#include <chrono>
#include <string>

namespace kesuramo {

class EngineProbe {
  public:
    // How long a program may take to answer "usiok"; gpsusi needs about three seconds.
    static constexpr std::chrono::milliseconds TIME_LIMIT{15000};

    enum class State { Idle, Running, Ready, Failed };

    // Starts the program; when it cannot be started the probe has failed at once.
    void start(const std::string& path, std::chrono::milliseconds timeLimit = TIME_LIMIT);
    // Reads what has arrived. Once "usiok" came the probe is Ready and the program ended; when the
    // program ended before it, or the time limit passed (the program is then ended), it is Failed.
    State poll();
    // Ends a probe still running.
    void cancel();

    State state() const { return state_; }
    const EngineIdentity& identity() const { return identity_; }
    // Why the program is no USI engine, for the player: "起動できません（...）", "usiok がありません", ...
    const std::string& failure() const { return failure_; }

  private:
    void fail(const std::string& why);

    EngineProcess channel_;
    LineAssembler lines_;
    EngineIdentity identity_;
    State state_ = State::Idle;
    std::string failure_;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds timeLimit_ = TIME_LIMIT;
};

} // namespace kesuramo
