/*
 * Draws the report's speed plot and route frame onto a DocumentPage in fixed colours and a 7-point
 * text style. PlotTicks chooses round axis values that DrawSpeedPlot turns into rules and labels.
 * DrawRoute places the route with ViewOfRoute and OffsetInView over the RouteMap picture when one
 * is given. Coordinates are clamped into each frame, so extreme or faulty values still land inside
 * it.
 */
#include "evidence/report_plots.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "trips/export_text.h"

namespace {

using platform::raster::DocumentPage;

constexpr platform::Colour kInk = platform::Rgb(0x20, 0x20, 0x20);
constexpr platform::Colour kGrey = platform::Rgb(0x80, 0x80, 0x80);
constexpr platform::Colour kRule = platform::Rgb(0xC8, 0xC8, 0xC8);
constexpr platform::Colour kSpeed = platform::Rgb(0x20, 0x50, 0xD0);
constexpr platform::Colour kRoute = platform::Rgb(0xD0, 0x30, 0x30);

DocumentPage::TextStyle Small(platform::Colour colour = kGrey) {
  DocumentPage::TextStyle style;
  style.points = 7;
  style.colour = colour;
  return style;
}

}  // namespace

std::vector<double> PlotTicks(double low, double high, int most) {
  std::vector<double> ticks;
  if (!std::isfinite(low) || !std::isfinite(high) || high < low || most < 2) return ticks;
  const double range = high - low;
  if (!std::isfinite(range) || range == 0) return {low};
  // The rough step is raised to the next of 1, 2, 5 or 10 times its power of ten. For 0 to 87 with
  // 6 ticks: rough 17.4, power 10, step 20, ticks 0, 20, 40, 60, 80.
  const double rough = range / (most - 1);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= rough) {
      step = factor * power;
      break;
    }
  const double first = std::ceil(low / step) * step;
  for (int i = 0; i < most; ++i) {
    const double tick = first + i * step;
    // The small tolerance keeps a tick equal to high despite rounding in first + i·step.
    if (tick > high + step * 1e-9) break;
    ticks.push_back(tick);
  }
  return ticks;
}

void DrawSpeedPlot(DocumentPage& page, const std::vector<SpeedPoint>& speeds, double first, double last, double at,
                   double left, double top, double width, double height) {
  page.StrokeRect(left, top, width, height, kRule, 0.75);
  // The scale starts at 10 km/h so a standing car still gets a usable axis; infinite readings do
  // not raise it.
  double high = 10;
  for (const SpeedPoint& point : speeds)
    if (std::isfinite(point.kmh)) high = std::max(high, point.kmh);
  // A speed beyond any car's is a reading fault: the scale stops there and such
  // values are drawn at the frame's edge.
  high = std::min(high, 1000.0);
  const std::vector<double> ticks = PlotTicks(0, high, 6);
  if (!ticks.empty()) high = std::max(high, ticks.back());
  // Adding 1 covers the last second whole: seconds 10 to 30 span 21, and xAt clamps times outside
  // the span to the frame's edges.
  const double span = std::max(1.0, last + 1 - first);
  auto xAt = [&](double seconds) { return left + std::clamp((seconds - first) / span, 0.0, 1.0) * width; };
  auto yAt = [&](double kmh) {
    // +∞ goes to the top and -∞ to the bottom; NaN points are skipped below.
    const double share = std::isfinite(kmh) ? std::clamp(kmh / high, 0.0, 1.0) : (kmh > 0 ? 1.0 : 0.0);
    return top + (1 - share) * height;
  };
  for (double tick : ticks) {
    page.Polyline({{left, yAt(tick)}, {left + width, yAt(tick)}}, kRule, tick == 0 ? 0.75 : 0.3);
    page.Text(left - 28, yAt(tick) - 5, NumberText(tick), Small());
  }
  page.Text(left - 28, top - 12, "km/h", Small(kInk));
  page.Polyline({{xAt(at), top}, {xAt(at), top + height}}, kInk, 1);
  std::vector<DocumentPage::Point> points;
  for (const SpeedPoint& point : speeds)
    if (!std::isnan(point.kmh)) points.push_back({xAt(point.seconds), yAt(point.kmh)});
  page.Polyline(points, kSpeed, 1.2);
}

void DrawRoute(DocumentPage& page, const std::vector<GeoPosition>& route, const std::optional<GeoPosition>& moment,
               const RouteMap* map, double left, double top, double width, double height) {
  if (map) page.Picture(left, top, width, height, map->picture);
  page.StrokeRect(left, top, width, height, kRule, 0.75);
  // Texts over the map stand on white.
  auto label = [&](double x, double y, const std::string& text) {
    if (map) page.FillRect(x - 2, y - 1, page.TextWidth(text, Small()) + 4, 10, platform::Rgb(0xFF, 0xFF, 0xFF));
    page.Text(x, y, text, Small());
  };
  if (!map) label(left + 6, top + 4, "map not available");
  if (route.empty()) {
    label(left + 6, top + 16, "no position in the window");
    return;
  }
  // The line sits on the map's streets only when the map was drawn with this same view, from the
  // same route, frame size and kRouteInset.
  const RouteView view = ViewOfRoute(route, width, height, kRouteInset);
  auto at = [&](const GeoPosition& p) {
    const PagePoint offset = OffsetInView(view, p);
    return DocumentPage::Point{std::clamp(left + width / 2 + offset.x, left, left + width),
                               std::clamp(top + height / 2 + offset.y, top, top + height)};
  };
  std::vector<DocumentPage::Point> points;
  for (const GeoPosition& p : route) points.push_back(at(p));
  page.Polyline(points, kRoute, 1.5);
  if (moment) {
    const DocumentPage::Point m = at(*moment);
    // Clamping the corner keeps the whole 6-point mark inside the frame.
    page.FillRect(std::clamp(m.x - 3, left, left + width - 6), std::clamp(m.y - 3, top, top + height - 6), 6, 6, kInk);
  }
  // The scale: the route's extent in metres across, roughly.
  double west = route.front().longitude, east = west;
  for (const GeoPosition& p : route) west = std::min(west, p.longitude), east = std::max(east, p.longitude);
  // The longitude spread times the equator's length in metres times the cosine of the first
  // position's latitude: 0.01° at 60° gives 0.01/360·40075016.7·0.5 ≈ 557 m.
  const double metres = (east - west) / 360.0 * 40075016.7 * std::cos(route.front().latitude * std::numbers::pi / 180.0);
  label(left + 6, top + height - 14, "north up; the route spans " + NumberText(std::round(metres)) + " m east to west");
  if (map && !map->attribution.empty()) {
    const std::string credit = "Map: " + map->attribution;
    label(left + width - 6 - page.TextWidth(credit, Small()), top + height - 14, credit);
  }
}
