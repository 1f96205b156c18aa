#pragma once
// Wave files written for the tests, OpenAL Soft's output chosen per test binary, and recordings read back.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo::testing {

// A folder of its own under the system's temporary folder, removed again at the end.
class TempFolder {
  public:
    explicit TempFolder(std::string_view purpose);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct Tone {
    double seconds = 0.15;
    double frequency = 440;
    double amplitude = 0.5;
    int channels = 1;
};

void writeTone(const std::filesystem::path& file, const Tone& tone);

// Frequency of the test tone written for each sample: distinct, so a recording tells them apart.
double toneFrequencyOf(std::string_view sampleName);

// A program folder holding every wave file as a short tone; a test may overwrite one with writeTone.
void writeSoundFolder(const std::filesystem::path& programFolder, double seconds = 0.15);

// Points ALSOFT_CONF at a configuration file with this text, whatever ALSOFT_DRIVERS the caller's
// environment sets. Call in main(), before any OpenAL call.
void useOpenAlConfig(const std::filesystem::path& folder, const std::string& text);

struct Recording {
    std::vector<float> left, right;
    int sampleRate = 0;

    double seconds(size_t frames) const { return double(frames) / sampleRate; }
};

Recording readRecording(const std::filesystem::path& file);

// A stretch of frames louder than a threshold on either channel, first to last inclusive.
struct Span {
    size_t first = 0, last = 0;
    size_t frames() const { return last - first + 1; }
};
// The sounds of a recording, told apart by at least `gapSeconds` of quiet between them.
std::vector<Span> audibleBursts(const Recording& recording, float threshold = 0.002f,
                                double gapSeconds = 0.02);

float peak(const std::vector<float>& channel);
double rms(const std::vector<float>& channel, size_t first, size_t last);
// From the rising zero crossings of the left channel between two frames.
double toneFrequency(const Recording& recording, size_t first, size_t last);

} // namespace kesuramo::testing
