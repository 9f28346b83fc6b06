/*
 * Loads news lines with a numeric category and looks them up by line number. A random pick returns
 * a line number, not the text, so the caller passes it on to getNaiyo or getPattern.
 */
#include "rules/NewsMasta.h"

#include "rules/MasterCell.h"

namespace city {

NewsMasta::NewsMasta(const TextTable& t) {
    const size_t rows = MasterCell::rowCount(t);
    rows_.resize(rows + 1);
    for (size_t r = 1; r <= rows; ++r) {
        NewsData& n = rows_[r];
        n.naiyo = MasterCell::text(t, r, 1);
        const std::string word = MasterCell::text(t, r, 2);
        // The comparison is exact, so a word in lower case or with a space around it falls to 0.
        n.categoly = word == "JUTAKU" ? 1 : word == "SHOGYO" ? 2 : word == "KOKYO" ? 3 : 0;
        n.pattern = MasterCell::integer(t, r, 3);
    }
    NEWS_PATTERN = static_cast<int>(rows);
}

std::string NewsMasta::getNaiyo(int n) const {
    return n >= 1 && n <= NEWS_PATTERN ? rows_[static_cast<size_t>(n)].naiyo : std::string();
}
int NewsMasta::getCategoly(int n) const {
    return n >= 1 && n <= NEWS_PATTERN ? rows_[static_cast<size_t>(n)].categoly : 0;
}
int NewsMasta::getPattern(int n) const {
    return n >= 1 && n <= NEWS_PATTERN ? rows_[static_cast<size_t>(n)].pattern : 0;
}

int NewsMasta::getPatternRandomIndexArray(int categoly) const {
    std::vector<int> hits;
    // Asking for category 0 matches the rows whose word was not recognised.
    for (int n = 1; n <= NEWS_PATTERN; ++n)
        if (rows_[static_cast<size_t>(n)].categoly == categoly) hits.push_back(n);
    // The empty case has to leave here, because back() on an empty vector is undefined.
    if (hits.empty()) return 0;
    return Utility::shuffle(hits).back();
}

}  // namespace city
