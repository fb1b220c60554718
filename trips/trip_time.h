#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "recordings/clip_start_time.h"
#include "trips/telemetry.h"

// Times of a trip on the camera's clock. The clips' names give their start in
// the camera's local time; the n-th GPS line of a clip lies n seconds after its
// start and the n-th G-sensor line n half seconds after it.

// Milliseconds since 1970-01-01 00:00 of the camera's clock.
using CameraMs = std::int64_t;

CameraMs StartMs(const ClipStartTime& start);

// Nothing when the clip has no start time.
std::optional<CameraMs> TimeOf(const ClipTelemetry& clip, const GpsLine& line);
std::optional<CameraMs> TimeOf(const ClipTelemetry& clip, const GSensorLine& line);

// ISO 8601, with the fraction of a second only when there is one:
// 2026-12-10T08:30:12.5+09:00 with the clock's offset from UTC in minutes ("Z"
// for 0), 2026-12-10T08:30:12.5 (local time, zone unknown) without.
std::string FormatTime(CameraMs time, std::optional<int> utcOffsetMinutes);
