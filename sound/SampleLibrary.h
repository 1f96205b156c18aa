#pragma once
// The sample library (GLSoundLibrary1): the wave files beside the program, each decoded at start-up
// to check it, then again whenever it is played.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

// Tells the user what the sound layer cannot do; the program carries on without that sound.
using SoundReport = std::function<void(const std::string& message)>;

// The wave files relative to the program's folder, in the order the library holds them.
inline constexpr std::array<std::string_view, 28> SAMPLE_FILES = {
    "DATA/SOUND/koma1.wav",
    "DATA/SOUND/koma2.wav",
    "DATA/SOUND/koma3.wav",
    "DATA/SOUND/komaT.wav",
    "DATA/SOUND/koma_oute1.wav",
    "DATA/SOUND/koma_oute2.wav",
    "DATA/SOUND/koma_tumi.wav",
    "DATA/SOUND/koma_make.wav",
    "DATA/SOUND/kachi.wav",
    "DATA/SOUND/make.wav",
    "DATA/SOUND/kankyou/hototogisu1.wav",
    "DATA/SOUND/kankyou/kaeru1.wav",
    "DATA/SOUND/kankyou/kakkou1.wav",
    "DATA/SOUND/kankyou/kohrogi2.wav",
    "DATA/SOUND/kankyou/semi_minmin.wav",
    "DATA/SOUND/kankyou/semi_tukutuku2.wav",
    "DATA/SOUND/kankyou/sisiodoshi1.wav",
    "DATA/SOUND/kankyou/suzumushi.wav",
    "DATA/SOUND/kankyou/tobi1.wav",
    "DATA/SOUND/kankyou/uguisu2.wav",
    "DATA/SOUND/byoyomi_tick.wav",
    "DATA/SOUND/byoyomi30.wav",
    "DATA/SOUND/byoyomi20.wav",
    "DATA/SOUND/byoyomi10.wav",
    "DATA/SOUND/sennichite.wav",
    "DATA/SOUND/jishogi.wav",
    "DATA/SOUND/nyugyoku_kachi.wav",
    "DATA/SOUND/hansoku_make.wav",
};

// 環境音 0..9, numbered as the ambience draw picks them.
inline constexpr std::array<std::string_view, 10> KANKYOU_SAMPLES = {
    "hototogisu1.wav",    "kaeru1.wav",      "kakkou1.wav",   "kohrogi2.wav", "semi_minmin.wav",
    "semi_tukutuku2.wav", "sisiodoshi1.wav", "suzumushi.wav", "tobi1.wav",    "uguisu2.wav",
};

struct Sample {
    std::string name;         // the file name without folder: the name it is played by
    std::vector<int16_t> pcm; // mono, so that every sound is placed in the scene; empty if unreadable
    int sampleRate = 0;
    std::filesystem::path file;
    bool released = false; // its sound was let go, to be decoded again from the file when played
};

class SampleLibrary {
  public:
    // Adds the file as a sample named by its file name. A file that cannot be read becomes a silent
    // sample and is reported, once, here.
    void addSample(const std::filesystem::path& file, const SoundReport& report);

    const Sample* find(std::string_view name) const; // nullptr for a name never added
    const std::vector<Sample>& samples() const { return samples_; }
    // Lets every sample's sound go, keeping its name: a sample is decoded again from its file each
    // time it is played, and the output holds only the sounds it plays.
    void releasePcm();
    // The sample's sound, as held or decoded again; empty when unreadable, then or now.
    std::vector<int16_t> pcmOf(const Sample& sample) const;

  private:
    std::vector<Sample> samples_;
};

// The library as the main window fills it at start-up: SAMPLE_FILES under the program's folder.
SampleLibrary loadSampleLibrary(const std::filesystem::path& programFolder, const SoundReport& report);

} // namespace kesuramo
