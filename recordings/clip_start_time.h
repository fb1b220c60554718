#pragma once

#include <optional>
#include <string>

// When a clip began recording, as the camera writes it into the clip's name:
// NOR_0001_20261210_083000.avi began on 10 December 2026 at 08:30:00 by the
// camera's clock, which keeps local time.
struct ClipStartTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const ClipStartTime&) const = default;
  auto operator<=>(const ClipStartTime&) const = default;
};

// The third part of the name an eight-digit date from 2000-01-01 to 2999-12-31
// that the calendar has, the fourth (up to its first '.') a six-digit time of
// day; nothing otherwise.
std::optional<ClipStartTime> ClipStartFromName(const std::string& fileName);
