/*
 * Helpers shared by the sound tests for files and recordings. TempFolder creates a unique scratch
 * folder and removes it when it goes out of scope. writeTone writes sine waves with libsndfile,
 * and writeSoundFolder fills a program folder with one tone per sample file, its pitch taken from
 * toneFrequencyOf. useOpenAlConfig must run before OpenAL starts so that OpenAL Soft reads the
 * given settings. The analysis functions work on a Recording read back from the wave driver's
 * output file.
 */
#include "tests/sound/TestSounds.h"

#include "sound/SampleLibrary.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>

namespace kesuramo::testing {

namespace {

// Every written tone uses this rate, which the library tests expect back as sampleRate.
constexpr int TONE_RATE = 22050;

std::filesystem::path uniqueFolder(std::string_view purpose) {
    // The purpose, process id and a counter together keep folders apart across test binaries
    // running at once and within one process.
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("kesuramo-" + std::string(purpose) + "-" + std::to_string(getpid()) + "-" +
            std::to_string(counter++));
}

} // namespace

TempFolder::TempFolder(std::string_view purpose) : path_(uniqueFolder(purpose)) {
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Errors are ignored so that a failed cleanup in a destructor cannot throw.
    std::filesystem::remove_all(path_, ignored);
}

void writeTone(const std::filesystem::path& file, const Tone& tone) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = TONE_RATE;
    info.channels = tone.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    // ASSERT in a void function only returns early, so the remaining code is skipped if the file
    // cannot open.
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    // Truncates, for example 0.15 s × 22050 = 3307.5 gives 3307 frames.
    const auto frames = size_t(tone.seconds * TONE_RATE);
    std::vector<float> data(frames * size_t(tone.channels));
    for (size_t frame = 0; frame < frames; ++frame) {
        const double phase = 2 * std::numbers::pi * tone.frequency * double(frame) / TONE_RATE;
        // Each channel gets the same value, so a stereo tone is the mono tone copied.
        for (int channel = 0; channel < tone.channels; ++channel)
            data[frame * size_t(tone.channels) + size_t(channel)] = float(tone.amplitude * std::sin(phase));
    }
    EXPECT_EQ(sf_writef_float(out, data.data(), sf_count_t(frames)), sf_count_t(frames));
    sf_close(out);
}

double toneFrequencyOf(std::string_view sampleName) {
    for (size_t i = 0; i < SAMPLE_FILES.size(); ++i)
        if (std::filesystem::path(SAMPLE_FILES[i]).filename() == sampleName) return 300.0 + 110.0 * double(i);
    // An unknown name is a test failure and gives 0 Hz.
    ADD_FAILURE() << "no such sample " << sampleName;
    return 0;
}

void writeSoundFolder(const std::filesystem::path& programFolder, double seconds) {
    for (std::string_view file : SAMPLE_FILES) {
        const std::filesystem::path path = programFolder / file;
        writeTone(path, {.seconds = seconds, .frequency = toneFrequencyOf(path.filename().string())});
    }
}

void useOpenAlConfig(const std::filesystem::path& folder, const std::string& text) {
    const std::filesystem::path config = folder / "alsoft.conf";
    std::ofstream(config) << text;
    // The last argument 1 overwrites any ALSOFT_CONF already set.
    setenv("ALSOFT_CONF", config.c_str(), 1);
    unsetenv("ALSOFT_DRIVERS"); // it would override the drivers the file chooses
}

Recording readRecording(const std::filesystem::path& file) {
    Recording recording;
    SF_INFO info{};
    SNDFILE* in = sf_open(file.c_str(), SFM_READ, &info);
    if (in == nullptr) {
        ADD_FAILURE() << "cannot read " << file << ": " << sf_strerror(nullptr);
        return recording;
    }
    EXPECT_EQ(info.channels, 2);
    recording.sampleRate = info.samplerate;
    std::vector<float> frame(size_t(info.channels));
    // Reads one frame at a time until the end of the file.
    while (sf_readf_float(in, frame.data(), 1) == 1) {
        recording.left.push_back(frame[0]);
        // Takes the last channel as right, so a mono file would give right equal to left.
        recording.right.push_back(frame[size_t(info.channels) - 1]);
    }
    sf_close(in);
    return recording;
}

std::vector<Span> audibleBursts(const Recording& recording, float threshold, double gapSeconds) {
    // For example, a gap of 0.05 s at 44100 Hz is 2205 frames.
    const auto gapFrames = size_t(gapSeconds * recording.sampleRate);
    std::vector<Span> bursts;
    for (size_t i = 0; i < recording.left.size(); ++i) {
        // A frame counts as audible if either channel is above the threshold.
        if (std::abs(recording.left[i]) <= threshold && std::abs(recording.right[i]) <= threshold) continue;
        // A new burst starts only when the silence since the last audible frame is longer than the
        // gap. Shorter quiet stretches are joined into the current burst.
        if (bursts.empty() || i - bursts.back().last > gapFrames) bursts.push_back({i, i});
        bursts.back().last = i;
    }
    return bursts;
}

float peak(const std::vector<float>& channel) {
    float loudest = 0;
    // Returns 0 for an empty channel.
    for (float value : channel) loudest = std::max(loudest, std::abs(value));
    return loudest;
}

double rms(const std::vector<float>& channel, size_t first, size_t last) {
    double sum = 0;
    for (size_t i = first; i <= last; ++i) sum += double(channel[i]) * channel[i];
    // first and last are both included, so first must not be past last.
    return std::sqrt(sum / double(last - first + 1));
}

double toneFrequency(const Recording& recording, size_t first, size_t last) {
    int crossings = 0;
    size_t firstCrossing = 0, lastCrossing = 0;
    for (size_t i = first + 1; i <= last; ++i) {
        // Counts only rises from below zero to zero or above, one per period.
        if (!(recording.left[i - 1] < 0 && recording.left[i] >= 0)) continue;
        if (crossings == 0) firstCrossing = i;
        lastCrossing = i;
        ++crossings;
    }
    if (crossings < 2) return 0;
    // The frames between the first and last rise hold crossings − 1 periods. For example, 11 rises
    // 441 frames apart at 44100 Hz give 10 × 44100 / 441 = 1000 Hz.
    return double(crossings - 1) * recording.sampleRate / double(lastCrossing - firstCrossing);
}

} // namespace kesuramo::testing
