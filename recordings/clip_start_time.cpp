/*
 * Reads a clip's start time from the date and time parts of its file name. It splits the packed
 * digits into fields and rejects dates the calendar lacks and times of day out of range.
 */
#include "recordings/clip_start_time.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "recordings/date_text.h"

namespace {

// The number of `text` when it is exactly `digits` decimal digits.
std::optional<int> Digits(std::string_view text, std::size_t digits) {
  if (text.size() != digits || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::optional<ClipStartTime> ClipStartFromName(const std::string& fileName) {
  const std::optional<int> date = Digits(UnderscorePart(fileName, 2), 8);
  const std::string timePart = UnderscorePart(fileName, 3);
  const std::optional<int> time = Digits(std::string_view(timePart).substr(0, timePart.find('.')), 6);
  if (!date || !time) return std::nullopt;

  // 20261210 gives year 2026, month 12 and day 10; 083000 gives hour 8, minute 30 and second 0.
  ClipStartTime start{*date / 10000, *date / 100 % 100, *date % 100, *time / 10000, *time / 100 % 100, *time % 100};
  const std::chrono::year_month_day day{std::chrono::year(start.year), std::chrono::month(start.month),
                                        std::chrono::day(start.day)};
  // year_month_day::ok rejects a month outside 1 to 12 and a day the month lacks, such as
  // 20230230.
  if (start.year < 2000 || start.year > 2999 || !day.ok()) return std::nullopt;
  if (start.hour > 23 || start.minute > 59 || start.second > 59) return std::nullopt;
  return start;
}
