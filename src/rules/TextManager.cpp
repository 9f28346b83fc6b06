/*
 * Maps each file name to the loader that holds its text, and keeps a separate list because the map
 * iterates by name and not in queue order. After a failed read isAllLoaded() stays false, so a
 * caller that waits on it has to check hasFailure() as well.
 */
#include "rules/TextManager.h"

namespace city {

const std::array<const char*, 29> TextManager::MASTER_FILES = {
    "1jutakuElem.txt",     "2shogyoElem.txt",   "5kokyoElem.txt",      "6tokushuElem.txt",   "CapitalRank.txt",
    "1jutakuHouchi.txt",   "2shogyoHouchi.txt", "5kokyoHouchi.txt",    "6tokushuHouchi.txt", "1jutakuGrow.txt",
    "2shogyoGrow.txt",     "5kokyoGrow.txt",    "baisokuElem.txt",     "fieldLvElem.txt",    "tapMissionElem.txt",
    "missionJinkou.txt",   "missionBuild.txt",  "missionGetBonus.txt", "missionHyouban.txt", "missionLogin.txt",
    "missionShojikin.txt", "missionTap.txt",    "missionViewCM.txt",   "missionZeishu.txt",  "missionAirship1.txt",
    "missionAirship2.txt", "NewsRandom.txt",    "NormalNews.txt",      "SpecialNews.txt"};

TextManager::TextManager(std::string dir) : dir_(std::move(dir)) {}

void TextManager::addFile(const std::string& fileName) {
    auto& loader = textLoaderArr[fileName];
    // operator[] has just inserted an empty pointer for a new name, which tells a first add from a
    // repeat. A repeat keeps its place in the list but gets a new loader and loses the old text.
    if (!loader) queued_.push_back(fileName);
    loader = std::make_unique<TextLoader>(fileName, dir_);
}

std::string TextManager::getLoadText(const std::string& fileName) const {
    const auto it = textLoaderArr.find(fileName);
    return it == textLoaderArr.end() ? std::string() : it->second->getText();
}

void TextManager::clearAllText() {
    for (auto& [name, loader] : textLoaderArr) loader->clearText();
}

bool TextManager::isAllLoaded() const {
    for (const auto& [name, loader] : textLoaderArr)
        if (loader->loadFlg == 0) return false;
    return true;
}

bool TextManager::hasFailure() const {
    for (const auto& [name, loader] : textLoaderArr)
        if (loader->hasFailed()) return true;
    return false;
}

}  // namespace city
