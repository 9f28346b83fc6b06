/*
 * Keeps music and effect records in two name-keyed maps and turns each call into work on one
 * record or a walk over a whole map. The maps own the records and nothing here erases from them,
 * so the raw pointers in the effect cache stay valid. Suspension has a game and a system source
 * per category, and resuming needs both cleared. A volume write goes through rounding, the
 * in-memory store, a restarted save counter and then the records. The frame callback later flushes
 * the store and steps fades and envelopes.
 */
#include "sound/MySoundManager.h"

#include <algorithm>
#include <cmath>

#include "runtime/DisplayObject.h"
#include "storage/BaseSharedObject.h"

namespace city {

namespace {
/// A category volume as written: two decimals, truncated toward zero, clamped to 0..1 (NaN gives 0).
double volumeOf(double x) {
    // For example 0.678 becomes 67.8, then 67, then 0.67.
    const double v = std::trunc(x * 100) / 100;
    // NaN fails both comparisons and so lands on 0.0; std::clamp would hand it through unchanged.
    return v > 1.0 ? 1.0 : (v > 0.0 ? v : 0.0);
}

/// A stored category volume: a number, or the numeric text that the SQL-backed store hands back;
/// a missing, non-numeric or non-finite value reads as 1, others are clamped.
double storedVolume(const rt::Value& v) {
    // Blank text would convert to 0; it holds no volume.
    const bool text = v.isText() && v.toString().find_first_not_of(" \t\n\r") != std::string::npos;
    if (!v.isNumber() && !text) return 1.0;
    const double x = v.toNumber();
    // Must come before the clamp, which does not filter out NaN.
    if (!std::isfinite(x)) return 1.0;
    return std::clamp(x, 0.0, 1.0);
}

constexpr double kMaxDefaultVolume = MySoundManager::VOLME_250;
}  // namespace

MySoundManager::MySoundManager(std::shared_ptr<BaseSharedObject> so, PausedQuery paused, int saveDelayFrames)
    : so_(std::move(so)), paused_(std::move(paused)), saveDelay_(saveDelayFrames) {
    // The flag marks a store that already holds volumes, so later runs skip this block and keep
    // the saved values. The defaults are flushed at once, not through the delayed save.
    if (so_->data["masterVolIni"].toInt() == 0) {
        so_->data["masterVolIni"] = 1;
        so_->data["bgmVol"] = 1;
        so_->data["seVol"] = 1;
        so_->flush();
    }
    // No record exists yet, so the volumes only land in the members. A record added later starts
    // with category volume 1 until changeBgmVol, changeSeVol or a volume setter hands it the
    // present one.
    bgmVol_ = storedVolume(so_->data.get("bgmVol"));
    seVol_ = storedVolume(so_->data.get("seVol"));
    frameDriver_ = std::make_shared<rt::DisplayObject>();
    frameDriver_->addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { onFrame(); });
}

MySoundManager::~MySoundManager() {
    // The listener captures this, so it has to be gone before the members it uses are destroyed,
    // even if something else still holds the driver.
    frameDriver_->removeAllEventListeners();
}

// ---- registration ----

void MySoundManager::add(Registry& reg, const std::string& name, const std::string& asset, double startTime, int loops,
                         double defVol) {
    // The first registration of a name wins. The empty name is refused because an empty
    // currentBGM_ means that there is no current music, and looking it up must give null.
    if (name.empty() || reg.count(name)) return;
    // The cap works from above only: 3.0 becomes 2.5, while lower values pass unchanged.
    reg.emplace(name, std::make_unique<MySound>(name, asset, startTime, loops, std::min(defVol, kMaxDefaultVolume)));
}

void MySoundManager::addSE(const std::string& name, const std::string& asset, double startTime, int loops,
                           double defVol) {
    add(ses_, name, asset, startTime, loops, defVol);
}

void MySoundManager::addBGM(const std::string& name, const std::string& asset, double startTime, int loops,
                            double defVol) {
    add(bgms_, name, asset, startTime, loops, defVol);
}

MySound* MySoundManager::find(const Registry& reg, const std::string& name) {
    const auto it = reg.find(name);
    return it == reg.end() ? nullptr : it->second.get();
}

MySound* MySoundManager::bgm(const std::string& name) const {
    return find(bgms_, name);
}

MySound* MySoundManager::se(const std::string& name) const {
    return find(ses_, name);
}

// ---- music ----

void MySoundManager::playBGM(const std::string& name) {
    playFadeBGM(name, 0);
}

void MySoundManager::playFadeBGM(const std::string& name, int ms) {
    if (paused()) return;
    MySound* s = bgm(name);
    // Leaving before the stop below means an unknown name does not interrupt the current music.
    if (!s) return;
    // The current music goes on while it sounds or waits to resume; one that ended or lost its channel restarts.
    if (name == currentBGM_ && ((s->isPlay() && s->soundChannel()) || s->isChudan())) return;
    // The old music stops before the new one starts. This stop can run a stored fade completion
    // that clears currentBGM_, so the new name is assigned only after it.
    if (MySound* cur = bgm(currentBGM_)) cur->_stop();
    s->_play(ms);
    currentBGM_ = name;
}

void MySoundManager::stopBGM() {
    if (paused()) return;
    MySound* s = bgm(currentBGM_);
    if (!s) return;
    s->_stop();
    currentBGM_.clear();
}

void MySoundManager::stopFadeBGM(int ms) {
    if (paused()) return;
    MySound* s = bgm(currentBGM_);
    if (!s) return;
    // A copy is needed: the completion can run many frames later, when currentBGM_ may have
    // changed.
    const std::string name = currentBGM_;
    s->_stop_fade(ms, [this, name] {
        // If another music has become current by the time the fade ends, its name must survive.
        if (currentBGM_ == name) currentBGM_.clear();
    });
}

void MySoundManager::chudanBGM(bool fromSystem) {
    (fromSystem ? bgmSystem_ : bgmGame_) = true;
    for (auto& [name, s] : bgms_) {
        // A music already suspended by the other source is left as it is, so setting the second
        // source neither suspends it twice nor stops it.
        if (s->isChudan()) continue;
        if (s->isPlay())
            s->_chudan();
        else
            s->_stop();
    }
}

void MySoundManager::rePlayBGM(bool fromSystem) {
    (fromSystem ? bgmSystem_ : bgmGame_) = false;
    // With both sources set, clearing the system one resumes nothing; the music resumes when the
    // game one is cleared too.
    if (bgmSystem_ || bgmGame_) return;
    if (MySound* s = bgm(currentBGM_)) s->_rePlay();
}

// ---- effects ----

void MySoundManager::playSE(const std::string& name) {
    if (paused()) return;
    MySound* s = se(name);
    if (!s) return;
    // The effect starts before the cache is looked at, so a cached one simply restarts without
    // evicting anything.
    s->_play();
    if (cache_.count(name)) return;
    // The empty check keeps min_element from returning end() when the capacity is 0 or less. The
    // cast keeps the comparison signed, so a negative capacity does not turn into a huge one. With
    // capacity 5, the sixth distinct effect evicts one; a call never evicts more than one.
    if (!cache_.empty() && static_cast<int>(cache_.size()) >= cacheSEMax_) {
        auto oldest = std::min_element(cache_.begin(), cache_.end(), [](const auto& a, const auto& b) {
            // Times are in milliseconds, so two starts can share one; the start order then
            // decides. A record that never started successfully has time 0 and goes first.
            if (a.second->lastPlayTime() != b.second->lastPlayTime())
                return a.second->lastPlayTime() < b.second->lastPlayTime();
            return a.second->startOrder() < b.second->startOrder();
        });
        // Stopping releases the decoded sound, which is how the cache bounds memory, and it cuts
        // off an effect that is still sounding. It must precede the erase, which invalidates the
        // iterator.
        oldest->second->_stop();
        cache_.erase(oldest);
    }
    cache_.emplace(name, s);
}

void MySoundManager::stopSE(const std::string& name) {
    if (paused()) return;
    MySound* s = se(name);
    if (!s) return;
    s->_stop();
    cache_.erase(name);
}

void MySoundManager::stopSEAll() {
    if (paused()) return;
    for (auto& [name, s] : ses_) s->_stop();
    cache_.clear();
}

void MySoundManager::chudanSEAll(bool fromSystem) {
    (fromSystem ? seSystem_ : seGame_) = true;
    for (auto& [name, s] : ses_) {
        if (s->isChudan()) continue;
        if (s->isPlay())
            s->_chudan();
        else
            s->_stop();
        // Out of the cache, a suspended effect cannot be evicted while it waits. rePlaySEAll does
        // not put it back, so it counts towards the capacity again only after the next playSE.
        cache_.erase(name);
    }
}

void MySoundManager::rePlaySEAll(bool fromSystem) {
    (fromSystem ? seSystem_ : seGame_) = false;
    // The source is already cleared when the pause refuses the resume, so the effects stay
    // suspended until a later call gets past this line.
    if (seSystem_ || seGame_ || paused()) return;
    for (auto& [name, s] : ses_)
        if (s->isChudan()) s->_rePlay();
}

// ---- envelopes ----

void MySoundManager::startVolBGM(const std::string& name, double level) {
    if (MySound* s = bgm(name)) s->_start_vol(level);
}

void MySoundManager::endVolBGM(const std::string& name, double level) {
    if (MySound* s = bgm(name)) s->_end_vol(level);
}

void MySoundManager::insertVolBGM(const std::string& name, int ms, double level) {
    if (MySound* s = bgm(name)) s->_insert_vol(ms, level);
}

void MySoundManager::startVolSE(const std::string& name, double level) {
    if (MySound* s = se(name)) s->_start_vol(level);
}

void MySoundManager::endVolSE(const std::string& name, double level) {
    if (MySound* s = se(name)) s->_end_vol(level);
}

void MySoundManager::insertVolSE(const std::string& name, int ms, double level) {
    if (MySound* s = se(name)) s->_insert_vol(ms, level);
}

void MySoundManager::setLoopFedeBGM(const std::string& name, int ms) {
    if (paused()) return;
    MySound* s = bgm(name);
    if (!s) return;
    // The level is sampled once, before the envelope is touched, and serves as the plateau between
    // the two ramps.
    const double v = s->currentVol();
    s->_start_vol(0);
    s->_insert_vol(ms, v);
    // soundLen is 0 until the sound is decoded, which the envelope calls above bring about, so
    // this must follow them. For 300 steps and ms = 1000 the breakpoints are 0 ms at 0, 1000 ms at
    // v, 29000 ms at v and the last step at 0.
    s->_insert_vol(s->soundLen() * 100 - ms, v);
    s->_end_vol(0);
}

// ---- switching, volumes, mute ----

void MySoundManager::volOffBGM() {
    if (paused()) return;
    for (auto& [name, s] : bgms_) s->volumeDisable();
}

void MySoundManager::volOffSE() {
    if (paused()) return;
    for (auto& [name, s] : ses_) s->volumeDisable();
}

void MySoundManager::volOnBGM() {
    if (paused()) return;
    for (auto& [name, s] : bgms_) s->volumeEnable();
}

void MySoundManager::volOnSE() {
    if (paused()) return;
    for (auto& [name, s] : ses_) s->volumeEnable();
}

void MySoundManager::changeDefaultBgmVol(const std::string& name, double volume) {
    if (MySound* s = bgm(name)) s->changeDefaultVol(volume);
}

void MySoundManager::changeDefaultSeVol(const std::string& name, double volume) {
    if (MySound* s = se(name)) s->changeDefaultVol(volume);
}

void MySoundManager::changeBgmVol() {
    for (auto& [name, s] : bgms_) s->changeMasterVol(bgmVol_);
}

void MySoundManager::changeSeVol() {
    for (auto& [name, s] : ses_) s->changeMasterVol(seVol_);
}

void MySoundManager::changeMasterVol() {
    changeBgmVol();
    changeSeVol();
}

void MySoundManager::setBgmVol(double v) {
    bgmVol_ = volumeOf(v);
    so_->data["bgmVol"] = bgmVol_;
    scheduleSave();
    changeBgmVol();
}

void MySoundManager::setSeVol(double v) {
    seVol_ = volumeOf(v);
    so_->data["seVol"] = seVol_;
    scheduleSave();
    changeSeVol();
}

double MySoundManager::masterVol() {
    if (bgmVol_ != seVol_) {
        // Reading can therefore write: 0.5 and 0.75 have the mean 0.625, which setBgmVol and
        // setSeVol both truncate to 0.62. Once the two are equal, further reads change nothing.
        const double mean = (bgmVol_ + seVol_) / 2;
        setBgmVol(mean);
        setSeVol(mean);
    }
    return bgmVol_;
}

void MySoundManager::setMasterVol(double v) {
    setBgmVol(v);
    setSeVol(v);
}

void MySoundManager::mute(bool fromSystem) {
    (fromSystem ? muteSystem_ : muteGame_) = true;
    for (auto& [name, s] : bgms_) s->mute(true);
    for (auto& [name, s] : ses_) s->mute(true);
}

void MySoundManager::unMute(bool fromSystem) {
    (fromSystem ? muteSystem_ : muteGame_) = false;
    for (auto& [name, s] : bgms_) s->mute(false);
    for (auto& [name, s] : ses_) s->mute(false);
}

// ---- releasing ----

void MySoundManager::resetBGM(const std::string& name) {
    if (MySound* s = bgm(name)) s->_reset_vol();
}

void MySoundManager::resetSE(const std::string& name) {
    if (MySound* s = se(name)) s->_reset_vol();
}

void MySoundManager::clearBGM(const std::string& name) {
    MySound* s = bgm(name);
    if (!s) return;
    // stopBGM also empties currentBGM_, which soundDelete on its own would not do.
    if (name == currentBGM_) stopBGM();
    s->soundDelete();
}

void MySoundManager::clearSE(const std::string& name) {
    MySound* s = se(name);
    if (!s) return;
    // Ask before soundDelete, since the stop in it releases the decoded sound and the answer would
    // then be false.
    if (s->isLoaded()) cache_.erase(name);
    s->soundDelete();
}

void MySoundManager::clearBGMAll() {
    // currentBGM_ keeps its name here, so playFadeBGM has to test the playing state as well as the
    // name.
    for (auto& [name, s] : bgms_) s->soundDelete();
}

void MySoundManager::clearSEAll() {
    for (auto& [name, s] : ses_) {
        if (s->isLoaded()) cache_.erase(name);
        s->soundDelete();
    }
}

void MySoundManager::no_play_del_all() {
    if (paused()) return;
    for (auto& [name, s] : bgms_)
        if (!s->isPlay()) s->_stop();
    for (auto& [name, s] : ses_) {
        if (s->isPlay()) continue;
        s->_stop();
        cache_.erase(name);
    }
}

// ---- queries ----

double MySoundManager::getBgmDefaultVolPer(const std::string& name) const {
    const MySound* s = bgm(name);
    return s ? s->defVol() : 0.0;
}

double MySoundManager::getSeDefaultVolPer(const std::string& name) const {
    const MySound* s = se(name);
    return s ? s->defVol() : 0.0;
}

double MySoundManager::getBgmCurrentVolPer(const std::string& name) const {
    const MySound* s = bgm(name);
    return s ? s->currentVol() : 0.0;
}

double MySoundManager::getSeCurrentVolPer(const std::string& name) const {
    const MySound* s = se(name);
    return s ? s->currentVol() : 0.0;
}

// ---- per frame ----

void MySoundManager::scheduleSave() {
    savePending_ = true;
    // Each write restarts the count, so a run of quick changes, as from a dragged slider, ends in
    // a single flush.
    saveCnt_ = 0;
}

void MySoundManager::onFrame() {
    // With a delay of 3, the flush comes on the third frame after the last write. This stands
    // before the pause check so that saving goes on while paused.
    if (savePending_ && ++saveCnt_ >= saveDelay_) {
        savePending_ = false;
        saveCnt_ = 0;
        so_->flush();
    }
    if (paused()) return;
    // A step may end a fade and run its completion; that changes only currentBGM_, not the map
    // being walked.
    for (auto& [name, s] : bgms_)
        if (s->isPlay() && (s->isLoop() || s->isFade())) s->sound_loop();
    // Fades are not tested because this class starts them on music only.
    for (auto& [name, s] : ses_)
        if (s->isPlay() && s->isLoop()) s->sound_loop();
}

}  // namespace city
