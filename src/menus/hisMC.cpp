/*
 * Fills one history block by writing a title through a text template and stacking event rows under
 * it. Row clips form a pool that grows to the longest list seen and is refilled on each call.
 */
#include "menus/hisMC.h"

#include "app/TextReplace.h"
#include "rules/HistoryData.h"
#include "rules/Pro.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"

namespace city {

namespace {
// The population mission's history sentence.
constexpr const char* kJinkouHistory = "人口NN人突破。";
}  // namespace

hisMC::hisMC() {
    title_ = rt::ClipLibrary::current()->create("HisTitleMC");
    addChild(title_);
    titleRp = std::make_unique<TextReplace>(title_->textField("title_txt"));
}

hisMC::~hisMC() = default;

void hisMC::setCityTitle(const std::string& name, int year, double condition) {
    std::string num;
    // Without a condition `num` stays empty, so the NUM placeholder is replaced by nothing.
    if (condition > 0) {
        num = kJinkouHistory;
        num.replace(num.find("NN"), 2, Pro::getAboutStringJP(condition, 1));
    }
    title_->clip("jinkou_icon")->setVisible(condition > 0);
    if (titleRp) titleRp->replace({{"CITYNAME", name}, {"NUM", num}});
    title_->textField("year_txt")->setText(std::to_string(year) + "年");
}

void hisMC::setHistoryList(const std::vector<HistoryData>& entries) {
    while (rows_.size() < entries.size()) {
        rows_.push_back(rt::ClipLibrary::current()->create("HisNaiyoMC"));
        addChild(rows_.back());
    }
    double y = title_->height() + 5;
    for (size_t i = 0; i < rows_.size(); ++i) {
        auto& row = rows_[i];
        // Surplus rows are hidden, not dropped: after five entries, a list of three leaves the
        // last two invisible.
        row->setVisible(i < entries.size());
        if (i >= entries.size()) continue;
        row->textField("year_txt")->setText(std::to_string(entries[i].getYear()) + "年");
        row->textField("naiyo_txt")->setHtmlText(entries[i].getNaiyo());
        row->setX(0);
        row->setY(y);
        // The height is read after the texts are set, so any growth they cause moves the next row
        // down.
        y += row->height();
    }
}

void hisMC::_remove() {
    titleRp.reset();
}

}  // namespace city
