#include "runtime/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/Clock.h"
#include "runtime/Event.h"
#include "runtime/MainThread.h"

namespace rt {

namespace {

// The mixer the audio callback fills from; read and cleared under the device's lock. A plain pointer
// with static storage, so a callback after the mixer's destruction finds it cleared, not destroyed.
Mixer* gMixing = nullptr;

}  // namespace

Mixer& Mixer::instance() {
    static Mixer mixer;
    return mixer;
}

Mixer::Mixer() {
    // Builds the pump's state before the mixer, so that it outlives the mixer's destructor.
    removePoller(0);
    openDevice();
}

Mixer::~Mixer() {
    closeDevice();
    if (pollerId_) removePoller(pollerId_);
}

void Mixer::gains(const SoundTransform& t, float* left, float* right) {
    const double vol = t.volume > 0.0 ? t.volume : 0.0;  // also maps NaN to 0
    const double pan = t.pan > 0.0 ? std::min(t.pan, 1.0) : (t.pan < 0.0 ? std::max(t.pan, -1.0) : 0.0);
    *left = static_cast<float>(vol * (pan > 0.0 ? 1.0 - pan : 1.0));
    *right = static_cast<float>(vol * (pan < 0.0 ? 1.0 + pan : 1.0));
}

std::shared_ptr<SoundChannel> Mixer::play(std::shared_ptr<const PcmBuffer> pcm, double startMs, int loops,
                                          const SoundTransform& t) {
    if (!pcm || activeChannels() >= kMaxChannels) return nullptr;
    if (!(startMs > 0.0)) startMs = 0.0;
    std::shared_ptr<SoundChannel> ch(new SoundChannel(nextId_++, startMs, pcm->lengthMs, loops, t));
    const int64_t startFrame = std::min<int64_t>(std::llround(ch->startMs_ * pcm->rate / 1000.0), pcm->frames());
    Voice v{ch->id_, std::move(pcm), 0, 0, 0, ch->loops_, 0.f, 0.f};
    v.start = static_cast<uint64_t>(startFrame) << 32;
    v.cursor = v.start;
    v.step = (static_cast<uint64_t>(v.pcm->rate) << 32) / kRate;
    gains(t, &v.gainLeft, &v.gainRight);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        voices_.push_back(std::move(v));
    }
    active_.push_back(ch);
    updatePoller();
    return ch;
}

void Mixer::updatePoller() {
    if (active_.empty()) {
        if (pollerId_) removePoller(pollerId_);
        pollerId_ = 0;
    } else if (!pollerId_) {
        pollerId_ = addPoller([this] { poll(); }, [this] { return msUntilCompletion(); });
    }
}

void Mixer::remove(uint64_t id) {
    std::shared_ptr<const PcmBuffer> release;  // freed outside the lock, never on the audio thread
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
        if (it != voices_.end()) {
            release = std::move(it->pcm);
            voices_.erase(it);
        }
    }
    active_.erase(std::remove_if(active_.begin(), active_.end(), [&](const auto& c) { return c->id_ == id; }),
                  active_.end());
}

void Mixer::stopChannel(SoundChannel& ch) {
    if (ch.state_ != SoundChannel::State::Playing) return;
    ch.finalPosition_ = ch.positionAt(getTimer());
    ch.state_ = SoundChannel::State::Stopped;
    // Hold the channel until we are done: the active list may own its last reference.
    std::shared_ptr<SoundChannel> keep;
    for (const auto& c : active_)
        if (c.get() == &ch) keep = c;
    remove(ch.id_);
    updatePoller();
}

void Mixer::stopAll() {
    const auto channels = active_;
    for (const auto& c : channels) stopChannel(*c);
}

void Mixer::setTransform(uint64_t id, const SoundTransform& t) {
    float l, r;
    gains(t, &l, &r);
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == id) {
            v.gainLeft = l;
            v.gainRight = r;
        }
}

void Mixer::poll() {
    const int64_t now = getTimer();
    std::vector<std::shared_ptr<SoundChannel>> due;
    for (const auto& c : active_)
        if (now >= c->endClockMs()) due.push_back(c);
    for (const auto& c : due) {
        // A listener of an earlier completion may have stopped this one: its notice is dropped.
        if (c->state_ != SoundChannel::State::Playing) continue;
        c->finalPosition_ = c->lengthMs_;
        c->state_ = SoundChannel::State::Complete;
        remove(c->id_);
        Event e(Event::COMPLETE);
        c->dispatchEvent(e);
    }
    updatePoller();
}

int64_t Mixer::msUntilCompletion() const {
    if (active_.empty()) return -1;
    const int64_t now = getTimer();
    int64_t soonest = INT64_MAX;
    for (const auto& c : active_) soonest = std::min(soonest, c->endClockMs() - now);
    return std::max<int64_t>(soonest, 0);
}

bool Mixer::openDevice() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Mixer::audioCallback;
    want.userdata = nullptr;
    gMixing = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
        gMixing = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Mixer::closeDevice() {
    if (!device_) return;
    // The mixer lives until the program ends. Closing the device would wait for the audio thread
    // to play out its buffer (about 46 ms); instead the callback is cut loose under the device's lock
    // (held while a callback runs) and plays silence until the process ends with it.
    SDL_LockAudioDevice(device_);
    gMixing = nullptr;
    SDL_UnlockAudioDevice(device_);
    device_ = 0;
}

void Mixer::audioCallback(void*, uint8_t* stream, int len) {
    if (gMixing) {
        gMixing->render(reinterpret_cast<int16_t*>(stream), len / 4);
    } else {
        std::memset(stream, 0, size_t(len));
    }
}

void Mixer::render(int16_t* out, int frames) {
    constexpr int kBlock = 512;
    float acc[kBlock * 2];
    std::lock_guard<std::mutex> lock(mutex_);
    if (voices_.empty()) {  // silence: nothing to mix
        std::fill(out, out + size_t(frames) * 2, int16_t(0));
        return;
    }
    for (int done = 0; done < frames;) {
        const int count = std::min(kBlock, frames - done);
        std::fill(acc, acc + count * 2, 0.f);
        for (Voice& v : voices_) {
            const uint64_t total = static_cast<uint64_t>(v.pcm->frames());
            const int ch = v.pcm->channels;
            const int16_t* s = v.pcm->samples.data();
            for (int n = 0; n < count && v.loopsLeft > 0;) {
                const uint64_t i = v.cursor >> 32;
                if (i >= total) {
                    // End of one play: the next one starts again at the start offset.
                    if (--v.loopsLeft > 0) {
                        if ((v.start >> 32) >= total) v.loopsLeft = 0;
                        v.cursor = v.start;
                    }
                    continue;
                }
                // Linear interpolation toward the next frame (exact samples when the rates match).
                const float frac = static_cast<float>(v.cursor & 0xffffffffu) * (1.f / 4294967296.f);
                const int16_t* a = s + i * ch;
                const int16_t* b = i + 1 < total ? a + ch : a;
                const float l = a[0] + (b[0] - a[0]) * frac;
                const float r = a[ch - 1] + (b[ch - 1] - a[ch - 1]) * frac;
                acc[n * 2] += l * v.gainLeft;
                acc[n * 2 + 1] += r * v.gainRight;
                v.cursor += v.step;
                ++n;
            }
        }
        // Rounded half away from zero; adding the half is exact in this range, so this is lround.
        for (int i = 0; i < count * 2; ++i) {
            const float v = std::clamp(acc[i], -32768.f, 32767.f);
            out[(done * 2) + i] = static_cast<int16_t>(v + (v < 0 ? -0.5f : 0.5f));
        }
        done += count;
    }
}

}  // namespace rt
