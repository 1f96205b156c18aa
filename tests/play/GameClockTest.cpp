// The clock on a time source the test moves: nothing here waits for real time to pass.
#include "play/GameClock.h"

#include <gtest/gtest.h>

#include <string>

using namespace kesuramo;
using namespace std::chrono_literals;

namespace {

struct FakeTime {
    GameClock::TimePoint now{};
    GameClock::Source source() {
        return [this] { return now; };
    }
};

std::string senteClock(const Clock& shown) {
    return std::to_string(shown.sente.hours) + ":" + std::to_string(shown.sente.minutes) + ":" +
           std::to_string(shown.sente.seconds);
}

// The clock of a game of `time`, the human playing `human`, and the time it reads.
struct TimedGame {
    FakeTime time;
    GameClock clock{time.source()};
    Clock shown;

    TimedGame(TimeControl control, int human) { setClocks(clock, control, human); }
    // Runs the side's clock for `elapsed`, looked at every `tick`; what the title shows then.
    std::string run(int side, std::chrono::milliseconds elapsed, std::chrono::milliseconds tick = 1000ms) {
        clock.start(side);
        for (auto passed = 0ms; passed < elapsed; passed += tick) {
            time.now += std::min(tick, elapsed - passed);
            showClock(clock, shown);
        }
        return senteClock(shown);
    }
};

} // namespace

TEST(GameClock, OneMinuteThenByoyomiThenTimeOut) {
    TimedGame game({1, 10, 60, 10}, SENTE);
    showClock(game.clock, game.shown);
    EXPECT_EQ(senteClock(game.shown), "0:1:0");
    EXPECT_EQ(game.run(SENTE, 1s), "0:0:59");
    EXPECT_EQ(game.run(SENTE, 59s), "0:0:10") << "main time gone: the byoyomi shows";
    EXPECT_EQ(game.clock.mainLeft(SENTE), 0);
    EXPECT_EQ(game.run(SENTE, 1s), "0:0:9");
    EXPECT_EQ(game.run(SENTE, 8s), "0:0:1");
    EXPECT_FALSE(game.clock.outOfTime(SENTE));
    EXPECT_EQ(game.run(SENTE, 1s), "0:0:0");
    EXPECT_TRUE(game.clock.outOfTime(SENTE)) << "70 seconds end the byoyomi";
}

// Time-out is the measured moment itself, not the next second's tick.
TEST(GameClock, TimeOutAtTheMeasuredMoment) {
    TimedGame game({0, 3, 60, 10}, SENTE);
    game.clock.start(SENTE);
    game.time.now += 2999ms;
    EXPECT_FALSE(game.clock.outOfTime(SENTE));
    EXPECT_EQ(game.clock.byoyomiLeft(SENTE), 1);
    game.time.now += 1ms;
    EXPECT_TRUE(game.clock.outOfTime(SENTE));
    showClock(game.clock, game.shown);
    EXPECT_EQ(game.shown.sente.seconds, 0);
}

TEST(GameClock, NoMainTimeKeepsHoursAndMinutesShown) {
    TimedGame game({0, 30, 60, 10}, SENTE);
    game.shown.sente.hours = 0;
    game.shown.sente.minutes = 0;
    EXPECT_EQ(game.run(SENTE, 1s), "0:0:29");
    EXPECT_EQ(game.clock.mainLeft(SENTE), 0);
}

// The times come from what was measured, never from how often anyone looked.
TEST(GameClock, ATickOfAnyIntervalShowsTheSameTimes) {
    for (const auto tick : {1000ms, 250ms, 333ms, 1500ms, 7000ms}) {
        TimedGame game({1, 10, 60, 10}, SENTE);
        EXPECT_EQ(game.run(SENTE, 21s, tick), "0:0:39") << tick.count();
        EXPECT_EQ(game.run(SENTE, 44s, tick), "0:0:5") << tick.count();
        EXPECT_EQ(game.clock.byoyomiLeft(SENTE), 5000) << tick.count();
    }
}

TEST(GameClock, OnlyTheRunningSidesClockMoves) {
    TimedGame game({60, 10, 60, 10}, GOTE); // the engine plays sente
    game.clock.start(SENTE);
    game.time.now += 1500ms;
    EXPECT_EQ(game.clock.mainLeft(SENTE), 3598500);
    EXPECT_EQ(game.clock.mainLeft(GOTE), 3600000);
    game.clock.start(GOTE); // the other side's clock starts: sente's stops
    game.time.now += 500ms;
    EXPECT_EQ(game.clock.mainLeft(SENTE), 3598500);
    EXPECT_EQ(game.clock.mainLeft(GOTE), 3599500);
    game.clock.stop();
    game.time.now += 10s;
    EXPECT_EQ(game.clock.mainLeft(GOTE), 3599500) << "a stopped clock stands";
    EXPECT_EQ(game.clock.running(), 0);
}

TEST(GameClock, SidesTakeTheirOwnSettings) {
    TimedGame game({30, 20, 60, 10, 5, 2}, GOTE);
    EXPECT_EQ(game.clock.mainLeft(SENTE), 3600000);
    EXPECT_EQ(game.clock.byoyomiLeft(SENTE), 10000);
    EXPECT_EQ(game.clock.setting(SENTE).incrementMs, 2000);
    EXPECT_EQ(game.clock.mainLeft(GOTE), 30 * 60000);
    EXPECT_EQ(game.clock.byoyomiLeft(GOTE), 20000);
    EXPECT_EQ(game.clock.setting(GOTE).incrementMs, 5000);
}

TEST(GameClock, ZeroByoyomiLosesOnlyWhenTheMainTimeIsGone) {
    TimedGame game({1, 0, 60, 10}, SENTE);
    game.run(SENTE, 59s);
    EXPECT_FALSE(game.clock.outOfTime(SENTE));
    game.run(SENTE, 1s);
    EXPECT_TRUE(game.clock.outOfTime(SENTE));

    TimedGame noTime({0, 0, 60, 10}, SENTE);
    EXPECT_TRUE(noTime.clock.outOfTime(SENTE));
}

// Each move gives its side a full byoyomi again; the time a move took leaves its pauses out.
TEST(GameClock, ByoyomiIsFullAgainAfterEachMove) {
    TimedGame game({0, 10, 0, 10}, SENTE);
    game.run(SENTE, 7s);
    EXPECT_EQ(game.clock.byoyomiLeft(SENTE), 3000);
    game.clock.stop(); // 環境設定 is open
    game.time.now += 30s;
    game.run(SENTE, 1200ms);
    EXPECT_EQ(game.clock.moveDone(SENTE), 8200ms);
    EXPECT_EQ(game.clock.byoyomiLeft(SENTE), 10000);
    EXPECT_EQ(game.clock.running(), 0);
    EXPECT_EQ(game.clock.byoyomiLeft(GOTE), 10000) << "the other side's byoyomi was never touched";
}

// Fischer: each move of a side adds its increment to its main time, also once the main time had
// run out into the byoyomi; the other side gets nothing.
TEST(GameClock, IncrementIsAddedAfterEachMoveOfThatSide) {
    TimedGame game({1, 10, 1, 0, 5, 3}, SENTE);
    game.run(SENTE, 20s);
    game.clock.moveDone(SENTE);
    EXPECT_EQ(game.clock.mainLeft(SENTE), 45000);
    EXPECT_EQ(game.clock.mainLeft(GOTE), 60000);
    game.run(GOTE, 2s);
    game.clock.moveDone(GOTE);
    EXPECT_EQ(game.clock.mainLeft(GOTE), 61000);
    EXPECT_EQ(game.run(SENTE, 50s), "0:0:5") << "45 s of main time gone, 5 s into the byoyomi";
    game.clock.moveDone(SENTE);
    EXPECT_EQ(game.clock.mainLeft(SENTE), 5000);
    EXPECT_EQ(game.clock.byoyomiLeft(SENTE), 10000);
    game.run(GOTE, 64s);
    EXPECT_TRUE(game.clock.outOfTime(GOTE)) << "an increment without byoyomi still runs out";
}

TEST(GameClock, TitleFieldsShowHoursMinutesAndSecondsRoundedUp) {
    struct Case {
        const char* name;
        std::chrono::milliseconds used;
        const char* shown;
    };
    const Case cases[] = {
        {"nothing used", 0ms, "1:30:0"},          {"a moment used still shows the whole", 1ms, "1:30:0"},
        {"a second used", 1000ms, "1:29:59"},     {"just under an hour and a half left", 1801ms, "1:29:59"},
        {"into the last hour", 1801s, "0:59:59"},
    };
    for (const Case& c : cases) {
        TimedGame game({90, 10, 60, 10}, SENTE);
        game.clock.start(SENTE);
        game.time.now += c.used;
        showClock(game.clock, game.shown);
        EXPECT_EQ(senteClock(game.shown), c.shown) << c.name;
        EXPECT_EQ(game.shown.gote.hours, 1) << "gote's hour";
        EXPECT_EQ(game.shown.gote.minutes, 0);
        EXPECT_EQ(game.shown.gote.seconds, 0);
    }
}

// What the human hears when `mainMs` of main time and `byoyomiMs` of byoyomi are left.
TEST(GameClock, CountdownByTimeLeft) {
    struct Case {
        const char* name;
        int mainMs, byoyomiMs;
        std::string sample;
    };
    const Case cases[] = {
        {"main time left", 5000, 10000, ""},
        {"main time just gone, full byoyomi of 30", 0, 30000, BYOYOMI_30_WAV},
        {"more than 30 left", 0, 45000, ""},
        {"between the marks", 0, 25000, ""},
        {"20 left", 0, 20000, BYOYOMI_20_WAV},
        {"11 left", 0, 11000, ""},
        {"10 left is the tone, not a tick", 0, 10000, BYOYOMI_10_WAV},
        {"9 left", 0, 9000, BYOYOMI_TICK_WAV},
        {"a part of the 9th second left still shows 9", 0, 8500, BYOYOMI_TICK_WAV},
        {"last second", 0, 1000, BYOYOMI_TICK_WAV},
        {"time is out", 0, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(countdownSample(c.mainMs, c.byoyomiMs), c.sample) << c.name;
}

// However often the clock ticks, each second of the countdown sounds once, when it first shows; the
// second showing when a turn starts is not heard.
TEST(GameClock, CountdownSoundsEachSecondOnce) {
    for (const int tickMs : {1000, 250, 400}) {
        Countdown countdown;
        countdown.restart(0, 30000);
        std::vector<std::string> heard;
        for (int usedMs = tickMs; usedMs <= 30000; usedMs += tickMs)
            if (const std::string sample = countdown.tick(0, 30000 - usedMs); !sample.empty())
                heard.push_back(sample);
        std::vector<std::string> expected = {BYOYOMI_20_WAV, BYOYOMI_10_WAV};
        expected.insert(expected.end(), 9, BYOYOMI_TICK_WAV);
        EXPECT_EQ(heard, expected) << tickMs;
    }
    Countdown fromMainTime;
    fromMainTime.restart(2000, 30000);
    EXPECT_EQ(fromMainTime.tick(1000, 30000), "");
    EXPECT_EQ(fromMainTime.tick(0, 30000), BYOYOMI_30_WAV) << "the byoyomi's first second shows";
    EXPECT_EQ(fromMainTime.tick(0, 29999), "") << "still the 30th second";
}
