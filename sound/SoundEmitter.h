#pragma once
// A sound emitter on a scene object: plays one sample at a time, once, at the object's place.

#include "sound/SampleLibrary.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kesuramo {

// A point or direction in scene coordinates (right-handed, y up), as the 3-D view uses them.
struct SoundVec3 {
    float x = 0, y = 0, z = 0;
};

// The centre of the board, where GLFBAN and GLFBAN_A stand.
inline constexpr SoundVec3 BOARD_CENTRE = {-1.75f, 0.0f, 1.89f};

// The library's samples as OpenAL buffers, made while the output's context is current.
class SampleBuffers {
  public:
    SampleBuffers(const SampleLibrary& library, bool withOutput);
    ~SampleBuffers();
    SampleBuffers(const SampleBuffers&) = delete;
    SampleBuffers& operator=(const SampleBuffers&) = delete;

    unsigned find(std::string_view sampleName) const; // 0: no buffer, the sample is silent

  private:
    std::map<std::string, unsigned, std::less<>> buffers_;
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
    // is woken first through `wake`, when one is set.
    void start();
    void setWake(std::function<void()> wake) { wake_ = std::move(wake); }
    // Cuts the playing sound off at once.
    void stop();
    // A sample that has played to its end frees the emitter again.
    bool isPlaying() const;

  private:
    const SampleBuffers& buffers_;
    SoundVec3 position_;
    unsigned source_ = 0; // 0: no output
    std::string sampleName_;
    float volume_ = 1.0f;
    std::function<void()> wake_;
};

} // namespace kesuramo
