// The report's G plot for any values: a few grid lines, and every curve inside
// its frame, however far the values lie.

#include "evidence/evidence_report.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::raster::DocumentPage;

// A page that keeps what is drawn on it.
class RecordedPage : public DocumentPage {
 public:
  struct Rect {
    double x, y, width, height;
  };
  void Text(double, double, std::string_view text, const TextStyle&) override { texts.emplace_back(text); }
  double TextWidth(std::string_view text, const TextStyle&) override { return 5.0 * static_cast<double>(text.size()); }
  void FillRect(double, double, double, double, platform::Colour) override {}
  void StrokeRect(double x, double y, double width, double height, platform::Colour, double) override {
    frames.push_back({x, y, width, height});
  }
  void Polyline(const std::vector<Point>& points, platform::Colour, double) override { lines.push_back(points); }
  void Picture(double, double, double, double, const platform::Bitmap&) override {}

  std::vector<std::string> texts;
  std::vector<Rect> frames;
  std::vector<std::vector<Point>> lines;
};

TEST(EvidenceReport, TheGPlotKeepsAFewGridLinesAndItsCurvesInsideItsFrame) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    std::vector<double> values;
  } cases[] = {
      {"a calm drive", {0.02, -0.1, 1.01}},
      {"a hard knock", {3.7, -6.2, 1.0}},
      {"one value of 1e30", {0.1, 1e30, 1.0}},
      {"the ends of a double", {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 0}},
      {"infinities and not a number", {inf, -inf, std::nan("")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReportFacts facts;
    facts.clipName = "NOR_0001_20261210_083000.avi";
    facts.atSeconds = 12;
    facts.firstSecond = 2;
    facts.lastSecond = 22;
    for (int half = 4; half < 46; ++half) {
      const double v = c.values[static_cast<std::size_t>(half) % c.values.size()];
      facts.gsensorSlice.push_back(GSensorLine{half, 1, "083000", "0", v, -v, 1.0, {}});
    }
    RecordedPage page;
    DrawEvidenceReport(page, facts, 1);  // the window's page

    ASSERT_FALSE(page.frames.empty());
    auto inside = [](const RecordedPage::Rect& frame, const DocumentPage::Point& point) {
      return point.x >= frame.x && point.x <= frame.x + frame.width && point.y >= frame.y &&
             point.y <= frame.y + frame.height;
    };
    std::size_t plotLines = 0;
    for (const std::vector<DocumentPage::Point>& line : page.lines) {
      if (line.empty()) continue;
      for (const DocumentPage::Point& point : line) ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
      if (line.size() == 2 && line[0].y == line[1].y && line[0].y > kReportHeight - 80) continue;  // the footer
      // Each line lies wholly inside the frame of the plot it starts in.
      const RecordedPage::Rect* frame = nullptr;
      for (const RecordedPage::Rect& candidate : page.frames)
        if (inside(candidate, line.front())) frame = &candidate;
      ASSERT_NE(frame, nullptr);
      for (const DocumentPage::Point& point : line) EXPECT_TRUE(inside(*frame, point));
      if (frame == &page.frames.front()) ++plotLines;
    }
    // The G plot's grid lines beside the moment's mark and the three curves.
    EXPECT_LE(plotLines, 4u + 11u);
    EXPECT_GE(plotLines, 4u + 3u);
    for (const std::string& text : page.texts) EXPECT_LE(text.size(), 120u) << text;
  }
}

}  // namespace

namespace {

// A data file's GPS status is one byte of whatever the card holds: the report
// names a printable one and never draws a control character.
TEST(EvidenceReport, TheGpsStatusOfASecondWithoutFixIsDrawnOnlyWhenPrintable) {
  const struct {
    char status;
    const char* shown;
  } cases[] = {{'V', "no fix (GPS status V)"}, {0, "no fix (GPS status -)"},
               {'\x11', "no fix (GPS status ?)"}, {'\n', "no fix (GPS status ?)"},
               {static_cast<char>(0xE9), "no fix (GPS status ?)"}};
  for (const auto& c : cases) {
    ReportFacts facts;
    facts.clipName = "NOR_0001_20261210_083000.avi";
    GpsLine gps;
    gps.status = c.status;
    facts.gps = gps;
    RecordedPage page;
    DrawEvidenceReport(page, facts, 0);
    EXPECT_NE(std::find(page.texts.begin(), page.texts.end(), c.shown), page.texts.end()) << int(c.status);
  }
}

}  // namespace
