// The output device sleeps while nothing plays: an open device mixes silence at a cost. OpenAL
// Soft's null output plays in real time like a sound card and can be paused like one.
#include "sound/SoundManager.h"
#include "tests/sound/TestSounds.h"

#include <al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace kesuramo;
using namespace kesuramo::testing;

namespace {

void waitUntilQuiet(const SoundEmitter& emitter) {
    for (int i = 0; i < 300 && emitter.isPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(emitter.isPlaying());
}

} // namespace

TEST(DevicePause, SleepsFromTheStartAndAfterQuietAndASoundWakesIt) {
    TempFolder program("pause");
    writeSoundFolder(program.path());
    SoundManager sound(program.path());
    ASSERT_TRUE(sound.hasOutput());
    EXPECT_TRUE(sound.outputPaused());

    sound.playEffect("koma1.wav");
    EXPECT_FALSE(sound.outputPaused());
    EXPECT_TRUE(sound.effectsEmitter().isPlaying()) << "the effect plays on the woken device";

    waitUntilQuiet(sound.effectsEmitter());
    const auto quiet = SoundManager::Clock::now();
    sound.pauseWhenQuiet(quiet);
    EXPECT_FALSE(sound.outputPaused()) << "a moment of quiet is not yet a pause";
    sound.pauseWhenQuiet(quiet + SoundManager::QUIET_BEFORE_PAUSE);
    EXPECT_TRUE(sound.outputPaused());

    // Ambience wakes it as well.
    sound.ambience().applySettings(10, 0);
    for (int second = 0; second < 5; ++second) sound.ambience().step(10);
    EXPECT_FALSE(sound.outputPaused());
    EXPECT_TRUE(sound.ambienceEmitter().isPlaying());
    sound.pauseWhenQuiet(SoundManager::Clock::now() + SoundManager::QUIET_BEFORE_PAUSE * 10);
    EXPECT_FALSE(sound.outputPaused()) << "never while a sound plays";
}

// Until the first sound the device has no context; the listener placed meanwhile is where that
// sound is heard from.
TEST(DevicePause, ListenerPlacedBeforeTheFirstSoundHearsIt) {
    TempFolder program("listener");
    writeSoundFolder(program.path());
    SoundManager sound(program.path());
    sound.moveListener({1, 2, 3}, {0, 0, -1}, {0, 1, 0});
    sound.moveListener({-1.5f, 6, 2}, {0, -1, 0}, {0, 0, -1});
    sound.playEffect("koma1.wav");
    ASSERT_FALSE(sound.outputPaused());
    ALfloat position[3] = {}, orientation[6] = {};
    alGetListenerfv(AL_POSITION, position);
    alGetListenerfv(AL_ORIENTATION, orientation);
    EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{-1.5f, 6, 2}));
    EXPECT_EQ(std::vector<float>(orientation, orientation + 6), (std::vector<float>{0, -1, 0, 0, 0, -1}));
    sound.moveListener({0, 7, 1}, {0, -1, 0}, {0, 0, -1});
    alGetListenerfv(AL_POSITION, position);
    EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{0, 7, 1})) << "and follows it";
}

// Whatever the caller's environment says, this binary plays through the null output.
int main(int argc, char** argv) {
    TempFolder configFolder("pause-config");
    unsetenv("ALSOFT_DRIVERS");
    useOpenAlConfig(configFolder.path(), "[general]\ndrivers=null\n");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
