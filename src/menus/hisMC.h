#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Sprite.h"

namespace rt {
class MovieClip;
}

namespace city {

class HistoryData;
class TextReplace;

/// One block of the city history: the title of a city rank (`HisTitleMC`) and one row
/// (`HisNaiyoMC`) per recorded event below it. Rows are made on demand and never removed.
class hisMC : public rt::Sprite {
public:
    /// Builds the title from the art library and binds its template.
    hisMC();
    ~hisMC() override;

    /// The rank's name, the year it was reached and its population condition (0: none shown).
    void setCityTitle(const std::string& name, int year, double condition);
    /// One row per entry, stacked below the title.
    void setHistoryList(const std::vector<HistoryData>& entries);
    /// Drops the placeholder filler.
    void _remove();

    /// The title clip (tests).
    const std::shared_ptr<rt::MovieClip>& title() const { return title_; }
    /// The rows made so far (tests).
    const std::vector<std::shared_ptr<rt::MovieClip>>& rows() const { return rows_; }

private:
    std::shared_ptr<rt::MovieClip> title_;
    std::unique_ptr<TextReplace> titleRp;
    std::vector<std::shared_ptr<rt::MovieClip>> rows_;
};

}  // namespace city
