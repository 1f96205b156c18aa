/*
 * Checks the background ambience: AmbienceRandom always draws the same sequence from 0 to 9, and
 * Ambience counts steps and puts a sample name on a SoundEmitter once a sample is due. The
 * SilentAmbience fixture builds library, buffers, emitter and ambience, each from the one before,
 * with output off, so counts and chosen names can be checked without sound. restart sets volume
 * and interval and resets the count. applySettings sets them but keeps the count. A step at volume
 * 0 neither counts nor draws.
 */
#include "sound/Ambience.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kesuramo;

namespace {

// The ambience step on an emitter without output: the count, the draws and the chosen names are the
// same as with sound, only nothing is heard.
struct SilentAmbience : ::testing::Test {
    // Members are built in declaration order, and each one after this takes the member before it,
    // so their order must stay as it is.
    SampleLibrary library;
    SampleBuffers buffers{library, false};
    SoundEmitter emitter{buffers, BOARD_CENTRE, false};
    Ambience ambience{emitter};

    // Steps until an ambience sample is due; returns how many steps that took.
    int stepsToNextSample(int volume) {
        // Clearing the name first means that a non-empty name afterwards was set by these steps.
        emitter.setSampleName("");
        for (int steps = 1; steps <= 100; ++steps) {
            ambience.step(volume);
            if (!emitter.sampleName().empty()) return steps;
        }
        // Gives 0 when no sample comes within 100 steps, a value that none of the expected counts
        // use.
        return 0;
    }
};

} // namespace

TEST(AmbienceRandom, FirstTenDrawsOfEveryRun) {
    AmbienceRandom random;
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i) draws.push_back(random.draw());
    // The draws are the same on every run, so the samples chosen can be tested exactly.
    EXPECT_EQ(draws, (std::vector<int>{0, 0, 8, 2, 2, 6, 3, 1, 3, 4}));
}

TEST(AmbienceRandom, DrawsStayWithinTheTenSamples) {
    AmbienceRandom random;
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 10000; ++i) {
        const int k = random.draw();
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 9);
        ++seen[size_t(k)];
    }
    // Over 10,000 draws each value is expected about 1,000 times, and fewer than 801 fails the
    // test.
    for (int count : seen) EXPECT_GT(count, 800);
}

TEST_F(SilentAmbience, FirstAmbienceSamplesOfEveryRun) {
    // Slider position 0 gives a sample every 5 steps.
    ambience.restart(7, 0);
    std::vector<std::string> played;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(stepsToNextSample(7), 5);
        played.push_back(emitter.sampleName());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"hototogisu1.wav", "hototogisu1.wav", "tobi1.wav",
                                                "kakkou1.wav", "kakkou1.wav"}));
}

// One interval slider position and the seconds it gives; name becomes the test name.
struct IntervalRow {
    const char* name;
    int interval;
    int kankaku;
};

class AmbienceInterval : public SilentAmbience, public ::testing::WithParamInterface<IntervalRow> {};

TEST_P(AmbienceInterval, SampleIsDueAfterIntervalTicks) {
    const IntervalRow& row = GetParam();
    ambience.restart(7, row.interval);
    // The interval in seconds equals the steps until a sample, so each step counts one second.
    EXPECT_EQ(ambience.intervalSeconds(), row.kankaku);
    EXPECT_EQ(stepsToNextSample(7), row.kankaku);
    // Playing a sample resets the count to 0, so the next one is again a full interval away.
    EXPECT_EQ(ambience.ticksSinceSample(), 0);
    EXPECT_EQ(stepsToNextSample(7), row.kankaku);
}

INSTANTIATE_TEST_SUITE_P(IntervalSlider, AmbienceInterval,
                         ::testing::Values(IntervalRow{"Position0Every5", 0, 5},
                                           IntervalRow{"FormPosition5Every15", 5, 15},
                                           IntervalRow{"Position10Every25", 10, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SilentAmbience, VolumeZeroPlaysNothingAndHoldsTheCount) {
    ambience.restart(7, 0);
    for (int i = 0; i < 3; ++i) ambience.step(7);
    for (int i = 0; i < 100; ++i) ambience.step(0);
    // The 100 silent steps leave the count at 3.
    EXPECT_EQ(ambience.ticksSinceSample(), 3);
    EXPECT_EQ(emitter.sampleName(), "");
    // Three counted steps plus two more reach the interval of 5.
    EXPECT_EQ(stepsToNextSample(7), 2);
    // The first name in the draw sequence comes up, which shows the silent steps drew nothing.
    EXPECT_EQ(emitter.sampleName(), "hototogisu1.wav") << "a silenced stretch draws nothing";
}

TEST_F(SilentAmbience, OkRestartsTheCountEvenWithNothingChanged) {
    // applySettings with the start-up values does not reset the count.
    ambience.applySettings(7, 0);
    for (int i = 0; i < 4; ++i) ambience.step(7);
    EXPECT_EQ(ambience.ticksSinceSample(), 4);
    // restart resets the count even with the same settings.
    ambience.restart(7, 0);
    EXPECT_EQ(ambience.ticksSinceSample(), 0);
    EXPECT_EQ(stepsToNextSample(7), 5);
}

TEST_F(SilentAmbience, StartUpSettingsKeepTheCount) {
    for (int i = 0; i < 4; ++i) ambience.step(7);
    // Position 10 gives 25 seconds without touching the 4 steps already counted.
    ambience.applySettings(3, 10);
    EXPECT_EQ(ambience.ticksSinceSample(), 4);
    EXPECT_EQ(ambience.intervalSeconds(), 25);
}

TEST_F(SilentAmbience, VolumeFollowsTheSliderOnlyThroughOk) {
    EXPECT_FLOAT_EQ(emitter.volume(), 1.0f);
    ambience.applySettings(7, 5);
    // A volume of 7 sets the emitter to 0.7, and 10 sets it to 1.0.
    EXPECT_FLOAT_EQ(emitter.volume(), 0.7f);
    ambience.step(10);
    // step's volume argument decides only whether the step counts; it does not set the emitter's
    // volume.
    EXPECT_FLOAT_EQ(emitter.volume(), 0.7f) << "moving the track bar alone changes nothing";
    ambience.restart(10, 5);
    EXPECT_FLOAT_EQ(emitter.volume(), 1.0f);
    ambience.restart(0, 5);
    EXPECT_FLOAT_EQ(emitter.volume(), 0.0f);
}

TEST(SoundEmitter, VolumeIsClampedToZeroToOne) {
    SampleLibrary library;
    SampleBuffers buffers{library, false};
    SoundEmitter emitter{buffers, BOARD_CENTRE, false};
    // Values above 1 become 1, values below 0 become 0, and values in range are kept.
    emitter.setVolume(1.7f);
    EXPECT_FLOAT_EQ(emitter.volume(), 1.0f);
    emitter.setVolume(-0.2f);
    EXPECT_FLOAT_EQ(emitter.volume(), 0.0f);
    emitter.setVolume(0.4f);
    EXPECT_FLOAT_EQ(emitter.volume(), 0.4f);
}
