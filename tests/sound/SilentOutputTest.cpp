/*
 * Tests the SoundManager on a machine where no output device opens. It reports
 * NO_SOUND_DEVICE_MESSAGE once at start-up and still loads every sample. Effect, listener and
 * ambience calls keep their names, counts and volumes, so game logic runs the same, and the
 * emitters only never play.
 */
#include "play/SoundEffects.h"
#include "sound/SoundManager.h"
#include "tests/sound/TestSounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kesuramo;
using namespace kesuramo::testing;

TEST(SilentOutput, SaysOnceThatThereIsNoDeviceAndPlaysOnSilently) {
    TempFolder program("silent");
    writeSoundFolder(program.path());
    std::vector<std::string> reports;
    SoundManager sound(program.path(), [&](const std::string& m) { reports.push_back(m); });

    EXPECT_FALSE(sound.hasOutput());
    // The missing device is the only report, even though every sample file is present.
    EXPECT_EQ(reports, std::vector<std::string>{std::string(NO_SOUND_DEVICE_MESSAGE)});
    EXPECT_EQ(sound.library().samples().size(), SAMPLE_FILES.size());

    sound.moveListener({0, 5, 0}, {0, -1, 0}, {0, 0, -1});
    sound.playEffect("koma1.wav");
    sound.playEffect("komaT.wav");
    EXPECT_EQ(sound.effectsEmitter().sampleName(), "komaT.wav");
    // The emitter keeps the last requested name even though nothing plays.
    EXPECT_FALSE(sound.effectsEmitter().isPlaying());

    sound.ambience().restart(7, 0);
    for (int i = 0; i < 5; ++i) sound.ambience().step(7);
    EXPECT_EQ(sound.ambienceEmitter().sampleName(), "hototogisu1.wav");
    EXPECT_FLOAT_EQ(sound.ambienceEmitter().volume(), 0.7f);
    EXPECT_EQ(reports.size(), 1u) << "nothing after start-up reports again";
}

TEST(SilentOutput, EmptyEffectLeavesTheEmitterAlone) {
    TempFolder program("silent-empty");
    SoundManager sound(program.path());
    sound.playEffect("make.wav");
    // The sample that effectSampleFor gives for Jikangire does not replace make.wav as the
    // emitter's name.
    sound.playEffect(effectSampleFor(SoundEvent::Jikangire));
    EXPECT_EQ(sound.effectsEmitter().sampleName(), "make.wav");
}

// No output device can open in this binary: OpenAL Soft is told to write into a file whose folder is a
// plain file, so every test sees what a machine without a sound card gives.
int main(int argc, char** argv) {
    // The conf file's folder is itself a file, so no wave output path can be created under it.
    TempFolder configFolder("silent-config");
    useOpenAlConfig(configFolder.path(), "[general]\ndrivers=wave\n[wave]\nfile=" +
                                             (configFolder.path() / "alsoft.conf" / "out.wav").string() +
                                             "\n");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
