#pragma once
// A sound emitter on a scene object: plays one sample at a time, once, at the object's place.

#include "sound/SampleLibrary.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace kesuramo {

// A point or direction in scene coordinates (right-handed, y up), as the 3-D view uses them.
struct SoundVec3 {
    float x = 0, y = 0, z = 0;
};

// The centre of the board, where GLFBAN and GLFBAN_A stand.
inline constexpr SoundVec3 BOARD_CENTRE = {-1.75f, 0.0f, 1.89f};

// Makes OpenAL buffers of the library's samples while the output's context is current. Only the
// sounds the emitters play are in the output: all of them at once would hold 8 MB.
class SampleBuffers {
  public:
    SampleBuffers(const SampleLibrary& library, bool withOutput);

    // A new buffer of the sample, for the caller to delete; 0: the sample is silent.
    unsigned make(std::string_view sampleName) const;

  private:
    const SampleLibrary& library_;
    bool withOutput_;
};

class SoundEmitter {
  public:
    // Without output the emitter keeps its settings but never plays.
    SoundEmitter(const SampleBuffers& buffers, SoundVec3 position, bool withOutput);
    ~SoundEmitter();
    SoundEmitter(const SoundEmitter&) = delete;
    SoundEmitter& operator=(const SoundEmitter&) = delete;

    // Name and volume take effect at the next start, never on a sound already playing.
    void setSampleName(std::string_view name) { sampleName_ = name; }
    const std::string& sampleName() const { return sampleName_; }
    void setVolume(float volume); // clamped to 0..1
    float volume() const { return volume_; }

    // Plays the current sample once; does nothing while the emitter is still playing. The output
    // is woken first through `wake`, when one is set; the emitter's source is made at its first
    // start, once the output has a context.
    void start();
    void setWake(std::function<void()> wake) { wake_ = std::move(wake); }
    // Cuts the playing sound off at once.
    void stop();
    // A sample that has played to its end frees the emitter again.
    bool isPlaying() const;

  private:
    bool makeSource();
    void attachSample();

    const SampleBuffers& buffers_;
    SoundVec3 position_;
    bool withOutput_;
    std::atomic<unsigned> source_ = 0; // 0: none yet, or no output; the watcher thread reads it
    std::string sampleName_;
    // The sound of the sample played last, kept while the same sample plays again.
    unsigned buffer_ = 0;
    std::string bufferName_;
    float volume_ = 1.0f;
    std::function<void()> wake_;
};

} // namespace kesuramo
