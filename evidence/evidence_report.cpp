/*
 * Draws the three report pages onto a DocumentPage in points, with y growing down the page from
 * the top margin to the footer. DrawEvidenceReport picks the page body by index and then always
 * draws the footer. The first page places the frame through ReportFramePlace and stacks labelled
 * rows with Row, where each call returns the y at which the next row starts. The second page puts
 * the G plot, the speed plot and the route at fixed heights, and the third lists file hashes until
 * it nears the footer.
 */
#include "evidence/evidence_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "trips/export_text.h"

namespace {

using platform::raster::DocumentPage;

constexpr double kMargin = 40;
// 515 points: the 595-point width less a 40-point margin on each side.
constexpr double kContentWidth = kReportWidth - 2 * kMargin;
constexpr platform::Colour kInk = platform::Rgb(0x20, 0x20, 0x20);
constexpr platform::Colour kGrey = platform::Rgb(0x80, 0x80, 0x80);
constexpr platform::Colour kRule = platform::Rgb(0xC8, 0xC8, 0xC8);
constexpr std::array<platform::Colour, 3> kAxisColours = {platform::Rgb(0xD0, 0x30, 0x30), platform::Rgb(0x20, 0x90, 0x30),
                                                          platform::Rgb(0x20, 0x50, 0xD0)};

DocumentPage::TextStyle Style(double points, bool bold = false, platform::Colour colour = kInk) {
  DocumentPage::TextStyle style;
  style.points = points;
  style.bold = bold;
  style.colour = colour;
  return style;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  // The precision comes from the argument, so Fixed(-33.8688, 6) gives "-33.868800".
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string PositionText(const std::optional<GpsLine>& gps) {
  if (!gps) return "no GPS line for this second";
  const std::optional<GeoPosition> position = TrackPosition(*gps);
  if (!position) {
    // A status of 'A' is taken as a fix whose figures failed to read; any other status is shown as
    // the reason there is no position.
    if (gps->status == 'A') return "no readable position";
    // The status letter as the data file has it; a byte that is no printable letter is not drawn.
    const char status = gps->status == 0 ? '-' : (gps->status > ' ' && gps->status < 0x7F ? gps->status : '?');
    return std::string("no fix (GPS status ") + status + ")";
  }
  // Hemisphere letters replace the sign, so latitude -33.8688 reads "33.868800 S".
  return Fixed(std::fabs(position->latitude), 6) + (position->latitude < 0 ? " S, " : " N, ") +
         Fixed(std::fabs(position->longitude), 6) + (position->longitude < 0 ? " W" : " E");
}

std::string SpeedText(const std::optional<GpsLine>& gps) {
  if (!gps || !gps->speedKmh) return "unknown";
  // There are 1.609344 km to the mile, so 100 km/h also reads as 62.1 mph.
  return NumberText(*gps->speedKmh, 1) + " km/h (" + NumberText(*gps->speedKmh / 1.609344, 1) + " mph)";
}

std::string GText(const std::optional<GSensorLine>& g) {
  if (!g) return "no G-sensor line for this half second";
  auto axis = [](const char* name, const std::optional<double>& value) {
    // An axis the line lacks prints as "?" instead of dropping out, so the three always stay in x,
    // y, z order.
    return std::string(name) + " " + (value ? Fixed(*value, 3) : std::string("?")) + " g";
  };
  return axis("x", g->x) + "   " + axis("y", g->y) + "   " + axis("z", g->z);
}

// A labelled value, the value wrapped at spaces to the page's width.
double Row(DocumentPage& page, double y, const std::string& label, const std::string& value) {
  page.Text(kMargin, y, label, Style(10, true));
  // The value column starts 110 points in, which leaves 405 of the 515 points for text.
  const double room = kContentWidth - 110;
  std::string line, rest = value;
  // An empty value draws no line, so the row's y advances only by the final 2 points.
  while (!rest.empty()) {
    std::size_t cut = rest.size();
    // Shortens the piece to the last space before the cut until it fits. A word wider than the
    // column is drawn whole and runs past the edge, and so is a piece whose only space is at
    // position 0, since cutting there would draw nothing and make no progress.
    while (page.TextWidth(rest.substr(0, cut), Style(10)) > room) {
      const std::size_t space = rest.rfind(' ', cut - 1);
      if (space == std::string::npos || space == 0) break;
      cut = space;
    }
    page.Text(kMargin + 110, y, rest.substr(0, cut), Style(10));
    rest.erase(0, cut);
    while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    // Each line of 10-point text takes 14 points.
    y += 14;
  }
  return y + 2;
}

// The scale of the G plot: its ends and grid lines at a round step.
struct GScale {
  // Starting at -1 and 1 keeps every scale at least 2 g tall, so the range is never zero.
  double low = -1, high = 1;
  std::vector<double> lines;
};

// Grid lines at 1, 2 or 5 times a power of ten, no more than this many, for any values.
constexpr int kMostGridLines = 9;
// Values beyond this reach the plot's edge; the scale stops there.
constexpr double kFarthestG = 1e15;

GScale ScaleOf(const std::vector<GSensorLine>& lines) {
  GScale scale;
  for (const GSensorLine& line : lines)
    for (const std::optional<double>& v : {line.x, line.y, line.z})
      if (v && !std::isnan(*v)) {
        // Clamping to ±kFarthestG keeps an infinite reading from making the range infinite.
        scale.low = std::min(scale.low, std::max(*v, -kFarthestG));
        scale.high = std::max(scale.high, std::min(*v, kFarthestG));
      }
  // With the default range, rough is 2 / 8 = 0.25, and it is never smaller, so log10 never sees
  // zero.
  const double rough = (scale.high - scale.low) / (kMostGridLines - 1);
  const int exponent = static_cast<int>(std::floor(std::log10(rough)));
  double factor = 10;
  // Takes the first round step at or above rough: for 0.25, exponent -1 tries 0.1 and 0.2, then
  // takes 0.5. For 0.7, even 0.5 falls short, so factor stays 10 and the step is 1.
  for (double f : {1.0, 2.0, 5.0})
    if (f * std::pow(10.0, exponent) >= rough) {
      factor = f;
      break;
    }
  // k steps as a number: divided by an exact power of ten, 0.6 stays 0.6.
  auto at = [&](double k) {
    return exponent >= 0 ? k * factor * std::pow(10.0, exponent) : k * factor / std::pow(10.0, -exponent);
  };
  const double step = at(1);
  // Widens the range to whole steps: -1 to 1 at step 0.5 gives first -2 and last 2, so the grid is
  // -1, -0.5, 0, 0.5, 1.
  const double first = std::floor(scale.low / step), last = std::ceil(scale.high / step);
  scale.low = at(first), scale.high = at(last);
  // k is capped at kMostGridLines + 1, so there are at most 11 lines however far apart first and
  // last are.
  for (int k = 0; k <= kMostGridLines + 1 && first + k <= last; ++k) scale.lines.push_back(at(first + k));
  return scale;
}

// The G-sensor's three axes over the plotted seconds, the moment marked; what
// lies beyond the scale is drawn on the plot's edge.
void DrawGPlot(DocumentPage& page, const ReportFacts& facts, double top, double height) {
  // The 30 points left of the plot hold the grid labels, which are drawn at kMargin.
  const double left = kMargin + 30, width = kContentWidth - 30;
  page.StrokeRect(left, top, width, height, kRule, 0.75);
  const GScale scale = ScaleOf(facts.gsensorSlice);
  // lastSecond is included, hence the +1, and the floor of 1 keeps an empty or reversed range from
  // dividing by zero. For seconds 10 to 69, span is 60 and second 40 lands at mid-width.
  const double span = std::max(1, facts.lastSecond + 1 - facts.firstSecond);
  auto xAt = [&](double seconds) { return left + std::clamp((seconds - facts.firstSecond) / span, 0.0, 1.0) * width; };
  // Higher g sits nearer the top, so the scale's high end maps to top.
  auto yAt = [&](double g) { return top + std::clamp((scale.high - g) / (scale.high - scale.low), 0.0, 1.0) * height; };
  for (double g : scale.lines) {
    // The 0 g line is drawn heavier than the other grid lines.
    page.Polyline({{left, yAt(g)}, {left + width, yAt(g)}}, kRule, g == 0 ? 0.75 : 0.3);
    page.Text(kMargin, yAt(g) - 5, NumberText(g) + " g", Style(7, false, kGrey));
  }
  page.Polyline({{xAt(facts.atSeconds), top}, {xAt(facts.atSeconds), top + height}}, kInk, 1);
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<DocumentPage::Point> points;
    for (const GSensorLine& line : facts.gsensorSlice) {
      const std::optional<double>& v = axis == 0 ? line.x : axis == 1 ? line.y : line.z;
      // halfSecond counts half seconds, so 81 sits at 40.5 s. Missing or NaN readings are skipped,
      // and the polyline joins straight across them.
      if (v && !std::isnan(*v)) points.push_back({xAt(line.halfSecond / 2.0), yAt(*v)});
    }
    page.Polyline(points, kAxisColours[static_cast<std::size_t>(axis)], 1.2);
    page.Text(left + 8 + axis * 28, top + 4, axis == 0 ? "x" : axis == 1 ? "y" : "z",
              Style(8, true, kAxisColours[static_cast<std::size_t>(axis)]));
  }
  page.Text(left, top + height + 3, std::to_string(facts.firstSecond) + " s", Style(7, false, kGrey));
  const std::string end = std::to_string(facts.lastSecond + 1) + " s";
  // The label is right-aligned by taking its measured width off the plot's right edge.
  page.Text(left + width - page.TextWidth(end, Style(7)), top + height + 3, end, Style(7, false, kGrey));
}

}  // namespace

std::string HeadingText(double courseDegrees) {
  static constexpr std::array<const char*, 8> kPoints = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  // Adding 22.5 centres each 45-degree sector on its point: 350 gives 12.5 / 45, which is point 0,
  // N; 100 gives 122.5 / 45, which is point 2, E.
  const int point = static_cast<int>(std::fmod(courseDegrees + 22.5, 360.0) / 45.0) % 8;
  return NumberText(courseDegrees, 1) + "\u00B0 " + kPoints[static_cast<std::size_t>(point)];
}

ReportRect ReportFramePlace(int frameWidth, int frameHeight) {
  // A frame without a size gets an empty rect at the usual place, which also avoids dividing by
  // zero.
  if (frameWidth <= 0 || frameHeight <= 0) return {kMargin, 96, 0, 0};
  // A 1920 by 1080 frame fills the 515-point width at 289.7 points tall.
  double width = kContentWidth, height = width * frameHeight / frameWidth;
  // Frames that are too tall are capped at 421 points, so 1080 by 1920 becomes 236.8 by 421,
  // centred at x 179.1.
  if (height > kReportHeight / 2) {
    height = kReportHeight / 2;
    width = height * frameWidth / frameHeight;
  }
  return {kMargin + (kContentWidth - width) / 2, 96, width, height};
}

ReportRect ReportRoutePlace() { return {kMargin, 508, kContentWidth, 270}; }

namespace {

void DrawFooter(DocumentPage& page, const ReportFacts& facts, int index) {
  // The footer starts 790 points down, which leaves room for three 11-point lines above the bottom
  // edge.
  const double footer = kReportHeight - 52;
  page.Polyline({{kMargin, footer - 6}, {kReportWidth - kMargin, footer - 6}}, kRule, 0.5);
  page.Text(kMargin, footer, "Made " + facts.madeUtc + " by Zelvik Player " + facts.playerVersion + ".", Style(8, false, kGrey));
  page.Text(kMargin, footer + 11, "SHA-256 of the clip: " + facts.clipSha256, Style(8, false, kGrey));
  page.Text(kMargin, footer + 22, "manifest.json lists every file of this package with its SHA-256.", Style(8, false, kGrey));
  // The page number is right-aligned on the footer's first line, and kReportPages fixes the total.
  const std::string number = "page " + std::to_string(index + 1) + " of " + std::to_string(kReportPages);
  page.Text(kReportWidth - kMargin - page.TextWidth(number, Style(8)), footer, number, Style(8, false, kGrey));
}

std::string OrUnknown(const std::string& text, const char* where) {
  // The bracketed text names where the field would have come from, as in "not recorded
  // (config.sys)".
  return text.empty() ? std::string("not recorded (") + where + ")" : text;
}

void DrawMomentPage(DocumentPage& page, const ReportFacts& facts) {
  page.Text(kMargin, 36, "Evidence report", Style(18, true));
  page.Text(kMargin, 62, ValidUtf8(facts.clipName) + " at " + NumberText(facts.atSeconds, 3) + " s", Style(11));

  const ReportRect frame = ReportFramePlace(facts.frame.Width(), facts.frame.Height());
  page.Picture(frame.x, frame.y, frame.width, frame.height, facts.frame);
  page.StrokeRect(frame.x, frame.y, frame.width, frame.height, kGrey, 0.5);

  // Rows start 18 points under the frame, whatever height ReportFramePlace gave it.
  double y = frame.y + frame.height + 18;
  y = Row(page, y, "Time", facts.cameraTime.empty() ? "unknown (the clip's name holds no time)" : facts.cameraTime);
  // An empty label makes the zone note read as a second line of Time.
  y = Row(page, y, "", facts.timeZoneNote);
  y = Row(page, y, "Position", PositionText(facts.gps));
  y = Row(page, y, "Speed", SpeedText(facts.gps));
  // The heading needs both a GPS line and a course in it.
  y = Row(page, y, "Heading", facts.gps && facts.gps->courseDegrees ? HeadingText(*facts.gps->courseDegrees) : "unknown");
  y = Row(page, y, "G-sensor", GText(facts.gsensor));
  y = Row(page, y, "Camera",
          facts.record.cameraModel.empty()
              ? "not recorded (no DeviceInfo line in the data file)"
              : facts.record.cameraModel + (facts.record.firmware.empty() ? "" : ", firmware " + facts.record.firmware));
  y = Row(page, y, "Vehicle", OrUnknown(facts.record.vehicleNumber, "config.sys"));
  y = Row(page, y, "Driver", OrUnknown(facts.record.driverName, "config.sys"));
  if (!facts.excerptNote.empty()) y = Row(page, y, "Excerpt", facts.excerptNote);

  // Fields the examiner fills in by hand.
  y += 14;
  // Each field gets an empty 260 by 18 box in the value column, and the fields are 26 points
  // apart.
  for (const char* field : {"Case number", "Examiner"}) {
    page.Text(kMargin, y, field, Style(10, true));
    page.StrokeRect(kMargin + 110, y - 3, 260, 18, kGrey, 0.5);
    y += 26;
  }
}

void DrawWindowPage(DocumentPage& page, const ReportFacts& facts) {
  // lastSecond is included in the plot, so the window text ends at lastSecond + 1.
  const std::string window =
      "from " + std::to_string(facts.firstSecond) + " s to " + std::to_string(facts.lastSecond + 1) + " s of " +
      ValidUtf8(facts.clipName) + " (the line marks the moment)";
  page.Text(kMargin, 36, "The window", Style(18, true));
  page.Text(kMargin, 70, "G-sensor in g, " + window, Style(10, true));
  DrawGPlot(page, facts, 88, 190);
  page.Text(kMargin, 300, "Speed in km/h, " + window, Style(10, true));
  // The speed plot gets the same left edge and width as the G plot above it.
  DrawSpeedPlot(page, facts.speeds, facts.firstSecond, facts.lastSecond, facts.atSeconds, kMargin + 30, 318,
                kContentWidth - 30, 150);
  page.Text(kMargin, 490, "Route of the window (the square marks the moment)", Style(10, true));
  const ReportRect route = ReportRoutePlace();
  // routeMap's value is passed by address, or null when there is none.
  DrawRoute(page, facts.route, facts.momentPosition, facts.routeMap ? &*facts.routeMap : nullptr, route.x, route.y,
            route.width, route.height);
}

void DrawFilesPage(DocumentPage& page, const ReportFacts& facts) {
  page.Text(kMargin, 36, "The files of the package", Style(18, true));
  page.Text(kMargin, 64, "Each file as it was made or copied, with its SHA-256 (manifest.json holds the same).",
            Style(10));
  double y = 92;
  for (const auto& [name, sha256] : facts.fileSums) {
    // The list stops 90 points above the bottom, clear of the footer at 790. At 30 points per file
    // starting from 92, 23 entries fit.
    if (y > kReportHeight - 90) {
      page.Text(kMargin, y, "… and more: see manifest.json", Style(9));
      break;
    }
    page.Text(kMargin, y, ValidUtf8(name), Style(9, true));
    // A monospaced face keeps the 64-digit hashes in even columns.
    page.Text(kMargin + 12, y + 12, sha256, DocumentPage::TextStyle{"Liberation Mono", 8, kInk, false});
    y += 30;
  }
}

}  // namespace

void DrawEvidenceReport(DocumentPage& page, const ReportFacts& facts, int index) {
  // Any index past 1 draws the files page, and every page then gets the footer.
  switch (index) {
    case 0: DrawMomentPage(page, facts); break;
    case 1: DrawWindowPage(page, facts); break;
    default: DrawFilesPage(page, facts); break;
  }
  DrawFooter(page, facts, index);
}
