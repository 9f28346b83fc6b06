#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

/// Decoded 16-bit PCM, shared read-only between a sound and its playing channels.
struct PcmBuffer {
    /// Largest file the decoder accepts, in bytes.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    /// 1 (mono) or 2 (interleaved stereo).
    int channels = 1;
    /// Frames per second.
    int rate = 44100;
    /// Interleaved samples; size() == frames() * channels.
    std::vector<int16_t> samples;
    /// Length in milliseconds.
    double lengthMs = 0.0;

    /// Number of frames.
    int64_t frames() const { return static_cast<int64_t>(samples.size()) / channels; }

    /// Decodes a RIFF/WAVE file of 16-bit integer PCM (mono or stereo, 1 to 192 kHz).
    /// Answers null and sets `error` on anything else or on a damaged file; never reads out of bounds.
    static std::shared_ptr<const PcmBuffer> decodeWav(const std::vector<uint8_t>& bytes, std::string* error);
};

}  // namespace rt
