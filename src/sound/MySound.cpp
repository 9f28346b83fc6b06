/*
 * Plays one sound asset on one channel at a time and controls its loudness in steps of 100 ms.
 * Playing, repeating and resuming meet in start, which picks the first level and opens the
 * channel. After that sound_loop has to be called repeatedly, because it advances the fades and
 * the volume envelope. Levels come from a fade table, from an envelope table built out of
 * breakpoints, or from the default volume scaled by the master volume. The chosen level is kept in
 * tranVol_ apart from muting, so muting does not lose it.
 */
#include "sound/MySound.h"

#include <algorithm>
#include <cmath>

#include "runtime/Clock.h"

namespace city {

namespace {
// Counts successful starts of all records, so that starts within the same millisecond keep their order.
uint64_t g_starts = 0;

double truncVol(double v) {
    return std::trunc(v * MySound::VOL_SIGNIFICANT_DIGIT) / MySound::VOL_SIGNIFICANT_DIGIT;
}
}  // namespace

MySound::MySound(std::string soundName, std::string asset, double startTime, int loops, double defVol)
    : soundName_(std::move(soundName)),
      asset_(std::move(asset)),
      startTime_(startTime),
      loops_(std::max(1, loops)),
      defVol_(defVol),
      currentVol_(defVol),
      tranVol_(defVol) {}

MySound::~MySound() {
    if (channel_) dropChannel();
}

bool MySound::decode() {
    if (asset_.isLoaded()) return true;
    const bool ok = asset_.load();
    // Counts whole 100 ms steps after the start offset: a length of 2550 with an offset of 500
    // gives 20. The volume table then has 21 entries, because both ends count.
    soundLen_ = ok ? std::max(0, static_cast<int>((asset_.length() - startTime_) / 100.0)) : 0;
    if (namiFlg_)
        rebuildTable();  // the table follows from the breakpoints, also after soundDelete emptied it
    else
        volumeArr_.assign(static_cast<size_t>(soundLen_) + 1, -1.0);
    return ok;
}

void MySound::_play(int ms) {
    // A fade or suspension left from an earlier playing (a fade-out cut by a pause) must not act on this one.
    fadeFlg_ = FADE_NONE;
    fadeCnt_ = 0;
    fadeCompletion_ = nullptr;
    chudanFlg_ = 0;
    rePlayFlg_ = 0;
    start(ms);
}

void MySound::start(int ms) {
    decode();
    if (channel_) dropChannel();
    const bool resume = rePlayFlg_ == 1;
    double level = 0.0;
    if (!volumeOffFlg_) {
        if (!resume) currentPos_ = 0;
        if (namiFlg_) {
            level = getCurrentVolumeArr() * masterVol_;
        } else if (ms > 0) {
            // A fade of 250 ms becomes 2 steps, and one of 99 ms becomes 0.
            fadeLen_ = ms / 100;
            if (fadeLen_ == 0) {  // shorter than one step: the full level at once
                fadeFlg_ = FADE_NONE;
                level = currentVol_;
            } else {
                fadeFlg_ = FADE_IN;
                fadeCnt_ = 0;
                fadeVol_ = currentVol_;
                buildFade(FADE_IN);
            }
        } else if (fadeFlg_ > 0) {
            // Reached when a repetition or a resume happens during a fade; the level continues
            // from the current fade step.
            level = fadeArray_[static_cast<size_t>(std::min(fadeCnt_, fadeLen_))];
        } else {
            level = currentVol_;
        }
    }
    tranVol_ = level;
    const double from = resume ? chudan_position_ : startTime_;
    channel_ = asset_.play(from, 1, rt::SoundTransform{muted_ ? 0.0 : tranVol_, 0.0});
    if (!channel_) return;
    completeId_ = channel_->addEventListener(
        rt::Event::COMPLETE, [this](rt::Event&) { onComplete(); }, 0, false, life_.token());
    playFlg_ = 1;
    rePlayFlg_ = 0;
    lastPlayTime_ = static_cast<double>(rt::wallTimeMs());
    startOrder_ = ++g_starts;
}

void MySound::onComplete() {
    ++loop_cnt_;
    // loops_ is the total number of playings: with 3, the first two completions restart the sound
    // and the third ends it.
    if (loop_cnt_ >= loops_) {
        dropChannel();
        playFlg_ = 0;
        loop_cnt_ = 0;
        return;
    }
    rePlayFlg_ = 0;  // repetitions begin at the start offset
    start(0);
}

void MySound::_stop() {
    playFlg_ = 0;
    chudanFlg_ = 0;
    loop_cnt_ = 0;
    fadeFlg_ = FADE_NONE;
    if (channel_) {
        // The position has to be read before the channel is dropped, because _rePlay resumes from
        // it.
        chudan_position_ = static_cast<int>(std::floor(channel_->position()));
        dropChannel();
    }
    asset_.unload();
    if (fadeCompletion_) {
        // The callback is moved out and cleared before it runs, so it may start or stop this sound
        // without being called a second time.
        auto done = std::move(fadeCompletion_);
        fadeCompletion_ = nullptr;
        done();
    }
}

void MySound::_stop_fade(int ms, std::function<void()> completion) {
    if (!channel_) {
        _stop();
        if (completion) completion();
        return;
    }
    fadeCompletion_ = std::move(completion);
    fadeLen_ = ms / 100;
    if (fadeLen_ <= 0) {  // shorter than one step: stop at once
        _stop();
        return;
    }
    fadeFlg_ = FADE_OUT;
    fadeCnt_ = 0;
    // Fading out starts from the volume now on the channel, so interrupting a fade-in causes no
    // jump.
    fadeVol_ = channel_->soundTransform().volume;
    buildFade(FADE_OUT);
}

void MySound::_chudan() {
    if (!playFlg_) return;
    // _stop clears the fade flag, so it is saved and put back; fadeCnt_ and the fade table
    // survive, which lets _rePlay carry on with the fade.
    const int fade = fadeFlg_;
    _stop();
    chudanFlg_ = 1;
    fadeFlg_ = fade;
}

void MySound::_rePlay() {
    if (!chudanFlg_) return;
    chudanFlg_ = 0;
    if (chudan_position_ >= 0) rePlayFlg_ = 1;
    start(0);
}

void MySound::_start_vol(double level) {
    decode();
    namiFlg_ = 1;
    setBreakpoint(0, level);
}

void MySound::_end_vol(double level) {
    decode();
    namiFlg_ = 1;
    setBreakpoint(soundLen_, level);
}

void MySound::_insert_vol(int ms, double level) {
    decode();
    namiFlg_ = 1;
    // Step 0 is left to _start_vol: 50 ms gives step 1 and 250 ms gives step 2. Times past the end
    // land on the last step.
    const int step = std::max(ms, 100) / 100;
    setBreakpoint(std::min(step, soundLen_), level);
}

void MySound::setBreakpoint(int step, double level) {
    level = std::max(0.0, level);
    // posArr_ stays sorted without duplicates, and posLevel_ runs parallel to it. A second level
    // for the same step replaces the first.
    const auto it = std::lower_bound(posArr_.begin(), posArr_.end(), step);
    const size_t i = static_cast<size_t>(it - posArr_.begin());
    if (it != posArr_.end() && *it == step) {
        posLevel_[i] = level;
    } else {
        posArr_.insert(it, step);
        posLevel_.insert(posLevel_.begin() + static_cast<std::ptrdiff_t>(i), level);
    }
    rebuildTable();
    loopFlg_ = (posArr_.size() > 2 || volumeArr_.front() != volumeArr_.back()) ? 1 : 0;
}

void MySound::rebuildTable() {
    // Steps not covered by a pair of breakpoints keep -1, which getCurrentVolumeArr takes as
    // unset. Between breakpoints the level is linear: from 1.0 at step 0 to 0.5 at step 10, step 4
    // gets 0.8.
    volumeArr_.assign(static_cast<size_t>(soundLen_) + 1, -1.0);
    for (size_t i = 0; i < posArr_.size(); ++i) {
        const int a = posArr_[i];
        if (a > soundLen_) break;
        volumeArr_[static_cast<size_t>(a)] = posLevel_[i];
        if (i + 1 >= posArr_.size() || posArr_[i + 1] > soundLen_) continue;
        const int b = posArr_[i + 1];
        const double la = posLevel_[i], lb = posLevel_[i + 1];
        // Breakpoints are unique and ascending, so b - a is at least 1 and the division is
        // defined.
        for (int k = a; k <= b; ++k)
            volumeArr_[static_cast<size_t>(k)] = std::max(0.0, la + (lb - la) / (b - a) * (k - a));
    }
}

double MySound::getCurrentVolumeArr() const {
    if (posArr_.empty()) return 0.0;
    if (currentPos_ >= 0 && static_cast<size_t>(currentPos_) < volumeArr_.size() &&
        volumeArr_[static_cast<size_t>(currentPos_)] >= 0)
        return volumeArr_[static_cast<size_t>(currentPos_)];
    // Before the first breakpoint its level holds; at other unset steps the last breakpoint's
    // level applies.
    return currentPos_ < posArr_.front() ? posLevel_.front() : posLevel_.back();
}

void MySound::_reset_vol() {
    posArr_.clear();
    posLevel_.clear();
    volumeArr_.clear();
    namiFlg_ = 0;
    loopFlg_ = 0;
    playFlg_ = 0;
    chudanFlg_ = 0;
    if (channel_) dropChannel();
    asset_.unload();
}

void MySound::mute(bool on) {
    muted_ = on;
    applyTransform();
}

void MySound::soundDelete() {
    if (!asset_.isLoaded()) return;
    _stop();
    soundLen_ = 0;
    // The breakpoints are kept, so the next decode can rebuild the envelope.
    volumeArr_.clear();
}

void MySound::changeDefaultVol(double volume) {
    defVol_ = volume;
    changeMasterVol(masterVol_);
}

void MySound::changeMasterVol(double volume) {
    masterVol_ = volume;
    currentVol_ = truncVol(defVol_ * masterVol_);
    const bool audible = channel_ && !muted_ && !volumeOffFlg_;
    if (fadeFlg_ > 0) {
        fadeVol_ = currentVol_;
        // The fade table is rebuilt for the new volume while fadeCnt_ stays, so the fade keeps its
        // progress: at step 5 of 10 with a new volume of 0.6, the level becomes 0.3.
        buildFade(fadeFlg_);
        if (audible) setLevel(fadeArray_[static_cast<size_t>(std::min(fadeCnt_, fadeLen_))]);
    } else if (!namiFlg_ && playFlg_ && audible) {
        setLevel(currentVol_);
    }
}

void MySound::volumeEnable() {
    volumeOffFlg_ = 0;
    if (playFlg_ && channel_) setLevel(namiFlg_ ? getCurrentVolumeArr() : currentVol_);
}

void MySound::volumeDisable() {
    volumeOffFlg_ = 1;
    if (playFlg_ && channel_) setLevel(0.0);
}

void MySound::sound_loop() {
    if (!channel_) return;
    const int s = static_cast<int>(std::ceil(channel_->position() / 100.0));
    // Further calls within the same 100 ms step do nothing, so a fade counts steps and not calls.
    // A position of 250 belongs to step 3.
    if (s == currentPos_) return;
    if (volumeOffFlg_) {
        if (channel_->soundTransform().volume != 0.0) setLevel(0.0);
        // Returning before currentPos_ is updated holds a running fade at its step while the
        // volume is off.
        return;
    }
    currentPos_ = s;
    if (fadeFlg_ == FADE_OUT) {
        if (++fadeCnt_ >= fadeLen_)
            _stop();
        else
            setLevel(fadeArray_[static_cast<size_t>(fadeCnt_)]);
    } else if (fadeFlg_ == FADE_IN) {
        if (++fadeCnt_ >= fadeLen_) {
            setLevel(fadeArray_.back());
            fadeFlg_ = FADE_NONE;
        } else {
            setLevel(fadeArray_[static_cast<size_t>(fadeCnt_)]);
        }
    } else if (namiFlg_) {
        const double level = getCurrentVolumeArr() * masterVol_;
        if (level != tranVol_) setLevel(level);
    }
}

void MySound::changeSoundTranVol(double level) {
    setLevel(level);
}

void MySound::setLevel(double level) {
    tranVol_ = level;
    applyTransform();
}

void MySound::applyTransform() {
    if (channel_) channel_->setSoundTransform(rt::SoundTransform{muted_ ? 0.0 : tranVol_, 0.0});
}

void MySound::dropChannel() {
    // Callers make sure channel_ is set. The listener goes first, so stopping the old channel
    // cannot trigger onComplete.
    channel_->removeEventListener(completeId_);
    channel_->stop();
    channel_.reset();
    completeId_ = 0;
}

void MySound::buildFade(int direction) {
    fadeArray_.assign(static_cast<size_t>(std::max(fadeLen_, 0)) + 1, 0.0);
    if (fadeLen_ <= 0) {
        fadeArray_[0] = direction == FADE_IN ? fadeVol_ : 0.0;
        return;
    }
    // With a volume of 0.8 and 4 steps, a fade-in holds 0, 0.2, 0.4, 0.6 and 0.8, and a fade-out
    // the reverse. The limits keep rounding from passing either end.
    const double stepVol = fadeVol_ / fadeLen_;
    for (int i = 0; i <= fadeLen_; ++i) {
        fadeArray_[static_cast<size_t>(i)] =
            direction == FADE_IN ? std::min(stepVol * i, fadeVol_) : std::max(fadeVol_ - stepVol * i, 0.0);
    }
}

}  // namespace city
