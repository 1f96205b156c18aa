#include "play/GameClock.h"

#include <gtest/gtest.h>

#include <string>

using namespace kesuramo;

namespace {

std::string senteClock(const Game& g) {
    return std::to_string(g.clock.SenteJi) + ":" + std::to_string(g.clock.SenteFun) + ":" +
           std::to_string(g.clock.SenteByou);
}

Game gameWith(TimeControl time, int human) {
    Game game;
    game.NingenTeban = human;
    game.CpuTeban = aiteOf(human);
    setClocks(game, time);
    computeClockFields(game);
    return game;
}

} // namespace

TEST(GameClock, OneMinuteThenByoyomiThenTimeOut) {
    Game game = gameWith({1, 10, 60, 10}, SENTE);
    EXPECT_EQ(senteClock(game), "0:1:0");
    EXPECT_EQ(chargeOneSecond(game), ClockTick::Running);
    EXPECT_EQ(senteClock(game), "0:0:59");
    for (int tick = 2; tick <= 59; ++tick) chargeOneSecond(game);
    EXPECT_EQ(chargeOneSecond(game), ClockTick::Running) << "the 60th tick empties the main time";
    EXPECT_EQ(senteClock(game), "0:0:10");
    chargeOneSecond(game);
    EXPECT_EQ(senteClock(game), "0:0:9");
    for (int tick = 62; tick <= 69; ++tick) EXPECT_EQ(chargeOneSecond(game), ClockTick::Running) << tick;
    EXPECT_TRUE(lastSecond(game));
    EXPECT_EQ(chargeOneSecond(game), ClockTick::TimeOut) << "the 70th tick ends the byoyomi";
    EXPECT_EQ(senteClock(game), "0:0:0");
}

TEST(GameClock, NoMainTimeKeepsHoursAndMinutesShown) {
    Game game = gameWith({0, 30, 60, 10}, SENTE);
    game.clock.SenteJi = 0;
    game.clock.SenteFun = 0;
    EXPECT_EQ(chargeOneSecond(game), ClockTick::Running);
    EXPECT_EQ(senteClock(game), "0:0:29");
    EXPECT_EQ(game.clock.MochiJikan[SENTE], 0);
}

TEST(GameClock, EngineClockAsksForAPoll) {
    Game game = gameWith({60, 10, 60, 10}, GOTE); // the engine plays sente, which is to move
    EXPECT_EQ(game.clock.MochiJikan[SENTE], 3600000);
    EXPECT_EQ(chargeOneSecond(game), ClockTick::PollEngine);
    EXPECT_EQ(game.clock.MochiJikan[SENTE], 3599000);
    EXPECT_EQ(game.clock.MochiJikan[GOTE], 3600000);
}

TEST(GameClock, SidesTakeTheirOwnSettings) {
    const Game game = gameWith({30, 20, 60, 10}, GOTE);
    EXPECT_EQ(game.clock.MochiJikan[SENTE], 3600000);
    EXPECT_EQ(game.clock.ByoyomiJikan[SENTE], 10000);
    EXPECT_EQ(game.clock.MochiJikan[GOTE], 30 * 60000);
    EXPECT_EQ(game.clock.ByoyomiJikan[GOTE], 20000);
}

TEST(GameClock, ZeroByoyomiLosesOnlyWhenTheMainTimeIsGone) {
    Game game = gameWith({1, 0, 60, 10}, SENTE);
    for (int tick = 1; tick <= 59; ++tick) ASSERT_EQ(chargeOneSecond(game), ClockTick::Running) << tick;
    EXPECT_EQ(chargeOneSecond(game), ClockTick::TimeOut);

    Game noTime = gameWith({0, 0, 60, 10}, SENTE);
    EXPECT_EQ(chargeOneSecond(noTime), ClockTick::TimeOut);
}

// What the human hears from the tick that leaves them `mainMs` of main time and `byoyomiMs` of
// byoyomi on their own turn, or on the engine's.
TEST(GameClock, CountdownByTimeLeft) {
    struct Case {
        const char* name;
        int mainMs, byoyomiMs;
        bool humanToMove;
        std::string sample;
    };
    const Case cases[] = {
        {"main time left", 5000, 10000, true, ""},
        {"main time just gone, full byoyomi of 30", 0, 30000, true, BYOYOMI_30_WAV},
        {"more than 30 left", 0, 45000, true, ""},
        {"between the marks", 0, 25000, true, ""},
        {"20 left", 0, 20000, true, BYOYOMI_20_WAV},
        {"11 left", 0, 11000, true, ""},
        {"10 left is the tone, not a tick", 0, 10000, true, BYOYOMI_10_WAV},
        {"9 left", 0, 9000, true, BYOYOMI_TICK_WAV},
        {"last second", 0, 1000, true, BYOYOMI_TICK_WAV},
        {"time is out", 0, 0, true, ""},
        {"the engine's byoyomi is silent", 0, 5000, false, ""},
    };
    for (const Case& c : cases) {
        Game game = gameWith({60, 60, 60, 60}, GOTE);
        game.Teban = c.humanToMove ? GOTE : SENTE;
        game.clock.MochiJikan[game.Teban] = c.mainMs;
        game.clock.ByoyomiJikan[game.Teban] = c.byoyomiMs;
        EXPECT_EQ(countdownSample(game), c.sample) << c.name;
    }
}
