// Real engines from the system, through the same dialogue and channel the program uses: the
// handshake, one move request and the farewell.
#include "engine/UsiDialogue.h"
#include "game/Notation.h"
#include "tests/support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace kesuramo;
using namespace kesuramo::testing;

namespace {

struct RealEngine {
    const char* name;
    const char* path;
};
void PrintTo(const RealEngine& c, std::ostream* os) {
    *os << c.name;
}

class RealEngineGame : public ::testing::TestWithParam<RealEngine> {};

// Calls the handshake tick only once the engine has written something, as five seconds between
// polls would let it; a short pause lets a burst of lines arrive whole.
void runHandshake(UsiDialogue& dialogue, const RecordingDialogueHost& host) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (host.timer(Timer::Handshake) && std::chrono::steady_clock::now() < deadline) {
        if (!waitUntil([&] { return dialogue.channel().outputWaiting(); }, 30s)) break;
        std::this_thread::sleep_for(50ms);
        dialogue.handshakeTick();
    }
}

TEST_P(RealEngineGame, HandshakeMoveAndQuit) {
    if (!std::filesystem::exists(GetParam().path)) GTEST_SKIP() << GetParam().path << " is not installed";
    const std::set<int> before = openDescriptors();
    Game game = newGame(SENTE); // the engine opens the game
    RecordingDialogueHost host;
    {
        UsiDialogue dialogue(logOf(game), host);
        dialogue.start({GetParam().path, {}, STRENGTH_FULL, TimeFieldOrder::Auto});
        runHandshake(dialogue, host);
        ASSERT_EQ(dialogue.caption(), "対局開始") << ::testing::PrintToString(game.records.receivedLog);
        EXPECT_LE(dialogue.handshakePolls(), UsiDialogue::HANDSHAKE_POLLS + 1);

        dialogue.statusPanelClicked();
        GoTimes times;
        times.byoyomiMs = 500;
        dialogue.requestMove(positionLineWithoutMoves(game), {times});
        EXPECT_EQ(game.records.sentBlock.back(), "go btime 0 wtime 0 byoyomi 500");
        const std::optional<Bestmove> answer = awaitBestmove(dialogue);
        ASSERT_TRUE(answer) << ::testing::PrintToString(game.records.receivedLog);
        const MoveReading move = readUsiMove(answer->move);
        EXPECT_TRUE(move.move) << answer->move << ": " << move.error;

        dialogue.quit();
        EXPECT_EQ(game.records.receivedLog.back(), "エンジンが終了しました（終了コード 0）");
    }
    EXPECT_TRUE(noChildLeft());
    EXPECT_EQ(openDescriptors(), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, RealEngineGame,
                         ::testing::Values(RealEngine{"FairyStockfish", "/usr/games/fairy-stockfish"},
                                           RealEngine{"Gpsshogi", "/usr/games/gpsusi"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
