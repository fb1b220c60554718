/*
 * Runs the detached map window. On opening it places itself beside its owner, creates the close
 * button, the map browser and the journey panel's timeline and buttons, then starts following
 * playback. A one-shot timer keeps calling JourneyPanel::Follow while a page still waits to be
 * told its journey. Painting draws the skin and the dark journey strip, then either the summary
 * line or, while it is set, the evidence package's progress in its place.
 */
#include "map/map_dlg.h"

#include <algorithm>

#include "map/map_pages.h"
#include "map/map_view.h"
#include "platform/draw_context.h"
#include "platform/resources.h"
#include "playback/playback_clock.h"

namespace {
constexpr int kBackgroundId = 165;
constexpr int kCloseFace = 279;
constexpr platform::Rect kCloseButtonArea{580, 10, 65, 33};
constexpr platform::Colour kJourneyPanelColour = platform::Rgb(21, 25, 31);
constexpr platform::Colour kJourneyEdgeColour = platform::Rgb(52, 60, 72);
constexpr platform::Colour kSummaryColour = platform::Rgb(220, 226, 232);
constexpr platform::raster::Font kSummaryFont{"Liberation Sans", 9};
constexpr const char* kNoJourneyText = "No journey: no clip of a card is open";
// The evidence package's progress, where the summary line stands.
constexpr platform::Rect kProgressBar{10, 630, 180, 14};
constexpr platform::Colour kProgressFrameColour = platform::Rgb(120, 132, 148);
constexpr platform::Colour kProgressDoneColour = platform::Rgb(79, 195, 247);
}  // namespace

CMapDlg::CMapDlg(platform::Window& owner, MapView& mapView, JourneyHost* journeyHost)
    : Dialog(kSize), journey(journeyHost), owner_(owner), mapView_(mapView) {}

CMapDlg::~CMapDlg() { Destroy(); }

bool CMapDlg::OnInitDialog() {
  SetTitle("Map");  // what the taskbar and the window manager call it
  platform::Rect main = owner_.Bounds();
  // The window is placed relative to the owner's top left corner: an owner at (100, 300) puts the
  // window at (610, 159).
  Move({main.x + kOffset.x, main.y + kOffset.y, kSize.width, kSize.height});
  closeButton.CreateChild(*this, kCloseButtonArea, kCloseId, true);
  closeButton.LoadButtonBitmaps(kCloseFace, kCloseFace, kCloseFace);
  // The detached page is written before the browser is created and sent to it, so Navigate finds
  // the file.
  mapView_.WriteDetachedPageOnOpen();
  browser.Create(*this, kBrowserArea, kBrowserId);
  browser.Navigate(MapPageFile(DetachedMapPage));
  journey.Create(*this, kTimelineArea, browser);
  exportButton.CreateChild(*this, kExportArea, kExportId, true);
  evidenceButton.CreateChild(*this, kEvidenceArea, kEvidenceId, true);
  // The timeline page is loaded only when its file could be written; otherwise the timeline
  // browser shows nothing.
  if (mapView_.WriteJourneyPage()) journey.timeline.Navigate(MapPageFile(JourneyTimelinePage));
  FollowJourney(PlaybackClock.currentSecond);
  return true;
}

void CMapDlg::FollowJourney(int second) {
  // Re-armed or killed before the pages are asked: asking may run a nested loop.
  if (journey.Follow(second)) {
    SetTimer(kJourneyTimer, kJourneyTimerMs);
  } else {
    KillTimer(kJourneyTimer);
  }
}

void CMapDlg::OnTimer(int id) {
  if (id != kJourneyTimer) return;
  // The timer is one-shot: FollowJourney sets it again only while a page still waits.
  KillTimer(kJourneyTimer);
  FollowJourney(PlaybackClock.currentSecond);
}

bool CMapDlg::OnEraseBackground(platform::DrawContext& dc) {
  platform::DrawBitmapResource(dc, 0, 0, kBackgroundId);
  dc.FillRect({0, kMapSize.height, kSize.width, kJourneyHeight}, kJourneyPanelColour);
  dc.Line(0, kMapSize.height, kSize.width, kMapSize.height, kJourneyEdgeColour);
  if (evidenceProgress_) {
    DrawEvidenceProgress(dc);
    return true;
  }
  const std::string summary = journey.SummaryLine();
  dc.Text(kSummaryAt.x, kSummaryAt.y, summary.empty() ? std::string(kNoJourneyText) : summary, kSummaryFont,
          kSummaryColour);
  return true;
}

void CMapDlg::DrawEvidenceProgress(platform::DrawContext& dc) const {
  const auto& [percent, step] = *evidenceProgress_;
  const platform::Rect bar = kProgressBar;
  dc.FillRect(bar, kProgressFrameColour);
  dc.FillRect({bar.x + 1, bar.y + 1, bar.width - 2, bar.height - 2}, kJourneyPanelColour);
  // A bar of 180 pixels leaves 176 inside its two-pixel inset, and 50 percent fills 88 of them;
  // values outside 0 to 100 are clamped first.
  const int done = (bar.width - 4) * std::clamp(percent, 0, 100) / 100;
  if (done > 0) dc.FillRect({bar.x + 2, bar.y + 2, done, bar.height - 4}, kProgressDoneColour);
  dc.Text(bar.x + bar.width + 10, kSummaryAt.y, step + "  " + std::to_string(std::clamp(percent, 0, 100)) + " %",
          kSummaryFont, kSummaryColour);
}

void CMapDlg::ShowEvidenceProgress(int percent, const std::string& step) {
  evidenceProgress_.emplace(percent, step);
  Invalidate(true);
  // Painted at once, because the caller's thread stays busy making the package and would not
  // otherwise let the window repaint until it finishes.
  ShowNow();
}

void CMapDlg::EndEvidenceProgress() {
  if (!evidenceProgress_) return;
  evidenceProgress_.reset();
  Invalidate(true);
}

void CMapDlg::OnCommand(int controlId) {
  if (controlId == kCloseId) SendClose();
  if (controlId == kExportId) journey.ExportTrip();
  if (controlId == kEvidenceId) journey.MakeEvidence();
}

bool CMapDlg::PreTranslateKey(platform::Key key) {
  switch (key) {
    case platform::Key::Left: journey.Step(-1); return true;
    case platform::Key::Right: journey.Step(1); return true;
    case platform::Key::PageUp: journey.JumpToEvent(-1); return true;
    case platform::Key::PageDown: journey.JumpToEvent(1); return true;
    default: break;
  }
  // Enter and Escape are reported as handled without any action; other keys pass on.
  return key == platform::Key::Enter || key == platform::Key::Escape;
}

void CMapDlg::OnClose() {
  // The map view is told before the window is destroyed.
  mapView_.DetachedMapClosed();
  Destroy();
}
