#include "sound/SoundEmitter.h"

#include <al.h>

#include <climits>

namespace kesuramo {

namespace {

// The sound manager's demands on every sound: full at 1 unit, fading beyond, no quieter past 100.
constexpr float REFERENCE_DISTANCE = 1.0f;
constexpr float MAXIMUM_DISTANCE = 100.0f;

unsigned makeBuffer(const Sample& sample) {
    if (sample.pcm.empty() || sample.pcm.size() > size_t(INT_MAX / 2)) return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, AL_FORMAT_MONO16, sample.pcm.data(), ALsizei(sample.pcm.size() * sizeof(int16_t)),
                 sample.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

} // namespace

SampleBuffers::SampleBuffers(const SampleLibrary& library, bool withOutput) {
    if (!withOutput) return;
    for (const Sample& sample : library.samples()) {
        if (buffers_.contains(sample.name)) continue;
        if (const unsigned buffer = makeBuffer(sample)) buffers_.emplace(sample.name, buffer);
    }
}

SampleBuffers::~SampleBuffers() {
    for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
}

unsigned SampleBuffers::find(std::string_view sampleName) const {
    const auto found = buffers_.find(sampleName);
    return found == buffers_.end() ? 0 : found->second;
}

SoundEmitter::SoundEmitter(const SampleBuffers& buffers, SoundVec3 position, bool withOutput)
    : buffers_(buffers), position_(position) {
    if (!withOutput) return;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return;
    source_ = source;
    alSourcef(source_, AL_REFERENCE_DISTANCE, REFERENCE_DISTANCE);
    alSourcef(source_, AL_MAX_DISTANCE, MAXIMUM_DISTANCE);
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
}

SoundEmitter::~SoundEmitter() {
    if (source_ == 0) return;
    ALuint source = source_;
    alDeleteSources(1, &source);
}

void SoundEmitter::setVolume(float volume) {
    if (!(volume > 0.0f)) volume = 0.0f; // NaN as well
    volume_ = volume > 1.0f ? 1.0f : volume;
}

void SoundEmitter::start() {
    if (source_ == 0 || isPlaying()) return;
    const unsigned buffer = buffers_.find(sampleName_);
    if (buffer == 0) return;
    if (wake_) wake_();
    alSourcei(source_, AL_BUFFER, ALint(buffer));
    alSourcef(source_, AL_GAIN, volume_);
    alSource3f(source_, AL_POSITION, position_.x, position_.y, position_.z);
    alSourcePlay(source_);
}

void SoundEmitter::stop() {
    if (source_ != 0) alSourceStop(source_);
}

bool SoundEmitter::isPlaying() const {
    if (source_ == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

} // namespace kesuramo
