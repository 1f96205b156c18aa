/*
 * Sets out positions for a FlowFixture and drives its GameFlow the way the main window's timers
 * and engine watch would. The handshake is ticked while its timer runs, engine output is read as
 * it arrives, and the clock ticks on a 1000 ms rhythm. Each loop reads the RecordingHost's timer
 * flags to see when the flow has moved on.
 */
#include "tests/support/GameFlowTestSupport.h"

#include "game/Notation.h"
#include "game/Piece.h"
#include "game/Sfen.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace kesuramo::testing {

void FlowFixture::layOut(const std::map<int, std::pair<int, int>>& squares, int idleOwner) {
    Position position;
    // Counts, per kind, the pieces left off the board; only the kinds from Pawn to Rook go into
    // the hand below.
    int rest[PIECE_KIND_COUNT + 1] = {};
    for (int koma = 1; koma <= PIECE_OBJECT_COUNT; ++koma) {
        const PieceKind kind = objectKind(koma);
        const auto placed = squares.find(koma);
        if (placed == squares.end()) {
            ++rest[static_cast<int>(kind)];
            continue;
        }
        const auto [suji, dan] = placed->second;
        // Objects 1-20 go to sente and the rest to gote, whichever side owns the hand.
        position.put({uint8_t(suji), uint8_t(dan)}, Piece(sideOf(koma <= 20 ? SENTE : GOTE), kind));
    }
    for (int kind = static_cast<int>(PieceKind::Pawn); kind <= static_cast<int>(PieceKind::Rook); ++kind)
        position.setHandCount(sideOf(idleOwner), static_cast<PieceKind>(kind), rest[kind]);
    // The side to move is kept from the game's current position.
    position.setSideToMove(game.position.sideToMove());
    flow.setOut(position);
}

bool FlowFixture::setUp(std::string_view sfen) {
    const SfenReading reading = readPlayableSfen(sfen);
    // An unplayable SFEN leaves the flow's position as it was.
    if (!reading.position) return false;
    flow.setOut(*reading.position);
    return true;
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
        // Waits in 10 ms steps, for up to 20 s, until the engine writes or dies, then ticks
        // anyway, so a silent engine still lets the handshake time out.
        for (int waited = 0; waited < 20000 && channel.engineAlive() && !channel.outputWaiting();
             waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the rest of a burst of lines
        f.flow.handshakeTick();
    }
}

bool awaitEngineAnswer(FlowFixture& f, int timeoutMs) {
    using namespace std::chrono;
    const EngineProcess& channel = f.flow.dialogue().channel();
    const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
    while (steady_clock::now() < deadline) {
        // With both streams closed only the engine's end is left to notice.
        if (!channel.waitForOutput(20)) std::this_thread::sleep_for(milliseconds(2));
        f.flow.engineOutputArrived();
        // The answer counts once the glide's animation timer runs or the game has ended; any other
        // output keeps the loop reading until the deadline.
        if (f.host.timer(Timer::Animation) || f.flow.phase() == GamePhase::NoGame) return true;
    }
    return false;
}

void awaitEngineAnswerInRealTime(FlowFixture& f) {
    using namespace std::chrono;
    const auto waiting = [&] {
        return f.flow.phase() == GamePhase::Locked && !f.host.timer(Timer::Animation);
    };
    const EngineProcess& channel = f.flow.dialogue().channel();
    while (waiting() && f.host.timer(Timer::Clock)) {
        const auto tickAt = f.host.startedAt[Timer::Clock] + milliseconds(1000);
        const auto untilTick = duration_cast<milliseconds>(tickAt - steady_clock::now()).count();
        // With the timer started at t and output at t+300 ms, the output is handled and the next
        // wait is about 700 ms; if no output comes, the loop sleeps until t+1000 and ticks.
        if (untilTick > 0 && channel.waitForOutput(int(untilTick))) {
            f.flow.engineOutputArrived();
            continue;
        }
        std::this_thread::sleep_until(tickAt);
        f.host.startedAt[Timer::Clock] = tickAt; // a repeating timer keeps its rhythm
        f.flow.clockTick();
    }
}

void finishGlide(FlowFixture& f) {
    // At most 40 ticks, so a glide that never ends cannot hang the test.
    for (int tick = 0; tick < 40 && f.host.timer(Timer::Animation); ++tick) f.flow.animationTick();
}

} // namespace kesuramo::testing
