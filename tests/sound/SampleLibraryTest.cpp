/*
 * Tests loading the sound samples from a program folder into a SampleLibrary. loadSampleLibrary
 * walks the sample files and decodes each one to mono 16-bit PCM. It passes a message to the
 * report callback for every file that is missing or broken, and that file stays in the list with
 * empty PCM. find looks a sample up by file name, and releasePcm drops the decoded data. After a
 * release, pcmOf decodes the sample again from its file each time it is asked.
 */
#include "sound/SampleLibrary.h"
#include "tests/sound/TestSounds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace kesuramo;
using namespace kesuramo::testing;

TEST(SampleLibrary, HoldsTheTwentyWavesInOrderByFileName) {
    TempFolder program("library");
    writeSoundFolder(program.path());
    std::vector<std::string> reports;
    const SampleLibrary library =
        loadSampleLibrary(program.path(), [&](const std::string& m) { reports.push_back(m); });

    EXPECT_TRUE(reports.empty());
    const std::vector<std::string> names = {
        "koma1.wav",          "koma2.wav",          "koma3.wav",        "komaT.wav",     "koma_oute1.wav",
        "koma_oute2.wav",     "koma_tumi.wav",      "koma_make.wav",    "kachi.wav",     "make.wav",
        "hototogisu1.wav",    "kaeru1.wav",         "kakkou1.wav",      "kohrogi2.wav",  "semi_minmin.wav",
        "semi_tukutuku2.wav", "sisiodoshi1.wav",    "suzumushi.wav",    "tobi1.wav",     "uguisu2.wav",
        "byoyomi_tick.wav",   "byoyomi30.wav",      "byoyomi20.wav",    "byoyomi10.wav", "sennichite.wav",
        "jishogi.wav",        "nyugyoku_kachi.wav", "hansoku_make.wav",
    };
    // The expected list runs in library order: ten piece and result sounds, then the ten ambience
    // sounds, then the countdown and special result sounds.
    ASSERT_EQ(library.samples().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const Sample& sample = library.samples()[i];
        EXPECT_EQ(sample.name, names[i]);
        // find hands back the very element held in samples(), not a copy.
        EXPECT_EQ(library.find(names[i]), &sample);
        EXPECT_EQ(sample.sampleRate, 22050);
        // writeSoundFolder's tones last 0.15 s at 22050 Hz, so about 3307 values. One value per
        // frame shows the data is mono.
        EXPECT_NEAR(double(sample.pcm.size()), 0.15 * 22050, 1.0);
    }
    // KANKYOU_SAMPLES indexes line up with library positions 10 to 19, which is how an ambience
    // draw maps to a sample.
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(KANKYOU_SAMPLES[k], names[10 + k]);
    EXPECT_EQ(library.find("koma4.wav"), nullptr);
}

TEST(SampleLibrary, ShippedWavesBesideTheProgramAllLoad) {
    // Reading /proc/self/exe finds the folder of the test binary, where the real sound files sit.
    // This works only on Linux.
    const std::filesystem::path programFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
    std::vector<std::string> reports;
    const SampleLibrary library =
        loadSampleLibrary(programFolder, [&](const std::string& m) { reports.push_back(m); });
    EXPECT_EQ(reports, std::vector<std::string>{});
    for (const Sample& sample : library.samples()) EXPECT_FALSE(sample.pcm.empty()) << sample.name;
}

TEST(SampleLibrary, StereoWaveIsMixedDownToOneChannel) {
    TempFolder program("stereo");
    const auto file = program.path() / "komaT.wav";
    // Both channels carry the same 0.5-amplitude tone.
    writeTone(file, {.seconds = 0.05, .frequency = 500, .amplitude = 0.5, .channels = 2});
    SampleLibrary library;
    library.addSample(file, {});
    const Sample* sample = library.find("komaT.wav");
    ASSERT_NE(sample, nullptr);
    ASSERT_FALSE(sample->pcm.empty());
    int16_t loudest = 0;
    for (int16_t value : sample->pcm) loudest = std::max<int16_t>(loudest, value);
    // A peak near 0.5 rather than 1.0 shows the two channels are averaged, not summed.
    EXPECT_NEAR(loudest / 32767.0, 0.5, 0.01);
}

TEST(SampleLibrary, MissingOrUnreadableWaveIsSilentAndNamedOnce) {
    TempFolder program("broken");
    writeSoundFolder(program.path());
    // The three cases below cover a missing file, a file holding only a few bytes after a RIFF
    // tag, and a real wave cut to two thirds of its size.
    std::filesystem::remove(program.path() / "DATA/SOUND/koma2.wav");
    std::ofstream(program.path() / "DATA/SOUND/kankyou/tobi1.wav") << "RIFF but nothing else";
    const auto cut = program.path() / "DATA/SOUND/kankyou/uguisu2.wav";
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) * 2 / 3);
    std::vector<std::string> reports;
    const SampleLibrary library =
        loadSampleLibrary(program.path(), [&](const std::string& m) { reports.push_back(m); });

    // Each broken file is reported exactly once, in library order. The cut file's message adds a
    // note that it ends early.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_NE(reports[0].find("DATA/SOUND/koma2.wav"), std::string::npos) << reports[0];
    EXPECT_NE(reports[1].find("DATA/SOUND/kankyou/tobi1.wav"), std::string::npos) << reports[1];
    EXPECT_NE(reports[2].find("DATA/SOUND/kankyou/uguisu2.wav (ファイルが途中で切れています)"),
              std::string::npos)
        << reports[2];
    // A broken file still holds its place, so the sample count does not shrink.
    ASSERT_EQ(library.samples().size(), SAMPLE_FILES.size());
    EXPECT_TRUE(library.find("koma2.wav")->pcm.empty());
    EXPECT_TRUE(library.find("tobi1.wav")->pcm.empty());
    EXPECT_TRUE(library.find("uguisu2.wav")->pcm.empty());
    EXPECT_FALSE(library.find("koma1.wav")->pcm.empty());
}

TEST(SampleLibrary, SoundLetGoIsDecodedAgainFromItsFileOrIsSilentOnceTheFileIsGone) {
    TempFolder program("again");
    writeSoundFolder(program.path());
    SampleLibrary library = loadSampleLibrary(program.path(), {});
    const std::vector<int16_t> heard = library.find("koma1.wav")->pcm;
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(library.pcmOf(*library.find("koma1.wav")), heard) << "held, not yet let go";

    // Removing koma2 after the release shows that a released sample can only come back from its
    // file.
    library.releasePcm();
    std::filesystem::remove(program.path() / "DATA/SOUND/koma2.wav");
    EXPECT_TRUE(library.find("koma1.wav")->pcm.empty());
    EXPECT_EQ(library.pcmOf(*library.find("koma1.wav")), heard);
    EXPECT_EQ(library.pcmOf(*library.find("koma1.wav")), heard) << "as often as it is played";
    EXPECT_TRUE(library.pcmOf(*library.find("koma2.wav")).empty());
}
