#pragma once
#include <string>
#include <vector>

#include "app/Utility.h"

namespace city {

/// News lines of the ticker: row n is news n; column 1 the text, column 2 a category word
/// ("JUTAKU" 1, "SHOGYO" 2, "KOKYO" 3, anything else 0), column 3 a pattern number.
class NewsMasta {
public:
    /// One row of a news file.
    struct NewsData {
        std::string naiyo;
        int categoly = 0;
        int pattern = 0;
    };

    /// An empty table.
    NewsMasta() = default;
    /// Builds the table from a parsed news file.
    explicit NewsMasta(const TextTable& table);

    /// Number of news lines.
    int NEWS_PATTERN = 0;

    /// Text of news `n`; empty outside the table.
    std::string getNaiyo(int n) const;
    /// Category of news `n`; 0 outside the table.
    int getCategoly(int n) const;
    /// Pattern column of news `n`; 0 outside the table.
    int getPattern(int n) const;
    /// A row of the category chosen uniformly at random; 0 when no row has the category.
    int getPatternRandomIndexArray(int categoly) const;

private:
    std::vector<NewsData> rows_;  // index 0 unused
};

}  // namespace city
