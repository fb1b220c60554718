/*
 * Turns clip start times and line indices into milliseconds on the camera's clock, and writes such
 * values as ISO 8601 text. StartMs counts days since 1970 through chrono civil dates, then adds
 * the time of day. TimeOf adds each line's offset, and FormatTime splits the value back into date
 * and time.
 */
#include "trips/trip_time.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr CameraMs kMsPerDay = 86'400'000;

}  // namespace

CameraMs StartMs(const ClipStartTime& start) {
  using namespace std::chrono;
  const sys_days day{year(start.year) / month(static_cast<unsigned>(start.month)) /
                     std::chrono::day(static_cast<unsigned>(start.day))};
  return day.time_since_epoch().count() * kMsPerDay +
         ((start.hour * 60 + start.minute) * 60 + start.second) * CameraMs{1000};
}

std::optional<CameraMs> TimeOf(const ClipTelemetry& clip, const GpsLine& line) {
  if (!clip.start) return std::nullopt;
  return StartMs(*clip.start) + CameraMs{line.second} * 1000;
}

std::optional<CameraMs> TimeOf(const ClipTelemetry& clip, const GSensorLine& line) {
  if (!clip.start) return std::nullopt;
  return StartMs(*clip.start) + CameraMs{line.halfSecond} * 500;
}

std::string FormatTime(CameraMs time, std::optional<int> utcOffsetMinutes) {
  using namespace std::chrono;
  // Floor division keeps times before 1970 on the earlier day with a non-negative inDay: -1 ms
  // gives days -1 and inDay 86'399'999.
  const CameraMs days = time >= 0 ? time / kMsPerDay : (time - kMsPerDay + 1) / kMsPerDay;
  const CameraMs inDay = time - days * kMsPerDay;
  const year_month_day date{sys_days{std::chrono::days{days}}};
  char text[64];
  int length = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                             static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                             static_cast<int>(inDay / 3'600'000), static_cast<int>(inDay / 60'000 % 60),
                             static_cast<int>(inDay / 1000 % 60));
  std::string result(text, static_cast<std::size_t>(length));
  // Trailing zeros are trimmed, so 500 ms becomes ".500", then ".5".
  if (const int ms = static_cast<int>(inDay % 1000); ms != 0) {
    std::snprintf(text, sizeof text, ".%03d", ms);
    result += text;
    while (result.back() == '0') result.pop_back();
  }
  if (utcOffsetMinutes) {
    if (*utcOffsetMinutes == 0) return result + "Z";
    const int offset = std::abs(*utcOffsetMinutes);
    // abs keeps both fields positive, and the sign comes from the original: -330 gives "-05:30".
    std::snprintf(text, sizeof text, "%c%02d:%02d", *utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    result += text;
  }
  return result;
}
