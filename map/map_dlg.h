#pragma once

#include <optional>
#include <string>
#include <utility>

#include "controls/my_bitmap_button.h"
#include "map/explorer1.h"
#include "map/journey_button.h"
#include "map/journey_panel.h"
#include "map/web_page.h"
#include "platform/dialog.h"
#include "platform/raster/bitmap.h"

class MapView;

// The detached map window: a larger map beside the main window, opened and
// closed by the main window's map button, or closed by its own close button.
// Dragged by its skin. Below the map it shows the journey of the open clip:
// its timeline, its summary line and its buttons (JourneyPanel).
class CMapDlg : public platform::Dialog {
 public:
  // The map's window, and the journey's part below it.
  static constexpr platform::Size kMapSize{660, 560};
  static constexpr int kJourneyHeight = 100;
  static constexpr platform::Size kSize{660, 560 + kJourneyHeight};
  static constexpr int kCloseId = 1000;
  static constexpr int kBrowserId = 1010;
  static constexpr platform::Rect kBrowserArea{8, 70, 644, 484};
  static constexpr platform::Rect kPictureArea{8, 70, 640, 480};
  // Where the window stands from its owner's top left corner.
  static constexpr platform::Point kOffset{510, -141};
  // The journey's part.
  static constexpr platform::Rect kTimelineArea{8, 558, 644, 64};
  static constexpr platform::Point kSummaryAt{10, 631};
  static constexpr int kExportId = 1020;
  static constexpr int kEvidenceId = 1021;
  static constexpr platform::Rect kExportArea{452, 627, 96, 24};
  static constexpr platform::Rect kEvidenceArea{556, 627, 96, 24};
  // Asks the pages again until both have been told the journey to draw.
  static constexpr int kJourneyTimer = 7;
  static constexpr int kJourneyTimerMs = 250;

  // `owner` gives the window its place; `mapView` holds the map view's state;
  // `journeyHost` plays the journey's moments (none: no journey is shown).
  CMapDlg(platform::Window& owner, MapView& mapView, JourneyHost* journeyHost = nullptr);
  ~CMapDlg() override;

  // The open clip stands at `second`: the journey follows.
  void FollowJourney(int second);
  // An evidence package is being made: its share done (0 to 100) and its step
  // are shown at once in place of the summary line, while the caller's thread
  // is busy with it; EndEvidenceProgress brings the line back.
  void ShowEvidenceProgress(int percent, const std::string& step);
  void EndEvidenceProgress();
  bool MakingEvidence() const { return evidenceProgress_.has_value(); }

  CMyBitmapButton closeButton;  // 1000
  CExplorer1 browser;           // 1010
  CWebPage scriptBridge;
  JourneyPanel journey;         // its timeline 1011
  JourneyButton exportButton{"Export trip\u2026"};
  JourneyButton evidenceButton{"Evidence\u2026"};

 protected:
  bool OnInitDialog() override;
  bool OnEraseBackground(platform::DrawContext& dc) override;
  void OnCommand(int controlId) override;
  platform::HitTest OnHitTest(platform::Point) override { return platform::HitTest::Caption; }
  bool PreTranslateKey(platform::Key key) override;
  void OnClose() override;
  void OnTimer(int id) override;

 private:
  void DrawEvidenceProgress(platform::DrawContext& dc) const;

  platform::Window& owner_;
  MapView& mapView_;
  std::optional<std::pair<int, std::string>> evidenceProgress_;  // percent, step
};
