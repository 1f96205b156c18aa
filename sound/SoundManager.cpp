#include "sound/SoundManager.h"

#include <al.h>
#include <alc.h>

#include <string>

namespace kesuramo {

struct SoundManager::Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

void SoundManager::OutputCloser::operator()(Output* output) const {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(output->context);
    alcCloseDevice(output->device);
    delete output;
}

namespace {

// GLCamera1 where the program starts it: 7.1 above the board centre, looking down, rank 1 at the top.
constexpr SoundVec3 CAMERA_START_POSITION = {-1.75f, 7.1f, 1.891f};
constexpr SoundVec3 CAMERA_START_FORWARD = {0.0f, -1.0f, 0.0f};
constexpr SoundVec3 CAMERA_START_UP = {0.0f, 0.0f, -1.0f};

} // namespace

SoundManager::Output* SoundManager::openOutput(const SoundReport& report) {
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (context && alcMakeContextCurrent(context)) {
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alListenerf(AL_GAIN, 1.0f);
        return new Output{device, context};
    }
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    if (report) report(std::string(NO_SOUND_DEVICE_MESSAGE));
    return nullptr;
}

SoundManager::SoundManager(const std::filesystem::path& programFolder, const SoundReport& report)
    : output_(openOutput(report)), library_(loadSampleLibrary(programFolder, report)),
      buffers_(library_, hasOutput()), effects_(buffers_, BOARD_CENTRE, hasOutput()),
      ambience_(buffers_, BOARD_CENTRE, hasOutput()), kankyou_(ambience_) {
    moveListener(CAMERA_START_POSITION, CAMERA_START_FORWARD, CAMERA_START_UP);
}

SoundManager::~SoundManager() = default;

void SoundManager::playEffect(std::string_view sampleName) {
    if (sampleName.empty()) return;
    effects_.stop();
    effects_.setSampleName(sampleName);
    effects_.start();
}

void SoundManager::moveListener(SoundVec3 position, SoundVec3 forward, SoundVec3 up) {
    if (!hasOutput()) return;
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

} // namespace kesuramo
