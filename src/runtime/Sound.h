#pragma once
#include <memory>
#include <string>

#include "runtime/PcmBuffer.h"
#include "runtime/SoundChannel.h"
#include "runtime/SoundTransform.h"

namespace rt {

/// A sound asset by name: the file `<directory>/<name>.wav`, decoded on demand and released by unload().
/// Playing channels hold the decoded data they play, so unloading never cuts a sound short.
class Sound {
public:
    /// A sound named `name` (an asset name such as "ClickSound"); nothing is read yet.
    explicit Sound(std::string name);

    /// The directory the sounds are read from: the generated sounds of the build unless overridden.
    static std::string directory();
    /// Overrides the directory; an empty string restores the built-in one.
    static void setDirectory(std::string dir);

    /// The asset name.
    const std::string& name() const { return name_; }
    /// Decodes the file unless already decoded; false (see error()) when it is missing or damaged.
    bool load();
    /// Releases the decoded data; the next play or length() decodes it again.
    void unload() { pcm_.reset(); }
    /// True while decoded data is held.
    bool isLoaded() const { return pcm_ != nullptr; }
    /// Length in milliseconds, decoding on demand; 0 when the sound cannot be decoded.
    double length();
    /// Why the last load failed (empty after a successful one).
    const std::string& error() const { return error_; }

    /// Plays once (or `loops` times, each from `startMs`) from `startMs` with `transform`, decoding on
    /// demand. Answers no channel when the sound cannot be decoded or every mixer channel is in use.
    std::shared_ptr<SoundChannel> play(double startMs = 0.0, int loops = 1, const SoundTransform& transform = {});

private:
    std::string name_;
    std::shared_ptr<const PcmBuffer> pcm_;
    std::string error_;
};

}  // namespace rt
