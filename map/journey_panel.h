#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/explorer1.h"
#include "map/web_page.h"
#include "platform/geometry.h"

class Journey;
class JourneyHost;
struct JourneyState;

namespace platform {
class BrowserDocument;
class Window;
}  // namespace platform

// The journey part of the detached map window: the journey that holds the open
// clip, drawn on the window's map page (its route, marks and legend) and on a
// timeline page of its own below the map, with its summary line; and the way
// back: a moment picked on the route, a mark or the timeline, or by the keys,
// opens the clip that holds it at that second.
//
// The pages draw a journey by its id from the map service, where it is
// published as GeoJSON; each page is told once which journey to draw, then the
// timeline only where the cursor stands.
class JourneyPanel {
 public:
  static constexpr int kTimelineBrowserId = 1011;
  static constexpr int kStepSeconds = 10;

  explicit JourneyPanel(JourneyHost* host);
  ~JourneyPanel();
  JourneyPanel(const JourneyPanel&) = delete;
  JourneyPanel& operator=(const JourneyPanel&) = delete;

  // Places the timeline's browser in `window` at `timelineArea` and listens to
  // both browsers' pages.
  void Create(platform::Window& window, platform::Rect timelineArea, CExplorer1& mapBrowser);
  // Follows the open clip at `second`: finds its journey (reading the card when
  // the clip is in none read so far) and tells the pages. True while a page
  // has yet to be told which journey to draw.
  bool Follow(int second);

  // A page's message: a moment picked by the user.
  void OnPageMessage(const std::string& text);
  // The keys: a step of kStepSeconds back or forth; the previous or next event.
  void Step(int direction);
  void JumpToEvent(int direction);
  // The buttons: the journey's trip to a file; the evidence of the moment shown.
  void ExportTrip();
  void MakeEvidence();

  bool HasJourney() const { return journey_ != nullptr; }
  int JourneyId() const { return id_; }
  const Journey* ShownJourney() const { return journey_; }
  // The moment playback stands at, in the journey shown.
  int Moment() const { return moment_; }
  // The summary line; empty without a journey.
  std::string SummaryLine() const;

  CExplorer1 timeline;
  CWebPage timelineBridge;

 private:
  void Show(const Journey& journey);
  bool TellPage(CExplorer1& browser, CWebPage& bridge, std::weak_ptr<platform::BrowserDocument>& told);
  void GoTo(int moment);

  JourneyHost* host_;
  platform::Window* window_ = nullptr;
  CExplorer1* mapBrowser_ = nullptr;
  CWebPage mapBridge_;
  // The journeys of the card read last, the events and the summary of the one shown.
  std::unique_ptr<JourneyState> state_;
  const Journey* journey_ = nullptr;
  int id_ = 0;
  std::string clipPath_;
  std::optional<std::size_t> clip_;
  int moment_ = 0;
  int shownMoment_ = -1;
  std::weak_ptr<platform::BrowserDocument> toldMap_;
  std::weak_ptr<platform::BrowserDocument> toldTimeline_;
};
