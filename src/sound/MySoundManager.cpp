#include "sound/MySoundManager.h"

#include <algorithm>
#include <cmath>

#include "app/Main.h"
#include "storage/BaseSharedObject.h"

namespace city {

MySoundManager::MySoundManager(Main* main) : main_(main) {}

MySoundManager::~MySoundManager() {
    for (auto* reg : {&bgm_, &se_})
        for (auto& [n, r] : *reg) r->stop();
}

bool MySoundManager::paused() const {
    return main_ && main_->chudanFlg == 1;
}

void MySoundManager::add(std::map<std::string, std::unique_ptr<Record>>& reg, const std::string& name,
                         const std::string& asset, double startMs, int loops, double volume) {
    if (name.empty() || reg.count(name)) return;
    auto r = std::make_unique<Record>(asset);
    r->startTime = startMs;
    r->loops = loops < 1 ? 1 : loops;
    r->defVol = std::min(volume, 2.5);
    reg.emplace(name, std::move(r));
}

void MySoundManager::addSE(const std::string& name, const std::string& asset, double startMs, int loops,
                           double volume) {
    add(se_, name, asset, startMs, loops, volume);
}

void MySoundManager::addBGM(const std::string& name, const std::string& asset, double startMs, int loops,
                            double volume) {
    add(bgm_, name, asset, startMs, loops, volume);
}

void MySoundManager::Record::start(double fromMs) {
    stop();
    rt::SoundTransform t;
    t.volume = level();
    channel = sound.play(fromMs, loops, t);
    suspended = false;
}

void MySoundManager::Record::stop() {
    if (channel) {
        chudanPos = std::floor(channel->position());
        channel->stop();
    }
    channel.reset();
}

void MySoundManager::Record::applyLevel() {
    if (!channel) return;
    rt::SoundTransform t = channel->soundTransform();
    t.volume = level();
    channel->setSoundTransform(t);
}

void MySoundManager::playBGM(const std::string& name) {
    if (paused()) return;
    auto it = bgm_.find(name);
    if (it == bgm_.end()) return;
    if (name == currentBGM_) return;
    stopBGM();
    currentBGM_ = name;
    if (!bgmGame_ && !bgmSystem_) it->second->start(it->second->startTime);
}

void MySoundManager::stopBGM() {
    if (paused()) return;
    if (auto it = bgm_.find(currentBGM_); it != bgm_.end()) {
        it->second->stop();
        it->second->suspended = false;
    }
    currentBGM_.clear();
}

void MySoundManager::chudanBGM(bool fromSystem) {
    (fromSystem ? bgmSystem_ : bgmGame_) = true;
    for (auto& [n, r] : bgm_) {
        const bool wasPlaying = r->playing();
        r->stop();
        if (wasPlaying) r->suspended = true;
    }
}

void MySoundManager::rePlayBGM(bool fromSystem) {
    (fromSystem ? bgmSystem_ : bgmGame_) = false;
    if (bgmGame_ || bgmSystem_) return;
    auto it = bgm_.find(currentBGM_);
    if (it == bgm_.end() || it->second->playing()) return;
    Record& r = *it->second;
    r.start(r.suspended && r.chudanPos >= 0 ? r.chudanPos : r.startTime);
}

void MySoundManager::playSE(const std::string& name) {
    if (paused()) return;
    auto it = se_.find(name);
    if (it == se_.end()) return;
    it->second->start(it->second->startTime);
}

void MySoundManager::stopSEAll() {
    if (paused()) return;
    for (auto& [n, r] : se_) {
        r->stop();
        r->suspended = false;
    }
}

void MySoundManager::chudanSEAll(bool fromSystem) {
    (fromSystem ? seSystem_ : seGame_) = true;
    for (auto& [n, r] : se_) {
        const bool wasPlaying = r->playing();
        r->stop();
        if (wasPlaying) r->suspended = true;
    }
}

void MySoundManager::rePlaySEAll(bool fromSystem) {
    (fromSystem ? seSystem_ : seGame_) = false;
    if (seGame_ || seSystem_ || paused()) return;
    for (auto& [n, r] : se_)
        if (r->suspended) r->start(r->chudanPos >= 0 ? r->chudanPos : r->startTime);
}

void MySoundManager::volOffBGM() {
    if (paused()) return;
    for (auto& [n, r] : bgm_) {
        r->volumeOff = true;
        r->applyLevel();
    }
}

void MySoundManager::volOnBGM() {
    if (paused()) return;
    for (auto& [n, r] : bgm_) {
        r->volumeOff = false;
        r->applyLevel();
    }
}

void MySoundManager::volOffSE() {
    if (paused()) return;
    for (auto& [n, r] : se_) {
        r->volumeOff = true;
        r->applyLevel();
    }
}

void MySoundManager::volOnSE() {
    if (paused()) return;
    for (auto& [n, r] : se_) {
        r->volumeOff = false;
        r->applyLevel();
    }
}

void MySoundManager::changeMasterVol() {
    double bgmVol = 1, seVol = 1;
    if (main_ && main_->so) {
        const rt::Value& b = main_->so->data.get("bgmVol");
        const rt::Value& s = main_->so->data.get("seVol");
        if (b.isNumber()) bgmVol = b.toNumber();
        if (s.isNumber()) seVol = s.toNumber();
    }
    for (auto& [n, r] : bgm_) {
        r->masterVol = bgmVol;
        r->applyLevel();
    }
    for (auto& [n, r] : se_) {
        r->masterVol = seVol;
        r->applyLevel();
    }
}

void MySoundManager::no_play_del_all() {
    if (paused()) return;
    for (auto* reg : {&bgm_, &se_})
        for (auto& [n, r] : *reg)
            if (!r->playing() && !r->suspended) {
                r->stop();
                r->sound.unload();
            }
}

bool MySoundManager::isPlaying(const std::string& name) const {
    if (auto it = bgm_.find(name); it != bgm_.end()) return it->second->playing();
    if (auto it = se_.find(name); it != se_.end()) return it->second->playing();
    return false;
}

double MySoundManager::currentVolume(const std::string& name) const {
    if (auto it = bgm_.find(name); it != bgm_.end()) return it->second->level();
    if (auto it = se_.find(name); it != se_.end()) return it->second->level();
    return 0;
}

}  // namespace city
