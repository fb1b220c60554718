#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/raster/bitmap.h"
#include "platform/raster/pdf_document.h"
#include "trips/telemetry.h"

// The one-page report of an evidence package (A4, in points): the frame, what
// the telemetry says at its moment, a plot of the G-sensor around it, and how
// the package was made.

inline constexpr double kReportWidth = 595.0;   // A4
inline constexpr double kReportHeight = 842.0;

struct ReportFacts {
  std::string clipName;
  double atSeconds = 0;
  platform::Bitmap frame;
  std::string cameraTime;     // the moment on the camera's clock; empty when the clip's name has none
  std::string timeZoneNote;   // what the time's zone rests on
  std::optional<GpsLine> gps;  // the line of the moment's second
  std::optional<GSensorLine> gsensor;  // the line of its half second
  std::vector<GSensorLine> gsensorSlice;  // the lines of the plotted seconds
  int firstSecond = 0;        // the plotted seconds, both included
  int lastSecond = 0;
  std::string clipSha256;
  std::string madeUtc;        // when the package was made
  std::string playerVersion;
};

// Where the frame goes on the page: the full width inside the margins, its
// proportions kept, no taller than half the page.
struct ReportRect {
  double x = 0, y = 0, width = 0, height = 0;
};
ReportRect ReportFramePlace(int frameWidth, int frameHeight);

void DrawEvidenceReport(platform::raster::DocumentPage& page, const ReportFacts& facts);

// "90° E": a course with its nearest of the eight compass points.
std::string HeadingText(double courseDegrees);
