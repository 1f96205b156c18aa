/*
 * Tests the ambience stepper Kankyou and its random source KankyouRandom with no output device.
 * The fixture chains a SampleLibrary, SampleBuffers and SoundEmitter into one Kankyou. Each step
 * decides whether an ambience sample is due and which one, and the emitter keeps the chosen name
 * even though nothing is heard. Tests drive it through okClicked, applyTrackBars and step. They
 * then read the chosen name, KankyouCount (steps since the last sample) and KankyouKankaku (the
 * interval in steps).
 */
#include "sound/Kankyou.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kesuramo;

namespace {

// The ambience step on an emitter without output: the count, the draws and the chosen names are the
// same as with sound, only nothing is heard.
struct SilentKankyou : ::testing::Test {
    SampleLibrary library;
    SampleBuffers buffers{library, false};
    SoundEmitter emitter{buffers, BOARD_CENTRE, false};
    Kankyou kankyou{emitter};

    // Steps until an ambience sample is due; returns how many steps that took.
    int stepsToNextSample(int trackBar1Position) {
        // Clearing the name first lets a repeat of the same sample show up as a new one. A result
        // of 0 means nothing was due within 100 steps, and any check against a positive interval
        // then fails.
        emitter.setSampleName("");
        for (int steps = 1; steps <= 100; ++steps) {
            kankyou.step(trackBar1Position);
            if (!emitter.sampleName().empty()) return steps;
        }
        return 0;
    }
};

} // namespace

// The draw sequence is the same from every fresh KankyouRandom. Taken as indexes into
// KANKYOU_SAMPLES, draws 0, 8 and 2 are hototogisu1, tobi1 and kakkou1, the names the fifth test
// expects.
TEST(KankyouRandom, FirstTenDrawsOfEveryRun) {
    KankyouRandom random;
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i) draws.push_back(random.draw());
    EXPECT_EQ(draws, (std::vector<int>{0, 0, 8, 2, 2, 6, 3, 1, 3, 4}));
}

TEST(KankyouRandom, DrawsStayWithinTheTenSamples) {
    KankyouRandom random;
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 10000; ++i) {
        const int k = random.draw();
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 9);
        ++seen[size_t(k)];
    }
    // 10000 draws over ten values average 1000 each, so a count under 800 means some value comes
    // up far too rarely.
    for (int count : seen) EXPECT_GT(count, 800);
}

TEST_F(SilentKankyou, FirstAmbienceSamplesOfEveryRun) {
    kankyou.okClicked(7, 0);
    std::vector<std::string> played;
    for (int i = 0; i < 5; ++i) {
        // With track bar 2 at 0 a sample is due every fifth step.
        EXPECT_EQ(stepsToNextSample(7), 5);
        played.push_back(emitter.sampleName());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"hototogisu1.wav", "hototogisu1.wav", "tobi1.wav",
                                                "kakkou1.wav", "kakkou1.wav"}));
}

struct IntervalRow {
    const char* name;
    int trackBar2Position;
    int kankaku;
};

class KankyouInterval : public SilentKankyou, public ::testing::WithParamInterface<IntervalRow> {};

TEST_P(KankyouInterval, SampleIsDueAfterKankyouKankakuTicks) {
    const IntervalRow& row = GetParam();
    kankyou.okClicked(7, row.trackBar2Position);
    EXPECT_EQ(kankyou.KankyouKankaku(), row.kankaku);
    EXPECT_EQ(stepsToNextSample(7), row.kankaku);
    // Playing a sample resets the count to 0, so the next interval is as long as the first.
    EXPECT_EQ(kankyou.KankyouCount(), 0);
    EXPECT_EQ(stepsToNextSample(7), row.kankaku);
}

// The three rows fit an interval of 5 + 2 × track bar 2 position, for example position 5 gives 5 +
// 10 = 15 steps.
INSTANTIATE_TEST_SUITE_P(TrackBar2, KankyouInterval,
                         ::testing::Values(IntervalRow{"Position0Every5", 0, 5},
                                           IntervalRow{"FormPosition5Every15", 5, 15},
                                           IntervalRow{"Position10Every25", 10, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SilentKankyou, VolumeZeroPlaysNothingAndHoldsTheCount) {
    kankyou.okClicked(7, 0);
    for (int i = 0; i < 3; ++i) kankyou.step(7);
    for (int i = 0; i < 100; ++i) kankyou.step(0);
    // Steps at track bar 1 position 0 neither count nor play, so the count stays where the first
    // three steps left it.
    EXPECT_EQ(kankyou.KankyouCount(), 3);
    EXPECT_EQ(emitter.sampleName(), "");
    // 3 held steps plus 2 more reach the interval of 5. Getting hototogisu1, the result of the
    // first draw, shows that the hundred silent steps drew nothing.
    EXPECT_EQ(stepsToNextSample(7), 2);
    EXPECT_EQ(emitter.sampleName(), "hototogisu1.wav") << "a silenced stretch draws nothing";
}

TEST_F(SilentKankyou, OkRestartsTheCountEvenWithNothingChanged) {
    kankyou.applyTrackBars(7, 0);
    for (int i = 0; i < 4; ++i) kankyou.step(7);
    EXPECT_EQ(kankyou.KankyouCount(), 4);
    kankyou.okClicked(7, 0);
    EXPECT_EQ(kankyou.KankyouCount(), 0);
    EXPECT_EQ(stepsToNextSample(7), 5);
}

TEST_F(SilentKankyou, StartUpSettingsKeepTheCount) {
    for (int i = 0; i < 4; ++i) kankyou.step(7);
    // applyTrackBars sets the interval (position 10 gives 25) but, unlike okClicked, keeps the
    // count at 4.
    kankyou.applyTrackBars(3, 10);
    EXPECT_EQ(kankyou.KankyouCount(), 4);
    EXPECT_EQ(kankyou.KankyouKankaku(), 25);
}

TEST_F(SilentKankyou, VolumeFollowsTrackBar1OnlyThroughOk) {
    EXPECT_FLOAT_EQ(emitter.volume(), 1.0f);
    kankyou.applyTrackBars(7, 5);
    // Track bar 1 at 7 gives 0.7: the volume is the position divided by 10, so 10 gives 1.0 and 0
    // gives 0.0.
    EXPECT_FLOAT_EQ(emitter.volume(), 0.7f);
    kankyou.step(10);
    EXPECT_FLOAT_EQ(emitter.volume(), 0.7f) << "moving the track bar alone changes nothing";
    kankyou.okClicked(10, 5);
    EXPECT_FLOAT_EQ(emitter.volume(), 1.0f);
    kankyou.okClicked(0, 5);
    EXPECT_FLOAT_EQ(emitter.volume(), 0.0f);
}

TEST(SoundEmitter, VolumeIsClampedToZeroToOne) {
    SampleLibrary library;
    SampleBuffers buffers{library, false};
    SoundEmitter emitter{buffers, BOARD_CENTRE, false};
    emitter.setVolume(1.7f);
    EXPECT_FLOAT_EQ(emitter.volume(), 1.0f);
    emitter.setVolume(-0.2f);
    EXPECT_FLOAT_EQ(emitter.volume(), 0.0f);
    emitter.setVolume(0.4f);
    EXPECT_FLOAT_EQ(emitter.volume(), 0.4f);
}
