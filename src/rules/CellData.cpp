/*
 * Updates the state of one grid cell and tracks when its cached bonus goes stale. Changes of kind,
 * level or covering specials raise `henkaFlg`; nothing here recomputes the bonus or lowers the
 * flag. Leaders are held as plain pointers that the cell does not own.
 */
#include "rules/CellData.h"

#include <algorithm>
#include <cmath>

#include "rules/Pro.h"

namespace city {

void CellData::setType(int type) {
    OBJECT_TYPE = type;
    if (type != TYPE_BLANK && type != TYPE_CHAIRMAN) return;
    _categoly = 0;
    _pattern = 0;
    _level = 0;
    construct_nokori_sec = 0;
    _product = 0;
    _jinkou = 0;
    relative = 0;
    _timeStamp = 0;  // `isActive` deliberately stays as it was
    // These values are written directly, not through `setProperties`, which would raise
    // `henkaFlg`.
    if (type == TYPE_CHAIRMAN) {
        _categoly = 99;
        _pattern = 99;
        _level = 1;
    }
}

void CellData::setTimeStamp(double ms) {
    _timeStamp = ms;
    _isActive = ms == 0;
}

void CellData::setTimesProperties(double ms, int seconds) {
    setTimeStamp(ms);
    construct_nokori_sec = seconds;
}

void CellData::setFinalProducts(double product, double jinkou, double chimeido) {
    _product = product;
    _jinkou = jinkou;
    _chimeido = chimeido;
}

void CellData::setProperties(int categoly, int pattern, int level) {
    // Storing the same kind and level again leaves the flag alone, avoiding a needless recompute.
    if (categoly == _categoly && pattern == _pattern && level == _level) return;
    _categoly = categoly;
    _pattern = pattern;
    _level = level;
    henkaFlg = 1;
}

void CellData::setGrowParams(double fraction, double seconds) {
    _growth_percent = fraction;
    if (!std::isfinite(seconds)) seconds = 0;
    // Converting a double outside the int range is undefined, so the value is clamped before the
    // cast; 90.7 becomes 90.
    seconds = std::clamp(std::trunc(seconds), -2147483648.0, 2147483647.0);
    _growth_nokori_sec = static_cast<int>(seconds);
}

void CellData::redFlg(int v) {
    _redFlg = v;
    // The leaders' fields are set directly, so the mark goes one step and cannot loop between
    // records.
    if (MY_LEADER && MY_LEADER != this) MY_LEADER->_redFlg = v;
    if (TEMP_LEADER && TEMP_LEADER != this) TEMP_LEADER->_redFlg = v;
}

void CellData::setNextLvProduct(double product, double jinkou, double chimeido) {
    _next_product = product;
    _next_jinkou = jinkou;
    _next_chimeido = chimeido;
}

void CellData::registBonusData(CellData* leader) {
    // Raised even when the leader is already listed, so registering again still forces a
    // recompute.
    henkaFlg = 1;
    if (std::find(bonusElements.begin(), bonusElements.end(), leader) == bonusElements.end())
        bonusElements.push_back(leader);
}

void CellData::removeBonusData(CellData* leader) {
    const auto it = std::find(bonusElements.begin(), bonusElements.end(), leader);
    if (it == bonusElements.end()) return;
    bonusElements.erase(it);
    henkaFlg = 1;
}

void CellData::clearBonusData() {
    bonusElements.clear();
    henkaFlg = 1;
}

int CellData::getCellData() const {
    return Pro::createCellData(_categoly, _pattern);
}

}  // namespace city
