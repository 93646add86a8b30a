#pragma once
// The summary panel of the lineup editor: fourteen lines that rate the
// lineup being edited (defence, batting figures, platoon, speed, steals).

#include <array>
#include <string>
#include <vector>

namespace kt::draft {

class TLineupEntries;

struct TSummaryLine {
  std::string caption;
  std::string value;
  bool operator==(const TSummaryLine&) const = default;
};

// "-----" without data; w1 for b1 <= value <= b2 (and, with data, below b1:
// the lowest band's word); above b2 the word of the first of b3..b6 that the
// value does not exceed (w2..w5), "Error" above them all.
std::string RatingWord(bool hasData, double value, const std::array<double, 6>& bounds,
                       const std::array<const char*, 5>& words);

// sum / count with three decimals in five characters, a leading "0" as a
// blank (" .263"); "----" for a count of 0.
std::string AverageText(int count, double sum);

// The fourteen lines for the entries.
std::vector<TSummaryLine> BuildSummary(const TLineupEntries& entries);

}  // namespace kt::draft
