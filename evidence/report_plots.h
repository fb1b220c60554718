#pragma once

#include <optional>
#include <vector>

#include "evidence/report_map.h"
#include "platform/raster/pdf_document.h"
#include "trips/telemetry.h"

// The report's plots of the window: the speed over time and the route, each in
// a frame on the page that nothing drawn leaves, whatever the values.

struct ReportRect;

struct SpeedPoint {
  double seconds = 0;  // on the plot's time line
  double kmh = 0;
};

// Up to `most` evenly spaced round values (1, 2 or 5 times a power of ten
// apart) from `low` to `high`; none for a range that is not finite.
std::vector<double> PlotTicks(double low, double high, int most);

// The speed in km/h from second `first` to second `last` + 1, the moment at
// `at` marked.
void DrawSpeedPlot(platform::raster::DocumentPage& page, const std::vector<SpeedPoint>& speeds, double first,
                   double last, double at, double left, double top, double width, double height);

// The route as a line in its own frame (north up, the same scale both ways) on
// `map` when there is one, the moment's place marked; "map not available" when
// there is none.
void DrawRoute(platform::raster::DocumentPage& page, const std::vector<GeoPosition>& route,
               const std::optional<GeoPosition>& moment, const RouteMap* map, double left, double top, double width,
               double height);
