#pragma once
// The sound of the program: the sample library, the effects emitter of the board GLFBAN, the ambience
// emitter of GLFBAN_A, and the camera GLCamera1 as listener. Without an output device everything stays
// silent and the program carries on.

#include "sound/Kankyou.h"
#include "sound/SampleLibrary.h"
#include "sound/SoundEmitter.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace kesuramo {

// Shown once when no output device opens.
inline constexpr std::string_view NO_SOUND_DEVICE_MESSAGE = "音声出力装置を開けません。音なしで続けます。";

class SoundManager {
  public:
    // Opens the default output device and loads the wave files under programFolder. Every problem goes
    // to `report` once, here; nothing later reports or fails. One SoundManager at a time per process.
    explicit SoundManager(const std::filesystem::path& programFolder, const SoundReport& report = {});
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    bool hasOutput() const { return output_ != nullptr; }
    const SampleLibrary& library() const { return library_; }

    SoundEmitter& effectsEmitter() { return effects_; }   // GLFBAN's, volume 1 for the whole run
    SoundEmitter& ambienceEmitter() { return ambience_; } // GLFBAN_A's, volume from TrackBar1
    Kankyou& kankyou() { return kankyou_; }

    // An effect: cuts off the one still playing and starts this one. An empty name starts nothing and
    // leaves the playing effect alone.
    void playEffect(std::string_view sampleName);

    // The listener follows GLCamera1: its place, the direction it looks along and its up direction.
    void moveListener(SoundVec3 position, SoundVec3 forward, SoundVec3 up);

  private:
    struct Output;
    struct OutputCloser {
        void operator()(Output* output) const;
    };
    static Output* openOutput(const SoundReport& report);

    // Declared first: the device outlives the buffers and sources made on it.
    std::unique_ptr<Output, OutputCloser> output_;
    SampleLibrary library_;
    SampleBuffers buffers_;
    SoundEmitter effects_;
    SoundEmitter ambience_;
    Kankyou kankyou_;
};

} // namespace kesuramo
