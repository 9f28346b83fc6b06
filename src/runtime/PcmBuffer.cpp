/*
 * Walks the chunks of a WAVE file held in memory, checks the format and copies the samples into a
 * shared buffer. The loop records only the format fields and where the data lies, so the two
 * chunks may come in either order and their absence is checked afterwards. Failures leave through
 * fail(), which gives the reason and answers null.
 */
#include "runtime/PcmBuffer.h"

#include <bit>
#include <cstring>

namespace rt {

namespace {

uint32_t le32(const uint8_t* p) {
    // The top byte is widened before its shift, since a value of 128 or more shifted by 24 would
    // not fit an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::shared_ptr<const PcmBuffer> fail(std::string* error, const char* why) {
    if (error) *error = why;
    return nullptr;
}

}  // namespace

std::shared_ptr<const PcmBuffer> PcmBuffer::decodeWav(const std::vector<uint8_t>& bytes, std::string* error) {
    const size_t size = bytes.size();
    if (size > kMaxFileBytes) return fail(error, "file too large");
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF/WAVE file");

    bool haveFmt = false;
    int channels = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;
    size_t pos = 12;
    // A whole 8-byte chunk header must remain, which also keeps the subtraction for `avail` from
    // wrapping.
    while (pos + 8 <= size) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t avail = size - pos - 8;
        size_t len = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (len < 16 || len > avail) return fail(error, "damaged format chunk");
            const uint16_t format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            const uint16_t blockAlign = le16(chunk + 20);
            const uint16_t bits = le16(chunk + 22);
            if (format != 1 || bits != 16) return fail(error, "not 16-bit integer PCM");
            if (channels < 1 || channels > 2 || blockAlign != channels * 2) return fail(error, "unsupported channels");
            if (rate < 1000 || rate > 192000) return fail(error, "unsupported sample rate");
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk longer than the file (a writer that never patched the size) plays what is there.
            if (len > avail) len = avail;
            data = chunk + 8;
            dataBytes = len;
            if (haveFmt) break;
        }
        if (len > avail) break;
        // Chunks are padded to an even size: a length of 5 moves `pos` by 8 + 5 + 1 = 14.
        pos += 8 + len + (len & 1);
    }
    if (!haveFmt) return fail(error, "no format chunk");
    if (!data) return fail(error, "no data chunk");

    auto pcm = std::make_shared<PcmBuffer>();
    pcm->channels = channels;
    pcm->rate = static_cast<int>(rate);
    // Keeps whole frames only: 10 data bytes in stereo give 10 / 4 * 2 = 4 samples, and the last 2
    // bytes are dropped.
    pcm->samples.resize(dataBytes / (channels * 2) * channels);
    if (!pcm->samples.empty()) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(pcm->samples.data(), data, pcm->samples.size() * 2);
        } else {
            for (size_t i = 0; i < pcm->samples.size(); ++i) pcm->samples[i] = static_cast<int16_t>(le16(data + i * 2));
        }
    }
    pcm->lengthMs = static_cast<double>(pcm->frames()) * 1000.0 / rate;
    return pcm;
}

}  // namespace rt
