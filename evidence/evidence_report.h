#pragma once

#include <optional>
#include <string>
#include <vector>

#include "evidence/record_facts.h"
#include "evidence/report_plots.h"
#include "platform/raster/bitmap.h"
#include "platform/raster/pdf_document.h"
#include "trips/telemetry.h"

// The report of an evidence package (A4, in points), three pages: the frame and
// what the record says at its moment, with empty fields for the case number
// and the examiner; the G-sensor, the speed and the route over the window; and
// the SHA-256 of every file. Each page says how the package was made and its
// number ("page 1 of 3").

inline constexpr double kReportWidth = 595.0;   // A4
inline constexpr double kReportHeight = 842.0;
inline constexpr int kReportPages = 3;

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
  std::string excerptNote;    // the excerpt file's name and what it holds
  RecordFacts record;         // camera, vehicle and driver
  std::vector<SpeedPoint> speeds;  // over the plotted seconds
  std::vector<GeoPosition> route;  // the window's fixes in time order
  std::optional<GeoPosition> momentPosition;
  std::optional<RouteMap> routeMap;  // the street map behind the route; none: "map not available"
  std::vector<std::pair<std::string, std::string>> fileSums;  // name and SHA-256 of every other file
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
// Where the route and its map go on the second page.
ReportRect ReportRoutePlace();

// Page `index` (0 to kReportPages - 1) of the report.
void DrawEvidenceReport(platform::raster::DocumentPage& page, const ReportFacts& facts, int index);

// "90° E": a course with its nearest of the eight compass points.
std::string HeadingText(double courseDegrees);
