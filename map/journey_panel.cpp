#include "map/journey_panel.h"

#include <algorithm>

#include "map/journey_host.h"
#include "map/journey_message.h"
#include "platform/map_service_address.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "trips/card_journeys.h"
#include "trips/journey_geojson.h"
#include "trips/journey_summary.h"

struct JourneyState {
  std::vector<Journey> journeys;
  std::vector<JourneyEvent> events;
  JourneySummary summary;
};

namespace {

// Each journey published gets a number of its own for the run: a page that
// still shows an earlier one cannot move playback in the one shown now.
int nextJourneyId = 1;

std::vector<std::u16string> Numbers(int first, int second) {
  return {platform::ToUtf16(std::to_string(first)), platform::ToUtf16(std::to_string(second))};
}

}  // namespace

JourneyPanel::JourneyPanel(JourneyHost* host) : host_(host), state_(std::make_unique<JourneyState>()) {}

JourneyPanel::~JourneyPanel() = default;

void JourneyPanel::Create(platform::Window& window, platform::Rect timelineArea, CExplorer1& mapBrowser) {
  window_ = &window;
  mapBrowser_ = &mapBrowser;
  timeline.Create(window, timelineArea, kTimelineBrowserId);
  const auto hear = [this](const std::string& text) { OnPageMessage(text); };
  timeline.OnScriptMessage(hear);
  mapBrowser.OnScriptMessage(hear);
}

bool JourneyPanel::Follow(int second) {
  if (host_ == nullptr || mapBrowser_ == nullptr) return false;
  const std::string path = host_->OpenClipPath();
  // The card is read only when another clip opens: this runs on every tick,
  // also while a clip of no journey (a name without its time) plays.
  if (path != clipPath_) {
    clipPath_ = path;
    clip_.reset();
    if (journey_) clip_ = journey_->FindClip(path);
    if (!clip_ && !path.empty()) {
      // A clip of no journey read so far: the card may have changed, or it is another card.
      ReadProblems problems;
      state_->journeys = ReadCardJourneys(path, problems);
      journey_ = nullptr;
      if (const Journey* found = FindJourney(state_->journeys, path)) {
        Show(*found);
        clip_ = journey_->FindClip(path);
      }
    }
  }
  if (!journey_ || !clip_) return false;
  moment_ = std::clamp(journey_->MomentOf({*clip_, std::max(0, second)}), 0, journey_->Duration() - 1);
  const bool mapWaits = !TellPage(*mapBrowser_, mapBridge_, toldMap_);
  const bool timelineWaits = !TellPage(timeline, timelineBridge, toldTimeline_);
  if (!timelineWaits && moment_ != shownMoment_) {
    shownMoment_ = moment_;
    timelineBridge.CallScript("zelvikJourneyMoment", {platform::ToUtf16(std::to_string(moment_))});
  }
  return mapWaits || timelineWaits;
}

void JourneyPanel::Show(const Journey& journey) {
  journey_ = &journey;
  id_ = nextJourneyId++;
  JourneyDrawing drawing;
  drawing.id = id_;
  drawing.journey = &journey;
  const std::vector<RoutePoint> route = JourneyRoute(journey);
  drawing.route = SimplifyRoute(route);
  drawing.events = FindJourneyEvents(journey, host_->JourneyThresholds());
  drawing.speedProfile = SpeedProfile(journey, kSpeedProfileSpans);
  state_->events = drawing.events;
  state_->summary = SummarizeJourney(journey, route, state_->events);
  platform::PublishMapJourney(id_, JourneyGeoJson(drawing));
  toldMap_.reset();
  toldTimeline_.reset();
  shownMoment_ = -1;
  if (window_ != nullptr) window_->Invalidate(true);
}

// Tells the page shown which journey to draw, once; true once it has been told.
bool JourneyPanel::TellPage(CExplorer1& browser, CWebPage& bridge, std::weak_ptr<platform::BrowserDocument>& told) {
  std::shared_ptr<platform::BrowserDocument> document = browser.Document();
  if (!document) return true;  // nothing shown: nothing to tell
  if (told.lock() == document) return true;
  if (!document->HasFunction("zelvikShowJourney")) return false;
  bridge.BindDocument(document);
  if (!bridge.CallScript("zelvikShowJourney", Numbers(id_, moment_))) return false;
  told = document;
  if (&browser == &timeline) shownMoment_ = moment_;
  return true;
}

std::string JourneyPanel::SummaryLine() const {
  return journey_ ? JourneySummaryLine(state_->summary, host_->JourneyInMiles()) : std::string();
}

void JourneyPanel::OnPageMessage(const std::string& text) {
  if (!journey_) return;
  if (const std::optional<int> moment = ParseJourneyMessage(text, id_, journey_->Duration())) GoTo(*moment);
}

void JourneyPanel::Step(int direction) {
  if (journey_) GoTo(std::clamp(moment_ + direction * kStepSeconds, 0, journey_->Duration() - 1));
}

void JourneyPanel::JumpToEvent(int direction) {
  if (!journey_) return;
  std::optional<int> target;
  for (const JourneyEvent& event : state_->events) {
    if (direction > 0 && event.moment > moment_ && (!target || event.moment < *target)) target = event.moment;
    if (direction < 0 && event.moment < moment_ && (!target || event.moment > *target)) target = event.moment;
  }
  if (target) GoTo(*target);
}

void JourneyPanel::ExportTrip() {
  if (!journey_) return;
  std::vector<std::string> paths;
  for (const JourneyClip& clip : journey_->clips) paths.push_back(clip.clipPath);
  host_->ExportJourney(paths);
}

void JourneyPanel::MakeEvidence() {
  if (!journey_) return;
  const JourneyPlace place = journey_->PlaceAt(moment_);
  host_->MakeEvidence(journey_->clips[place.clip].clipPath, place.second);
}

void JourneyPanel::GoTo(int moment) {
  const JourneyPlace place = journey_->PlaceAt(moment);
  const std::string path = journey_->clips[place.clip].clipPath;
  // What the host opens is followed from its next tick; the cursor goes there now.
  moment_ = journey_->MomentOf(place);
  host_->OpenClipAtSecond(path, place.second);
}
