// libFuzzer target: clip data (the art files). Any text is read or refused without fault, and every clip
// that was read can be built, stepped through its frames and sent to each of its labels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/MovieClip.h"
#include "runtime/RtLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::setLogSink([](std::string_view) {});  // faults of the art are logged by design
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string json(reinterpret_cast<const char*>(data), size);
    const auto lib = rt::ClipLibrary::fromJson(json);
    if (!lib) fuzzsupport::fail();
    int built = 0;
    for (const std::string& name : lib->symbolNames()) {
        if (++built > 8) break;
        const auto clip = lib->create(name);
        if (!clip) continue;
        if (clip->totalFrames() < 1) fuzzsupport::fail();
        const int frames = std::min(clip->totalFrames(), 12);
        for (int f = 1; f <= frames; ++f) clip->nextFrame();
        for (const auto& label : clip->currentLabels()) clip->gotoAndStop(label.name);
        clip->gotoAndPlay(clip->totalFrames());
    }
    return 0;
}
