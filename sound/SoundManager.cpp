/*
 * Owns the OpenAL device and context, and pauses the device while nothing plays. openOutput opens
 * the default device, makes a context to prove that the device plays, and looks up the pause and
 * resume entry points. When pausing is possible and wanted, the constructor then drops that
 * context, marks the output paused and starts the watcher thread. Each emitter's wake hook calls
 * wakeOutput, which makes the context again or resumes the device. The watcher looks through
 * pauseWhenQuiet every 250 ms or so while the device runs. The mutex guards paused, stopping,
 * lastHeard and the switches of the context.
 */
#include "sound/SoundManager.h"

#include <al.h>
#include <alc.h>
#include <alext.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kesuramo {

struct SoundManager::Output {
    ALCdevice* device = nullptr;
    // None while a device that can pause has played nothing yet: the context's voices alone hold
    // 7.7 MB, so they are made with the first sound.
    ALCcontext* context = nullptr;
    // ALC_SOFT_pause_device; null without it.
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;

    std::mutex mutex;
    std::condition_variable changed;
    // True while the device is paused, or while it runs without a context waiting for its first
    // sound.
    bool paused = false;
    bool stopping = false;
    Clock::time_point lastHeard;
    std::thread watcher;

    bool makeContext() {
        // No sound goes through an effect: voices without effect sends are a tenth smaller.
        const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
        context = alcCreateContext(device, attributes);
        if (context && alcMakeContextCurrent(context)) {
            alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
            alListenerf(AL_GAIN, 1.0f);
            return true;
        }
        // On failure the half-made context is destroyed and none is current, so context stays null
        // for the later checks.
        dropContext();
        return false;
    }
    void dropContext() {
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        context = nullptr;
    }
};

// The context goes before the device, because a device that still has a context cannot be closed.
void SoundManager::OutputCloser::operator()(Output* output) const {
    output->dropContext();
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
    auto* output = new Output;
    output->device = alcOpenDevice(nullptr);
    if (output->device && output->makeContext()) {
        if (alcIsExtensionPresent(output->device, "ALC_SOFT_pause_device")) {
            output->pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
                alcGetProcAddress(output->device, "alcDevicePauseSOFT"));
            output->resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(
                alcGetProcAddress(output->device, "alcDeviceResumeSOFT"));
        }
        // Pausing needs both entry points. If only one is found, neither is kept and the device
        // simply keeps running.
        if (!output->pause || !output->resume) {
            output->pause = nullptr;
            output->resume = nullptr;
        }
        return output;
    }
    // The device is closed here because no unique_ptr owns it yet, and the problem is reported
    // once.
    if (output->device) alcCloseDevice(output->device);
    delete output;
    if (report) report(translate("SoundManager", NO_SOUND_DEVICE_MESSAGE));
    return nullptr;
}

// hasOutput already reads output_ in the initialisers, because output_ is declared first and so
// set first.
SoundManager::SoundManager(const std::filesystem::path& programFolder, const SoundReport& report, Idle idle)
    : output_(openOutput(report)), library_(loadSampleLibrary(programFolder, report)),
      buffers_(library_, hasOutput()), effects_(buffers_, BOARD_CENTRE, hasOutput()),
      ambienceEmitter_(buffers_, BOARD_CENTRE, hasOutput()), countdown_(buffers_, BOARD_CENTRE, hasOutput()),
      ambience_(ambienceEmitter_) {
    // Each sample was decoded once at loading to check it; from here on it is decoded again only
    // when it is played.
    library_.releasePcm();
    // A context is current at this point, so the listener is placed now. A context made later
    // places it again in wakeOutput.
    moveListener(CAMERA_START_POSITION, CAMERA_START_FORWARD, CAMERA_START_UP);
    // Without a watcher the device just keeps running, and outputPaused stays false.
    if (!output_ || !output_->pause || idle == Idle::KeepRunning) return;
    effects_.setWake([this] { wakeOutput(); });
    ambienceEmitter_.setWake([this] { wakeOutput(); });
    countdown_.setWake([this] { wakeOutput(); });
    // The context was made to see that the device plays; the first sound makes it again.
    output_->dropContext();
    output_->paused = true;
    // The watcher starts after paused is set, so its first look finds the device paused and it
    // sleeps.
    output_->watcher = std::thread([this] { watch(); });
}

// The watcher goes before the emitters it looks at. A device is closed running, as it was opened,
// so that its driver ends the output properly (the file driver completes its file).
SoundManager::~SoundManager() {
    if (!output_ || !output_->watcher.joinable()) return;
    {
        const std::lock_guard lock(output_->mutex);
        output_->stopping = true;
    }
    output_->changed.notify_all();
    output_->watcher.join();
    // A paused device that has a context was paused through the extension, so it is resumed before
    // it is closed. One still waiting without a context was never paused that way.
    if (output_->paused && output_->context) output_->resume(output_->device);
}

void SoundManager::wakeOutput() {
    {
        const std::lock_guard lock(output_->mutex);
        // Stamped even when the device runs, so the quiet time counts from the latest start.
        output_->lastHeard = Clock::now();
        if (!output_->paused) return;
        if (output_->context) {
            output_->resume(output_->device);
        } else {
            // If the context cannot be made, the output stays paused and the emitter's source is
            // not made, so nothing plays.
            if (!output_->makeContext()) return;
            // Listener settings belong to a context, so a new context needs them set again.
            placeListener();
        }
        output_->paused = false;
    }
    output_->changed.notify_all();
}

void SoundManager::pauseWhenQuiet(Clock::time_point now) {
    if (!output_ || !output_->watcher.joinable()) return;
    const std::lock_guard lock(output_->mutex);
    if (output_->paused) return;
    // Any playing emitter resets the quiet time. For example, with looks every 250 ms, a sound
    // seen playing at the look at 2.0 s and ended at 2.1 s pauses the device at the look at 3.0 s,
    // the first one at least 1000 ms later.
    if (effects_.isPlaying() || ambienceEmitter_.isPlaying() || countdown_.isPlaying()) {
        output_->lastHeard = now;
        return;
    }
    if (now - output_->lastHeard < QUIET_BEFORE_PAUSE) return;
    // Pausing only stops the mixing; the context stays, so the next wake resumes the device.
    output_->pause(output_->device);
    output_->paused = true;
}

bool SoundManager::outputPaused() const {
    if (!output_) return false;
    const std::lock_guard lock(output_->mutex);
    return output_->paused;
}

void SoundManager::watch() {
    constexpr std::chrono::milliseconds LOOK_EVERY{250};
    std::unique_lock lock(output_->mutex);
    while (!output_->stopping) {
        if (output_->paused) {
            // While paused, the watcher sleeps with no time limit until wakeOutput or the
            // destructor notifies it.
            output_->changed.wait(lock);
            continue;
        }
        output_->changed.wait_for(lock, LOOK_EVERY);
        if (output_->stopping) break;
        // The lock is released because pauseWhenQuiet takes the non-recursive mutex itself.
        lock.unlock();
        pauseWhenQuiet(Clock::now());
        lock.lock();
    }
}

void SoundManager::playEffect(std::string_view sampleName) {
    if (sampleName.empty()) return;
    // The emitter is stopped first, because start does nothing while it is still playing.
    effects_.stop();
    effects_.setSampleName(sampleName);
    effects_.start();
}

void SoundManager::playCountdown(std::string_view sampleName, float volume) {
    if (sampleName.empty()) return;
    countdown_.stop();
    countdown_.setSampleName(sampleName);
    countdown_.setVolume(volume);
    countdown_.start();
}

void SoundManager::moveListener(SoundVec3 position, SoundVec3 forward, SoundVec3 up) {
    listener_ = {position, forward, up};
    // Without a context the listener is only stored; wakeOutput places it when the context is
    // made.
    if (output_ && output_->context) placeListener();
}

void SoundManager::placeListener() {
    alListener3f(AL_POSITION, listener_.position.x, listener_.position.y, listener_.position.z);
    const ALfloat orientation[6] = {listener_.forward.x, listener_.forward.y, listener_.forward.z,
                                    listener_.up.x,      listener_.up.y,      listener_.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

} // namespace kesuramo
