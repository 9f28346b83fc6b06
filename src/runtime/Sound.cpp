/*
 * Loads WAV assets by name and hands their decoded data to the mixer. Length and playback both go
 * through the load step, which returns at once while data is held and otherwise validates the
 * name, reads the file and decodes it. Failures are logged and kept as the error text. They are
 * not remembered as final, so the next use tries the file again.
 */
#include "runtime/Sound.h"

#include <fstream>
#include <vector>

#include "runtime/Mixer.h"
#include "runtime/RtLog.h"

namespace rt {

namespace {
std::string& directoryOverride() {
    static std::string dir;
    return dir;
}

// Asset names are plain file stems: no separators, no leading dot.
bool validName(const std::string& name) {
    // An embedded NUL is refused because it would cut the path short when the file is opened.
    return !name.empty() && name[0] != '.' && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool readFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    // The stream was opened at its end, so the current position is the file size; a failed query
    // gives -1.
    const std::streamoff size = in.tellg();
    // Checked before the resize, so the size limit also bounds the allocation.
    if (size < 0 || static_cast<uint64_t>(size) > PcmBuffer::kMaxFileBytes) {
        *error = path + ": unreadable or too large";
        return false;
    }
    bytes->resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes->data()), size)) {
        *error = "cannot read " + path;
        return false;
    }
    return true;
}
}  // namespace

Sound::Sound(std::string name) : name_(std::move(name)) {}

std::string Sound::directory() {
    if (!directoryOverride().empty()) return directoryOverride();
    return POLKAMORE_SOUND_DIR;
}

void Sound::setDirectory(std::string dir) {
    directoryOverride() = std::move(dir);
}

bool Sound::load() {
    if (pcm_) return true;
    std::vector<uint8_t> bytes;
    const std::string path = directory() + "/" + name_ + ".wav";
    // The path above is only text so far; no file is touched until the name has passed.
    if (!validName(name_)) {
        error_ = "invalid sound name";
    } else if (readFile(path, &bytes, &error_)) {
        std::string why;
        pcm_ = PcmBuffer::decodeWav(bytes, &why);
        if (!pcm_) error_ = path + ": " + why;
    }
    if (pcm_) {
        // Drops the message of an earlier failed attempt.
        error_.clear();
        return true;
    }
    logError("sound " + name_ + ": " + error_);
    return false;
}

double Sound::length() {
    return load() ? pcm_->lengthMs : 0.0;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, const SoundTransform& transform) {
    if (!load()) return nullptr;
    // The channel shares ownership of the decoded data, so a later unload releases only this
    // object's reference.
    return Mixer::instance().play(pcm_, startMs, loops, transform);
}

}  // namespace rt
