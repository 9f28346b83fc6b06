#pragma once
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/DisplayObject.h"
#include "runtime/MainThread.h"
#include "runtime/Mixer.h"
#include "runtime/Sound.h"
#include "runtime/Timers.h"
#include "support/FakeClockFixture.h"

namespace soundtest {

/// Fake clock, a private sound directory of silent fixture sounds and a device-less mixer.
class SoundFixture : public testsupport::FakeClockTest {
protected:
    SoundFixture() {
        char tmpl[] = "/tmp/polkamore-sounds-XXXXXX";
        dir_ = mkdtemp(tmpl);
        rt::Sound::setDirectory(dir_);
        rt::Mixer::instance().closeDevice();
    }
    ~SoundFixture() override {
        rt::Mixer::instance().stopAll();
        rt::Sound::setDirectory("");
        std::filesystem::remove_all(dir_);
    }
    /// Writes `<asset>.wav`: `ms` milliseconds of 16-bit mono at 1 kHz.
    void writeSound(const std::string& asset, int ms) {
        const uint32_t n = static_cast<uint32_t>(ms), bytes = n * 2;
        std::vector<uint8_t> b;
        auto put = [&](uint32_t v, int k) {
            for (int i = 0; i < k; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
        tag("RIFF");
        put(36 + bytes, 4);
        tag("WAVE");
        tag("fmt ");
        put(16, 4);
        put(1, 2);     // PCM
        put(1, 2);     // mono
        put(1000, 4);  // frames per second
        put(2000, 4);
        put(2, 2);
        put(16, 2);
        tag("data");
        put(bytes, 4);
        b.resize(b.size() + bytes, 0);
        std::ofstream(dir_ + "/" + asset + ".wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    /// One frame: the clock moves `ms`, then timers, the main pump (completions) and the per-frame event run.
    void frame(int64_t ms = 50) {
        clock_.advance(ms);
        rt::timers().runDue();
        rt::pumpMain();
        rt::DisplayObject::broadcastEnterFrame();
    }
    /// `n` frames of `ms` each.
    void frames(int n, int64_t ms = 50) {
        for (int i = 0; i < n; ++i) frame(ms);
    }

    std::string dir_;
};

}  // namespace soundtest
