/*
 * Turns library samples into OpenAL buffers on demand and plays them through one source per
 * emitter, made at its first start. SampleBuffers decodes a sample through the library's pcmOf and
 * uploads it as a mono 16-bit buffer. The emitter keeps that buffer while the same sample name is
 * started again and swaps it only when the name changes. Before making its source and before each
 * play, the emitter calls its wake hook, so a paused output can get its context back or resume
 * first. The destructor deletes the source and its buffer.
 */
#include "sound/SoundEmitter.h"

#include <al.h>

#include <climits>

namespace kesuramo {

namespace {

// The sound manager's demands on every sound: full at 1 unit, fading beyond, no quieter past 100.
constexpr float REFERENCE_DISTANCE = 1.0f;
constexpr float MAXIMUM_DISTANCE = 100.0f;

unsigned makeBuffer(const std::vector<int16_t>& pcm, int sampleRate) {
    // Empty pcm marks a silent or unreadable sample. The upper bound keeps the byte count, two
    // bytes a sample, within the signed ALsizei: INT_MAX/2 samples give INT_MAX-1 bytes at most.
    if (pcm.empty() || pcm.size() > size_t(INT_MAX / 2)) return 0;
    // Clears any error left by earlier calls, so the checks below see only errors from these
    // calls.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), sampleRate);
    // A failed upload leaves a buffer without data. It is deleted so that 0 stays the only mark of
    // a silent sample.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

} // namespace

SampleBuffers::SampleBuffers(const SampleLibrary& library, bool withOutput)
    : library_(library), withOutput_(withOutput) {}

unsigned SampleBuffers::make(std::string_view sampleName) const {
    // Without output no sample is looked up, so no buffer is ever made; a name never added also
    // gives 0.
    const Sample* sample = withOutput_ ? library_.find(sampleName) : nullptr;
    return sample ? makeBuffer(library_.pcmOf(*sample), sample->sampleRate) : 0;
}

SoundEmitter::SoundEmitter(const SampleBuffers& buffers, SoundVec3 position, bool withOutput)
    : buffers_(buffers), position_(position), withOutput_(withOutput) {}

bool SoundEmitter::makeSource() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return false;
    // These distances, with the clamped inverse model the context sets, fix how loudness falls
    // with distance. A non-relative source stands in scene coordinates, so the listener's place
    // and orientation change what is heard.
    alSourcef(source, AL_REFERENCE_DISTANCE, REFERENCE_DISTANCE);
    alSourcef(source, AL_MAX_DISTANCE, MAXIMUM_DISTANCE);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    source_ = source;
    return true;
}

SoundEmitter::~SoundEmitter() {
    // A buffer is only attached after a source exists, so without a source there is nothing to
    // delete.
    if (source_ == 0) return;
    ALuint source = source_;
    alDeleteSources(1, &source);
    ALuint buffer = buffer_;
    if (buffer != 0) alDeleteBuffers(1, &buffer);
}

void SoundEmitter::setVolume(float volume) {
    // The comparison is false for NaN, so NaN and negative volumes both become 0.
    if (!(volume > 0.0f)) volume = 0.0f; // NaN as well
    volume_ = volume > 1.0f ? 1.0f : volume;
}

void SoundEmitter::start() {
    if (!withOutput_ || isPlaying()) return;
    if (source_ == 0) {
        // The wake may first make the context, and the source cannot be made without one.
        if (wake_) wake_();
        if (!makeSource()) return;
    }
    attachSample();
    if (buffer_ == 0) return;
    // The wake also sets the time last heard, so the watcher does not pause the device just as
    // this sound begins.
    if (wake_) wake_();
    alSourcef(source_, AL_GAIN, volume_);
    alSource3f(source_, AL_POSITION, position_.x, position_.y, position_.z);
    alSourcePlay(source_);
}

// The source is still: its sound can be swapped for the current sample's.
void SoundEmitter::attachSample() {
    // The same sample again keeps its buffer, so it is not decoded and uploaded anew.
    if (buffer_ != 0 && bufferName_ == sampleName_) return;
    // The buffer is detached before it is deleted, because a buffer still attached to a source
    // cannot be deleted.
    alSourcei(source_, AL_BUFFER, 0);
    ALuint old = buffer_;
    if (old != 0) alDeleteBuffers(1, &old);
    buffer_ = buffers_.make(sampleName_);
    bufferName_ = sampleName_;
    if (buffer_ != 0) alSourcei(source_, AL_BUFFER, ALint(buffer_));
}

void SoundEmitter::stop() {
    if (source_ != 0) alSourceStop(source_);
}

bool SoundEmitter::isPlaying() const {
    if (source_ == 0) return false;
    ALint state = AL_STOPPED;
    // The state starts as stopped, so a failed query reads as not playing.
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

} // namespace kesuramo
