/*
 * Loads sound samples with libsndfile as mono 16-bit PCM and keeps them by file name.
 * loadSampleLibrary adds each entry of SAMPLE_FILES from the program folder. A file that cannot be
 * read is still added, with empty PCM, after its message goes to the report callback. releasePcm
 * frees the PCM held in memory; pcmOf then reads the file again, and gives silence when that read
 * fails or the sample rate has changed.
 */
#include "sound/SampleLibrary.h"

#include "game/Translation.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

namespace kesuramo {

namespace {

// The deleter closes the file on every return path of readMono.
struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFileHandle = std::unique_ptr<SNDFILE, SndFileCloser>;

int16_t toPcm16(float value) {
    if (std::isnan(value)) return 0;
    // The clamp is symmetric: -1.0 and below give -32767, not -32768. For example, 0.5 gives
    // lround(16383.5) = 16384.
    if (value <= -1.0f) return -INT16_MAX;
    if (value >= 1.0f) return INT16_MAX;
    return int16_t(std::lround(value * float(INT16_MAX)));
}

// libsndfile reads a cut-off wave as a shorter one and says nothing: a RIFF file is whole when it
// is as long as its header says (a writer that could not know the length leaves 0 or all ones).
bool waveComplete(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[8] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, "RIFF", 4) != 0)
        return true;
    // This is the little-endian RIFF chunk size, which counts the bytes after the first 8, hence
    // the +8 below. A size of 36 needs a file of at least 44 bytes.
    const uint64_t riffBytes = uint64_t(header[4]) | uint64_t(header[5]) << 8 | uint64_t(header[6]) << 16 |
                               uint64_t(header[7]) << 24;
    if (riffBytes == 0 || riffBytes == 0xFFFFFFFF) return true;
    std::error_code unknown;
    const uintmax_t size = std::filesystem::file_size(file, unknown);
    // When the file size cannot be read, the file is taken as whole.
    return unknown || riffBytes + 8 <= size;
}

// Reads the whole file, mixing its channels down to one. Empty result and a message on failure.
std::vector<int16_t> readMono(const std::filesystem::path& file, int& sampleRate, std::string& error) {
    SF_INFO info{};
    SndFileHandle handle(sf_open(file.c_str(), SFM_READ, &info));
    if (!handle) {
        error = sf_strerror(nullptr);
        return {};
    }
    // A channel count of zero would divide by zero in the mix below.
    if (info.channels < 1 || info.samplerate < 1) {
        error = "no audio";
        return {};
    }
    sampleRate = info.samplerate;

    constexpr sf_count_t CHUNK_FRAMES = 4096;
    // Frames are interleaved, one value per channel, so a chunk holds CHUNK_FRAMES times the
    // channel count.
    std::vector<float> chunk(size_t(CHUNK_FRAMES) * size_t(info.channels));
    std::vector<int16_t> mono;
    for (;;) {
        const sf_count_t got = sf_readf_float(handle.get(), chunk.data(), CHUNK_FRAMES);
        if (got <= 0) break;
        for (sf_count_t frame = 0; frame < got; ++frame) {
            float sum = 0;
            for (int channel = 0; channel < info.channels; ++channel)
                sum += chunk[size_t(frame) * size_t(info.channels) + size_t(channel)];
            // The mix is the plain mean. A stereo frame of 0.8 and -0.2 gives 0.3, which becomes
            // 9830.
            mono.push_back(toPcm16(sum / float(info.channels)));
        }
    }
    // A read error partway through discards everything read so far.
    if (sf_error(handle.get()) != SF_ERR_NO_ERROR) {
        error = sf_strerror(handle.get());
        return {};
    }
    // Checked after reading because libsndfile itself reports a truncated wave as a shorter one,
    // without an error.
    if (!waveComplete(file)) {
        error = translate("SampleLibrary", "ファイルが途中で切れています");
        return {};
    }
    return mono;
}

} // namespace

void SampleLibrary::addSample(const std::filesystem::path& file, const SoundReport& report) {
    Sample sample;
    sample.name = file.filename().string();
    sample.file = file;
    std::string error;
    sample.pcm = readMono(file, sample.sampleRate, error);
    // The sample is kept even when reading failed, so find still returns it by name, with empty
    // PCM.
    if (!error.empty() && report)
        report(
            fillIn(translate("SampleLibrary", "音声ファイルを読めません: %1 (%2)"), {file.string(), error}));
    samples_.push_back(std::move(sample));
}

const Sample* SampleLibrary::find(std::string_view name) const {
    const auto found =
        std::find_if(samples_.begin(), samples_.end(), [&](const Sample& s) { return s.name == name; });
    return found == samples_.end() ? nullptr : &*found;
}

void SampleLibrary::releasePcm() {
    for (Sample& sample : samples_) {
        // Only samples that held PCM are marked released, so one that failed at load is never read
        // again. Swapping with an empty vector frees the memory itself.
        sample.released = !sample.pcm.empty();
        std::vector<int16_t>().swap(sample.pcm);
    }
}

std::vector<int16_t> SampleLibrary::pcmOf(const Sample& sample) const {
    // While not released, this returns a copy of the PCM held in memory.
    if (!sample.released) return sample.pcm;
    int sampleRate = 0;
    std::string error;
    std::vector<int16_t> pcm = readMono(sample.file, sampleRate, error);
    // Changed since start-up: the sample stays silent rather than play at another pitch.
    return error.empty() && sampleRate == sample.sampleRate ? pcm : std::vector<int16_t>();
}

SampleLibrary loadSampleLibrary(const std::filesystem::path& programFolder, const SoundReport& report) {
    SampleLibrary library;
    // Samples keep the order of SAMPLE_FILES. find returns the first match, so with duplicate
    // names the first one wins.
    for (std::string_view file : SAMPLE_FILES) library.addSample(programFolder / file, report);
    return library;
}

} // namespace kesuramo
