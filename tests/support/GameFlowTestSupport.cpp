#include "tests/support/GameFlowTestSupport.h"

#include "game/Notation.h"
#include "game/Piece.h"
#include "game/SfenPosition.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace kesuramo::testing {

void FlowFixture::layOut(const std::map<int, std::pair<int, int>>& squares, int idleOwner) {
    Position position;
    int rest[PIECE_KIND_COUNT + 1] = {};
    for (int koma = 1; koma <= KOMA_COUNT; ++koma) {
        const PieceKind kind = static_cast<PieceKind>(shuruiOfKoma(koma));
        const auto placed = squares.find(koma);
        if (placed == squares.end()) {
            ++rest[static_cast<int>(kind)];
            continue;
        }
        const auto [suji, dan] = placed->second;
        position.put({uint8_t(suji), uint8_t(dan)}, Piece(sideOf(koma <= 20 ? SENTE : GOTE), kind));
    }
    for (int kind = FU; kind <= HISYA; ++kind)
        position.setHandCount(sideOf(idleOwner), static_cast<PieceKind>(kind), rest[kind]);
    position.setSideToMove(sideOf(game.Teban));
    setOutPosition(game, scene, position);
}

namespace {
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
} // namespace

FakeEngineFolder::FakeEngineFolder(const std::string& script) : FakeEngine(linesOf(script)) {}

void runHandshake(FlowFixture& f) {
    // Each poll comes once the engine has written something, as the real five seconds would allow.
    const EngineProcess& channel = f.flow.dialogue().channel();
    while (f.host.timer(Timer::Handshake)) {
        for (int waited = 0; waited < 20000 && channel.engineAlive() && !channel.outputWaiting();
             waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the rest of a burst of lines
        f.flow.handshakeTick();
    }
}

bool awaitEngineAnswer(FlowFixture& f, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        f.flow.answerTick();
        if (f.host.timer(Timer::Animation) || f.game.TaikyokuJoutai == JOUTAI_NO_GAME) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void awaitEngineAnswerInRealTime(FlowFixture& f) {
    using namespace std::chrono;
    const auto waiting = [&] {
        return f.game.TaikyokuJoutai == JOUTAI_LOCKED && !f.host.timer(Timer::Animation);
    };
    while (waiting() && (f.host.timer(Timer::Answer) || f.host.timer(Timer::Clock))) {
        const bool answerDue = f.host.timer(Timer::Answer);
        const auto answerAt = f.host.startedAt[Timer::Answer] + milliseconds(900);
        const auto clockAt = f.host.startedAt[Timer::Clock] + milliseconds(1000);
        const bool clockFirst = f.host.timer(Timer::Clock) && (!answerDue || clockAt <= answerAt);
        std::this_thread::sleep_until(clockFirst ? clockAt : answerAt);
        if (clockFirst) {
            f.host.startedAt[Timer::Clock] = clockAt; // a repeating timer keeps its rhythm
            f.flow.clockTick();
        } else {
            f.flow.answerTick();
        }
    }
}

void finishGlide(FlowFixture& f) {
    for (int tick = 0; tick < 40 && f.host.timer(Timer::Animation); ++tick) f.flow.animationTick();
}

} // namespace kesuramo::testing
