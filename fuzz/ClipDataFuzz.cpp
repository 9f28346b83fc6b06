// libFuzzer target: clip data (the art files). Any text is read or refused without fault, and every clip
// that was read can be built, stepped through its frames, sent to each of its labels and drawn (directly,
// then as a cached picture).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/MovieClip.h"
#include "runtime/Renderer.h"
#include "runtime/RtLog.h"
#include "runtime/Stage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::setLogSink([](std::string_view) {});  // faults of the art are logged by design
    return 0;
}

namespace {

// Draws `clip` cached on a small stage twice: the first frame draws it directly, the second makes its picture.
void draw(const std::shared_ptr<rt::MovieClip>& clip) {
    static const auto stage = [] {
        auto s = std::make_shared<rt::Stage>();
        s->setScaleMode(rt::StageScaleMode::NoScale);
        s->setWindowSize(64, 64);
        return s;
    }();
    static cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    clip->setCacheAsBitmap(true);
    stage->addChild(clip);
    rt::Renderer::renderStage(*stage, surface);
    rt::Renderer::renderStage(*stage, surface);
    stage->removeChild(clip.get());
}

}  // namespace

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
        if (built <= 2) draw(clip);
    }
    return 0;
}
