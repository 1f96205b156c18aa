/*
 * Records everything the SoundManager plays and checks what is heard. main points OpenAL Soft's
 * wave driver at one stereo 44100 Hz file. Each test builds a manager inside WaveOutput::record,
 * plays, and ends the manager's scope, which closes the device. readRecording then loads the file,
 * and the helpers find audible bursts, their length, frequency, peak and loudness per channel.
 * Sample tones get their frequency from toneFrequencyOf, so a burst's pitch tells which sample was
 * heard.
 */
#include "sound/SoundManager.h"
#include "tests/sound/TestSounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace kesuramo;
using namespace kesuramo::testing;

namespace {

// Where OpenAL Soft writes everything this process plays; main() sets it before the library starts.
std::filesystem::path recordingFile;

// Real-time waits let the output actually play the sound out.
void waitSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Waits for a sample to play to its end, so a busy machine cannot cut a test's sound short.
void waitUntilQuiet(const SoundEmitter& emitter) {
    // 300 waits of 10 ms allow at most about 3 s before giving up.
    for (int i = 0; i < 300 && emitter.isPlaying(); ++i) waitSeconds(0.01);
    EXPECT_FALSE(emitter.isPlaying());
}

// The output runs in real time: every test plays tenths of a second and then closes the device, which
// completes the recording.
struct WaveOutput : ::testing::Test {
    // Each test gets a fresh program folder, so tones rewritten by one test do not leak into
    // another.
    TempFolder program{"output"};
    std::vector<std::string> reports;

    void SetUp() override { writeSoundFolder(program.path()); }

    Recording record(const std::function<void(SoundManager&)>& play) {
        {
            // The manager is built with Idle::KeepRunning rather than the default used by the
            // other test binaries.
            SoundManager sound(
                program.path(), [&](const std::string& m) { reports.push_back(m); },
                SoundManager::Idle::KeepRunning);
            EXPECT_TRUE(sound.hasOutput());
            play(sound);
        }
        // The manager's scope has closed by now, so the device is shut and the file is complete
        // before it is read.
        return readRecording(recordingFile);
    }

    double seconds(const Recording& recording, const Span& span) const {
        return recording.seconds(span.frames());
    }
    double frequency(const Recording& recording, const Span& span) const {
        // Measures pitch over the span's frames in the left channel.
        return toneFrequency(recording, span.first, span.last);
    }
};

} // namespace

TEST_F(WaveOutput, EffectIsHeardFromTheBoardForItsLength) {
    const Recording recording = record([](SoundManager& sound) {
        sound.playEffect("koma1.wav");
        waitUntilQuiet(sound.effectsEmitter());
    });
    EXPECT_TRUE(reports.empty());
    const auto bursts = audibleBursts(recording);
    ASSERT_EQ(bursts.size(), 1u);
    // One 0.15 s tone gives one burst of about that length; 0.02 s allows for output timing.
    EXPECT_NEAR(seconds(recording, bursts[0]), 0.15, 0.02);
    EXPECT_NEAR(frequency(recording, bursts[0]), toneFrequencyOf("koma1.wav"), 6.0);
    // The camera starts 7.1 above the board: the tone of amplitude 0.5 arrives at about 1/7.1.
    EXPECT_NEAR(peak(recording.left), 0.5 / 7.1 * 0.7071, 0.01);
    // The board centre sits straight ahead, so both ear levels match within 0.002.
    EXPECT_NEAR(peak(recording.right), peak(recording.left), 0.002);
}

TEST_F(WaveOutput, NewEffectCutsTheOldOneOff) {
    // A long 520 Hz tone and a short 1250 Hz tone make the cut audible as a change of pitch.
    writeTone(program.path() / "DATA/SOUND/koma3.wav", {.seconds = 0.8, .frequency = 520});
    writeTone(program.path() / "DATA/SOUND/komaT.wav", {.seconds = 0.1, .frequency = 1250});
    double secondsBetween = 0;
    const Recording recording = record([&](SoundManager& sound) {
        sound.playEffect("koma3.wav");
        const auto firstStarted = std::chrono::steady_clock::now();
        waitSeconds(0.15);
        sound.playEffect("komaT.wav");
        secondsBetween =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - firstStarted).count();
        EXPECT_EQ(sound.effectsEmitter().sampleName(), "komaT.wav");
        waitUntilQuiet(sound.effectsEmitter());
    });
    // The first tone lasts 0.8 s, so a switch after 0.7 s might no longer cut it off and the test
    // would prove nothing.
    ASSERT_LT(secondsBetween, 0.7) << "the machine was too busy for the first effect to be cut";
    const auto bursts = audibleBursts(recording);
    ASSERT_EQ(bursts.size(), 1u) << "the second effect follows the first without a gap";
    // The burst is the part of the first tone that played plus the whole second one, for example
    // 0.15 + 0.1 = 0.25 s.
    EXPECT_NEAR(seconds(recording, bursts[0]), secondsBetween + 0.1, 0.05);
    const size_t tenth = size_t(recording.sampleRate / 10);
    // The first tenth of a second must be the old tone and the last twentieth the new one.
    EXPECT_NEAR(frequency(recording, {bursts[0].first, bursts[0].first + tenth}), 520, 10);
    EXPECT_NEAR(frequency(recording, {bursts[0].last - tenth / 2, bursts[0].last}), 1250, 25);
}

TEST_F(WaveOutput, FinishedSampleFreesTheEmitter) {
    const Recording recording = record([](SoundManager& sound) {
        SoundEmitter& emitter = sound.effectsEmitter();
        sound.playEffect("kachi.wav");
        EXPECT_TRUE(emitter.isPlaying());
        // This start comes while the sample still plays, so it must not restart it.
        emitter.start();
        waitUntilQuiet(emitter);
        waitSeconds(0.1);
        emitter.start();
        EXPECT_TRUE(emitter.isPlaying());
        waitUntilQuiet(emitter);
    });
    const auto bursts = audibleBursts(recording);
    // Two bursts of 0.15 s each show that the ignored start added no time, while the start after
    // the end played it once more.
    ASSERT_EQ(bursts.size(), 2u) << "a start while playing adds nothing; after the end it plays again";
    for (const Span& burst : bursts) EXPECT_NEAR(seconds(recording, burst), 0.15, 0.02);
}

TEST_F(WaveOutput, AmbienceVolumeFollowsTheSlider) {
    std::vector<float> peaks;
    for (int position : {10, 5, 1}) {
        const Recording recording = record([&](SoundManager& sound) {
            sound.ambience().restart(position, 0);
            for (int i = 0; i < 5; ++i) sound.ambience().step(position);
            EXPECT_EQ(sound.ambienceEmitter().sampleName(), "hototogisu1.wav");
            waitUntilQuiet(sound.ambienceEmitter());
        });
        peaks.push_back(peak(recording.left));
    }
    ASSERT_GT(peaks[0], 0.02f);
    // Positions 10, 5 and 1 give volumes 1.0, 0.5 and 0.1, so the peaks scale the same way.
    EXPECT_NEAR(peaks[1] / peaks[0], 0.5, 0.03);
    EXPECT_NEAR(peaks[2] / peaks[0], 0.1, 0.01);
}

// The countdown has an emitter of its own: it neither cuts off a piece's sound nor is cut off by
// the next one, and it plays at the volume the environment window gives it.
TEST_F(WaveOutput, CountdownPlaysBesideTheEffectsAtItsVolume) {
    writeTone(program.path() / "DATA/SOUND/koma3.wav", {.seconds = 0.8, .frequency = 520});
    std::vector<float> peaks;
    for (float volume : {1.0f, 0.4f}) {
        const Recording recording = record([&](SoundManager& sound) {
            // The countdown goes through its own emitter with a volume given per call.
            sound.playCountdown("byoyomi_tick.wav", volume);
            waitUntilQuiet(sound.countdownEmitter());
        });
        const std::vector<Span> bursts = audibleBursts(recording);
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_NEAR(frequency(recording, bursts[0]), toneFrequencyOf("byoyomi_tick.wav"), 25);
        peaks.push_back(peak(recording.left));
    }
    ASSERT_GT(peaks[0], 0.02f);
    // Volume 0.4 against 1.0 must give 0.4 of the peak.
    EXPECT_NEAR(peaks[1] / peaks[0], 0.4, 0.03);

    // Only the expectations inside matter here; the recording is not examined.
    record([](SoundManager& sound) {
        sound.playEffect("koma3.wav");
        sound.playCountdown("byoyomi10.wav", 1.0f);
        EXPECT_TRUE(sound.effectsEmitter().isPlaying()) << "the countdown left the effect alone";
        sound.playEffect("koma1.wav");
        EXPECT_TRUE(sound.countdownEmitter().isPlaying()) << "the next effect left the countdown alone";
        EXPECT_EQ(sound.countdownEmitter().sampleName(), "byoyomi10.wav");
        waitUntilQuiet(sound.effectsEmitter());
    });
}

TEST_F(WaveOutput, VolumeZeroIsSilent) {
    const Recording recording = record([](SoundManager& sound) {
        SoundEmitter& ambience = sound.ambienceEmitter();
        ambience.setVolume(0.0f);
        ambience.setSampleName("uguisu2.wav");
        ambience.start();
        EXPECT_TRUE(ambience.isPlaying());
        waitUntilQuiet(ambience);
    });
    // An empty recording would also peak at 0, so it must hold frames first.
    ASSERT_FALSE(recording.left.empty());
    EXPECT_EQ(peak(recording.left), 0.0f);
    EXPECT_EQ(peak(recording.right), 0.0f);
}

TEST_F(WaveOutput, AmbienceStillPlayingIsNotStartedAgain) {
    // At 1 s this tone still plays when the next draw for it comes due.
    writeTone(program.path() / "DATA/SOUND/kankyou/hototogisu1.wav",
              {.seconds = 1.0, .frequency = toneFrequencyOf("hototogisu1.wav")});
    const Recording recording = record([](SoundManager& sound) {
        Ambience& ambience = sound.ambience();
        SoundEmitter& emitter = sound.ambienceEmitter();
        ambience.restart(10, 0);
        for (int i = 0; i < 5; ++i) ambience.step(10); // draw 0: hototogisu1
        waitSeconds(0.1);
        ASSERT_TRUE(emitter.isPlaying());
        for (int i = 0; i < 5; ++i) ambience.step(10); // draw 0 again, while the first still plays
        // The count resets on the second due draw even though the sample is not started again.
        EXPECT_EQ(ambience.ticksSinceSample(), 0);
        waitUntilQuiet(emitter);
        for (int i = 0; i < 5; ++i) ambience.step(10); // draw 8: tobi1
        EXPECT_EQ(emitter.sampleName(), "tobi1.wav");
        waitUntilQuiet(emitter);
    });
    const auto bursts = audibleBursts(recording);
    ASSERT_EQ(bursts.size(), 2u);
    // A restart about 0.1 s in would stretch the burst past 1.0 s, so exactly 1.0 s means it
    // played once.
    EXPECT_NEAR(seconds(recording, bursts[0]), 1.0, 0.03) << "played once through, not restarted";
    EXPECT_NEAR(frequency(recording, bursts[0]), toneFrequencyOf("hototogisu1.wav"), 8);
    EXPECT_NEAR(frequency(recording, bursts[1]), toneFrequencyOf("tobi1.wav"), 25);
}

TEST_F(WaveOutput, ListenerFollowsTheCamera) {
    struct Side {
        float listenerOffsetX; // from the board centre, the listener looking along -z
        bool rightLouder;
    };
    // A listener 3 to the left of the board, looking along -z with +y up, has the board on its
    // right, and the other way round.
    for (const Side side : {Side{-3.0f, true}, Side{3.0f, false}}) {
        const Recording recording = record([&](SoundManager& sound) {
            sound.moveListener({BOARD_CENTRE.x + side.listenerOffsetX, 0.0f, BOARD_CENTRE.z}, {0, 0, -1},
                               {0, 1, 0});
            sound.playEffect("make.wav");
            waitUntilQuiet(sound.effectsEmitter());
        });
        const auto bursts = audibleBursts(recording);
        ASSERT_EQ(bursts.size(), 1u);
        const double left = rms(recording.left, bursts[0].first, bursts[0].last);
        const double right = rms(recording.right, bursts[0].first, bursts[0].last);
        // A factor of 3 between the ears checks that the side is clear, not merely a small
        // imbalance.
        if (side.rightLouder)
            EXPECT_GT(right, 3 * left);
        else
            EXPECT_GT(left, 3 * right);
    }
}

TEST_F(WaveOutput, MissingSampleIsSilentAndNamedOnce) {
    std::filesystem::remove(program.path() / "DATA/SOUND/koma2.wav");
    const Recording recording = record([](SoundManager& sound) {
        sound.playEffect("koma2.wav");
        EXPECT_FALSE(sound.effectsEmitter().isPlaying());
        sound.playEffect("koma2.wav");
        waitSeconds(0.2);
    });
    // Two plays of the missing sample still give one report, naming its file.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("DATA/SOUND/koma2.wav"), std::string::npos) << reports[0];
    EXPECT_TRUE(audibleBursts(recording).empty());
}

int main(int argc, char** argv) {
    TempFolder outputFolder("wave-output");
    recordingFile = outputFolder.path() / "out.wav";
    // Stereo at 44100 Hz fixes the layout that readRecording and the frame maths in the tests
    // expect.
    useOpenAlConfig(outputFolder.path(), "[general]\ndrivers=wave\nchannels=stereo\nfrequency=44100\n"
                                         "[wave]\nfile=" +
                                             recordingFile.string() + "\n");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
