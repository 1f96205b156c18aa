#pragma once
// The sound of the program: the sample library, the effects emitter of the board GLFBAN, the ambience
// emitter of GLFBAN_A, and the camera GLCamera1 as listener. Without an output device everything stays
// silent and the program carries on.

#include "game/Translation.h"
#include "sound/Ambience.h"
#include "sound/SampleLibrary.h"
#include "sound/SoundEmitter.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string_view>

namespace kesuramo {

// Shown once when no output device opens, in the interface language.
inline constexpr const char* NO_SOUND_DEVICE_MESSAGE =
    QT_TRANSLATE_NOOP("SoundManager", "音声出力装置を開けません。音なしで続けます。");

class SoundManager {
  public:
    // What an open device does while nothing plays: it pauses (see pauseWhenQuiet), or keeps
    // running, as a recording of time as it passes needs (OpenAL Soft 1.19's file writer also
    // spoils its file when paused and resumed).
    enum class Idle { Pause, KeepRunning };

    // Opens the default output device and loads the wave files under programFolder. Every problem goes
    // to `report` once, here; nothing later reports or fails. One SoundManager at a time per process.
    explicit SoundManager(const std::filesystem::path& programFolder, const SoundReport& report = {},
                          Idle idle = Idle::Pause);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    bool hasOutput() const { return output_ != nullptr; }
    // The samples' names; their sound lives in the output's buffers.
    const SampleLibrary& library() const { return library_; }

    SoundEmitter& effectsEmitter() { return effects_; }          // GLFBAN's, volume 1 for the whole run
    SoundEmitter& ambienceEmitter() { return ambienceEmitter_; } // the ambience, at the volume 環境設定 sets
    SoundEmitter& countdownEmitter() { return countdown_; }      // the byoyomi countdown's, on the board
    Ambience& ambience() { return ambience_; }

    // An effect: cuts off the one still playing and starts this one. An empty name starts nothing and
    // leaves the playing effect alone.
    void playEffect(std::string_view sampleName);

    // The byoyomi countdown, on its own emitter so that it neither cuts off an effect nor is cut off
    // by one: cuts off the countdown sound still playing and starts this one at `volume` (0..1).
    void playCountdown(std::string_view sampleName, float volume);

    // The listener follows GLCamera1: its place, the direction it looks along and its up direction.
    void moveListener(SoundVec3 position, SoundVec3 forward, SoundVec3 up);

    // An open device mixes silence at a cost even when nothing plays: where OpenAL Soft offers
    // ALC_SOFT_pause_device it waits for the first sound without a context (neither mixing nor
    // holding the mixer's voices), is paused once nothing has played for QUIET_BEFORE_PAUSE, and
    // resumed when a sound starts. A watcher thread looks a few times a second while the device
    // runs and sleeps while it is paused.
    static constexpr std::chrono::milliseconds QUIET_BEFORE_PAUSE{1000};
    using Clock = std::chrono::steady_clock;
    void pauseWhenQuiet(Clock::time_point now);
    bool outputPaused() const;

  private:
    struct Output;
    struct OutputCloser {
        void operator()(Output* output) const;
    };
    static Output* openOutput(const SoundReport& report);
    void wakeOutput();
    void watch();
    void placeListener();

    struct Listener {
        SoundVec3 position, forward, up;
    };

    // Declared first: the device outlives the buffers and sources made on it.
    std::unique_ptr<Output, OutputCloser> output_;
    SampleLibrary library_;
    SampleBuffers buffers_;
    SoundEmitter effects_;
    SoundEmitter ambienceEmitter_;
    SoundEmitter countdown_;
    Ambience ambience_;
    Listener listener_;
};

} // namespace kesuramo
