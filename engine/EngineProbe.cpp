/*
 * Runs one handshake at a time on an EngineProcess. start resets everything and sends "usi"; each
 * poll reads what has arrived, feeds the complete lines to the EngineIdentity, and settles the
 * state as Ready or Failed or leaves it Running. Every way out of Running ends the process.
 */
#include "engine/EngineProbe.h"

#include "game/Translation.h"

#include <cstring>

namespace kesuramo {
namespace {

std::string endFailure(const ChildEnd& end) {
    if (end.signalled)
        return fillIn(translate("EngineProbe", "usiok の前に異常終了しました（シグナル %1）"),
                      {std::to_string(end.number)});
    return fillIn(translate("EngineProbe", "usiok の前に終了しました（終了コード %1）"),
                  {std::to_string(end.number)});
}

} // namespace

void EngineProbe::start(const std::string& path, std::chrono::milliseconds timeLimit) {
    // Ends a probe still running, so a second start does not leave the first program behind.
    cancel();
    identity_ = {};
    lines_.clear();
    failure_.clear();
    state_ = State::Running;
    timeLimit_ = timeLimit;
    deadline_ = std::chrono::steady_clock::now() + timeLimit;
    if (!channel_.start(path)) {
        fail(fillIn(translate("EngineProbe", "起動できません（%1）"),
                    {startFailureReason(channel_.startError())}));
        return;
    }
    channel_.write({"usi"});
}

EngineProbe::State EngineProbe::poll() {
    if (state_ != State::Running) return state_;
    // Several reads, so that a long list of declarations is taken in one poll.
    for (int chunk = 0; chunk < 64; ++chunk) {
        const EngineOutput read = channel_.readStreams();
        std::vector<std::string> lines = lines_.add(read.output);
        // A last line without a line break is only handed over once the output has closed or the
        // program has ended, so a final "usiok" without a break still counts.
        if (read.outputClosed || !channel_.engineAlive())
            if (auto last = lines_.finish()) lines.push_back(std::move(*last));
        for (const std::string& line : lines) {
            // Lines after "usiok" in the same read are not taken.
            if (line.starts_with("usiok")) {
                channel_.write({"quit"});
                channel_.end();
                state_ = State::Ready;
                return state_;
            }
            identity_.take(line);
        }
        if (!channel_.engineAlive()) {
            const auto end = channel_.takeChildEnd();
            fail(end ? endFailure(*end) : translate("EngineProbe", "usiok の前に終了しました"));
            return state_;
        }
        if (read.output.size() < EngineProcess::READ_CHUNK) break;
    }
    // The deadline is checked after reading, so output that arrived in time is still taken. The
    // limit is shown in whole seconds rounded up, so 1500 ms shows as 2.
    if (std::chrono::steady_clock::now() >= deadline_)
        fail(fillIn(translate("EngineProbe", "%1 秒以内に usiok がありません"),
                    {std::to_string((timeLimit_.count() + 999) / 1000)}));
    return state_;
}

void EngineProbe::cancel() {
    // In Ready and Failed the program has already been ended.
    if (state_ == State::Running) channel_.end();
    state_ = State::Idle;
}

void EngineProbe::fail(const std::string& why) {
    channel_.end();
    failure_ = why;
    state_ = State::Failed;
}

} // namespace kesuramo
