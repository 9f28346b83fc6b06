#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/PcmBuffer.h"
#include "runtime/SoundChannel.h"

namespace rt {

/// Mixes every playing channel into the SDL audio device (44.1 kHz stereo, 16-bit).
/// Timing is owned by the main thread: channel positions follow the runtime clock and a pump
/// poller completes channels whose end has passed, so positions and completions behave the same
/// with or without an audio device (and under a fake clock). The audio callback only reads
/// samples, each voice from its own cursor, under a mutex shared with the main thread.
/// Every member but render() belongs to the main thread.
class Mixer {
public:
    /// At most this many channels play at once; further starts answer no channel.
    static constexpr int kMaxChannels = 32;
    /// Output frames per second; sounds of other rates are resampled while mixing.
    static constexpr int kRate = 44100;

    /// The one mixer; opens the audio device on first use (silently stays device-less if it cannot).
    static Mixer& instance();

    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Starts `pcm` at `startMs` for `loops` plays (below 1 counts as 1); every further play starts
    /// again at `startMs`. Answers null when kMaxChannels are already playing.
    std::shared_ptr<SoundChannel> play(std::shared_ptr<const PcmBuffer> pcm, double startMs, int loops,
                                       const SoundTransform& t);
    /// Number of channels playing now.
    int activeChannels() const { return static_cast<int>(active_.size()); }
    /// Stops every channel (none of them completes).
    void stopAll();
    /// Completes channels whose last play has ended by the runtime clock. Runs from the main pump
    /// while any channel plays; completion listeners may start and stop channels.
    void poll();
    /// Milliseconds until the first playing channel completes (0 when one is due, -1 when none plays).
    int64_t msUntilCompletion() const;

    /// Opens the audio device (SDL_AUDIODRIVER picks the driver); false when there is none.
    bool openDevice();
    /// Closes the audio device; channels go on by the clock, silently.
    void closeDevice();
    /// True while an audio device is open.
    bool deviceOpen() const { return device_ != 0; }
    /// Mixes the next `frames` frames of every voice into `out` (interleaved stereo), advancing
    /// their cursors. The audio callback calls this; tests call it with the device closed.
    void render(int16_t* out, int frames);

private:
    friend class SoundChannel;
    /// Audio-side state of a channel; every field is guarded by mutex_. Source positions are in
    /// frames of the sound, 32.32 fixed point.
    struct Voice {
        uint64_t id;
        std::shared_ptr<const PcmBuffer> pcm;
        uint64_t start;   // where every play begins
        uint64_t cursor;  // next frame to mix
        uint64_t step;    // source frames per output frame
        int loopsLeft;
        float gainLeft;
        float gainRight;
    };

    Mixer();
    void stopChannel(SoundChannel& ch);
    void setTransform(uint64_t id, const SoundTransform& t);
    void remove(uint64_t id);
    void updatePoller();
    static void gains(const SoundTransform& t, float* left, float* right);
    static void audioCallback(void* self, uint8_t* stream, int len);

    std::vector<std::shared_ptr<SoundChannel>> active_;  // main thread only
    uint64_t nextId_ = 1;
    uint64_t pollerId_ = 0;
    uint32_t device_ = 0;

    std::mutex mutex_;
    std::vector<Voice> voices_;  // guarded by mutex_
};

}  // namespace rt
