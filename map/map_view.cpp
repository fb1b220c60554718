#include "map/map_view.h"

#include "map/map_dlg.h"
#include "map/map_messages.h"
#include "map/map_position.h"
#include "platform/map_service_address.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/system_info.h"
#include "platform/window.h"
#include "playback/playback_clock.h"
#include "recordings/recording_data.h"

namespace {

// The pictures over a map area without a map: no position; offline without
// tiles of the map's own; no map module. Each for the embedded and the detached map.
constexpr int kNoPositionPictures[] = {314, 316};
constexpr int kOfflinePictures[] = {320, 321};
constexpr int kNotInstalledPictures[] = {322, 323};
constexpr const char* kOfflineMessage = "Check NETWORK OR INTERNET";
constexpr const char* kNotInstalledMessage = "The map cannot be shown: the player's map module is missing.";

bool HasStatus(const GpsSample& sample) { return sample.fixStatus != u'V' && sample.fixStatus != 0; }

bool Loaded() { return RecordingTrack.loaded != 0; }

}  // namespace

MapView::MapView(platform::Window& mainWindow) : mainWindow_(mainWindow) {}

MapView::~MapView() = default;

void MapView::Create() {
  // Placed on the map area from the start: it shows nothing until it is given a page.
  browser.Create(mainWindow_, kMapArea, kBrowserId);
  // Without its service a page would ask for its map where nothing answers.
  serviceMissing_ = !platform::MapService().Runs();
  if (!serviceMissing_) WritePosition(EmbeddedMapPage, MapPosition::Default());
}

void MapView::CheckNetwork() {
  networkAvailable = !serviceMissing_;
  if (serviceMissing_) return;
  platform::WatchNetwork(mainWindow_, WM_NETWORK_CHANGED);
  if (platform::IsOnline()) return;
  // Said once; the map goes on offline where its service has tiles of its own.
  networkAvailable = platform::MapService().offlineTiles;
  platform::MessageBox(&mainWindow_, kOfflineMessage);
}

void MapView::NetworkChanged() {
  if (networkAvailable || serviceMissing_ || !platform::IsOnline()) return;
  networkAvailable = true;
  // Back at once, not at the next tick: a clip may stand paused.
  if (Loaded()) UpdateMapsForSecond(PlaybackClock.currentSecond);
}

void MapView::UpdateMapsForSecond(int second) {
  if (detachedMap) detachedMap->FollowJourney(second);
  const GpsSample& sample = GpsSampleAt(second);
  if (Loaded() && HasStatus(sample) && networkAvailable) {
    if (sample.fixStatus != u'A') return;
    if (std::optional<MapPosition> position = MapPosition::Of(sample)) {
      if (detachedMap) FollowPosition(View::Detached, *position);
      FollowPosition(View::Embedded, *position);
      mapIsBlank = false;
      return;
    }
  }
  ShowBlankMaps();
  if (detachedMap) DrawNoPositionPicture(View::Detached);
  DrawNoPositionPicture(View::Embedded);
}

void MapView::PrepareMapsForClip() {
  std::optional<MapPosition> first = MapPosition::Of(GpsSampleAt(0));
  if (Loaded() && networkAvailable && first) {
    if (detachedMap) {
      WritePosition(DetachedMapPage, *first);
      NavigateDetached();
      detachedShowsMap_ = true;
    }
    mapIsBlank = false;
    return;
  }
  ShowBlankMaps();
}

void MapView::ShowMapsForNewClip() {
  if (!Loaded() || PlaybackClock.tickSinceOpen || !networkAvailable) return;
  const GpsSample& current = GpsSampleAt(PlaybackClock.currentSecond);
  std::optional<MapPosition> first = MapPosition::Of(GpsSampleAt(0));
  std::optional<MapPosition> now = MapPosition::Of(current);
  if (current.fixStatus == u'A' && first && now) {
    browser.MoveWindow(kMapArea);
    mapIsBlank = false;
    NavigateEmbedded();
    // The browser reads the file once this handler has returned.
    WritePosition(EmbeddedMapPage, *first);
    embeddedShowsMap_ = true;
    if (detachedMap) MoveMapMarker(View::Detached, *now);
    return;
  }
  ShowBlankMaps();
  if (detachedMap) DrawNoPositionPicture(View::Detached);
  DrawNoPositionPicture(View::Embedded);
}

void MapView::ShowBlankMaps() {
  if (mapIsBlank) return;
  if (detachedMap) {
    WriteBlank(DetachedMapPage);
    NavigateDetached();
  }
  WriteBlank(EmbeddedMapPage);
  NavigateEmbedded();
  embeddedShowsMap_ = detachedShowsMap_ = false;
  mapIsBlank = true;
}

void MapView::MoveMapMarker(View view, const MapPosition& position) {
  CExplorer1& target = view == View::Embedded ? browser : detachedMap->browser;
  CWebPage& bridge = view == View::Embedded ? scriptBridge : detachedMap->scriptBridge;
  MarkerPlace& last = view == View::Embedded ? embeddedMarker_ : detachedMarker_;
  std::shared_ptr<platform::BrowserDocument> page = target.Document();
  if (page && last.page.lock() == page && last.x == position.X() && last.y == position.Y()) return;
  bridge.BindDocument(page);
  // A call the page could not take yet (still loading) is made again at the next tick.
  if (bridge.CallScript("moveMap", position.X(), position.Y())) last = {page, position.X(), position.Y()};
}

void MapView::FollowPosition(View view, const MapPosition& position) {
  bool& showsMap = view == View::Embedded ? embeddedShowsMap_ : detachedShowsMap_;
  if (showsMap) {
    MoveMapMarker(view, position);
    return;
  }
  // Black or no page: a marker move would find no map, so the map is loaded
  // again, centred on this second.
  if (view == View::Embedded) {
    browser.MoveWindow(kMapArea);
    WritePosition(EmbeddedMapPage, position);
    NavigateEmbedded();
  } else {
    WritePosition(DetachedMapPage, position);
    NavigateDetached();
  }
  showsMap = true;
}

void MapView::DrawNoPositionPicture(View view) {
  bool embedded = view == View::Embedded;
  CExplorer1& target = embedded ? browser : detachedMap->browser;
  target.Navigate("");
  (embedded ? embeddedShowsMap_ : detachedShowsMap_) = false;
  const int* pictures = serviceMissing_ ? kNotInstalledPictures : networkAvailable ? kNoPositionPictures : kOfflinePictures;
  const platform::Bitmap& picture = platform::LoadBitmapResource(pictures[embedded ? 0 : 1]);
  platform::Window& window = embedded ? mainWindow_ : static_cast<platform::Window&>(*detachedMap);
  platform::Rect area = embedded ? kMapArea : CMapDlg::kPictureArea;
  // Straight onto the window: a later repaint of the window does not bring it back.
  window.GetDC().Copy(area.x, area.y, area.width, area.height, picture);
}

void MapView::MapCommand() {
  closedMap_.reset();
  if (!networkAvailable) {
    platform::MessageBox(&mainWindow_, serviceMissing_ ? kNotInstalledMessage : kOfflineMessage);
    return;
  }
  if (detachedMap) {
    detachedMap.reset();
    return;
  }
  auto window = std::make_unique<CMapDlg>(mainWindow_, *this, journeyHost);
  if (!window->CreateModeless(&mainWindow_, false)) return;
  detachedMap = std::move(window);
  detachedMap->Show(true);
}

void MapView::WriteDetachedPageOnOpen() {
  std::optional<MapPosition> first = MapPosition::Of(GpsSampleAt(0));
  if (Loaded() && HasStatus(GpsSampleAt(PlaybackClock.currentSecond)) && networkAvailable && first) {
    WritePosition(DetachedMapPage, *first);
    detachedShowsMap_ = true;
    mapIsBlank = false;
    return;
  }
  // Black, or whatever the file held before: a page to load anew at the next fix.
  detachedShowsMap_ = false;
  if (!mapIsBlank) {
    WriteBlank(DetachedMapPage);
    mapIsBlank = true;
  }
}

void MapView::DetachedMapClosed() { closedMap_ = std::move(detachedMap); }

bool MapView::WriteJourneyPage() {
  bool written = false;
  WritePage(JourneyTimelinePage, [&] {
    WriteJourneyTimelinePage(CMapDlg::kTimelineArea.width, CMapDlg::kTimelineArea.height);
    written = true;
  });
  return written;
}

void MapView::NavigateEmbedded() { browser.Navigate(MapPageFile(EmbeddedMapPage)); }

void MapView::NavigateDetached() { detachedMap->browser.Navigate(MapPageFile(DetachedMapPage)); }

void MapView::WritePosition(MapPageVariant variant, const MapPosition& position) {
  WritePage(variant, [&] { WritePositionPage(variant, position); });
}

void MapView::WriteBlank(MapPageVariant variant) {
  WritePage(variant, [&] { WriteBlankPage(variant); });
}

template <typename Write>
void MapView::WritePage(MapPageVariant variant, Write write) {
  try {
    write();
    failedPages_.erase(variant);
  } catch (const PageFileError& error) {
    // Marked before the box shows: the ticks that run meanwhile say nothing more.
    if (!failedPages_.insert(variant).second) return;
    platform::MessageBox(&mainWindow_, error.UserMessage());
  }
}
