#include "map/map_view.h"

#include "map/map_dlg.h"
#include "map/map_position.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/system_info.h"
#include "platform/window.h"
#include "playback/playback_clock.h"
#include "recordings/recording_data.h"

namespace {

constexpr int kEmbeddedPictureId = 314;
constexpr int kDetachedPictureId = 316;
constexpr const char* kOfflineMessage = "Check NETWORK OR INTERNET";

bool HasStatus(const GpsSample& sample) { return sample.fixStatus != u'V' && sample.fixStatus != 0; }

bool Loaded() { return RecordingTrack.loaded != 0; }

}  // namespace

MapView::MapView(platform::Window& mainWindow) : mainWindow_(mainWindow) {}

MapView::~MapView() = default;

void MapView::Create() {
  // Placed on the map area from the start: it shows nothing until it is given a page.
  browser.Create(mainWindow_, kMapArea, kBrowserId);
  WritePosition(EmbeddedMapPage, MapPosition::Default());
}

void MapView::CheckNetwork() {
  networkAvailable = true;
  if (platform::IsOnline()) return;
  networkAvailable = false;
  platform::MessageBox(&mainWindow_, kOfflineMessage);
}

void MapView::UpdateMapsForSecond(int second) {
  const GpsSample& sample = GpsSampleAt(second);
  if (Loaded() && HasStatus(sample) && networkAvailable) {
    if (sample.fixStatus != u'A') return;
    if (std::optional<MapPosition> position = MapPosition::Of(sample)) {
      if (detachedMap) MoveMapMarker(View::Detached, *position);
      MoveMapMarker(View::Embedded, *position);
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
  mapIsBlank = true;
}

void MapView::MoveMapMarker(View view, const MapPosition& position) {
  CExplorer1& target = view == View::Embedded ? browser : detachedMap->browser;
  CWebPage& bridge = view == View::Embedded ? scriptBridge : detachedMap->scriptBridge;
  bridge.BindDocument(target.Document());
  bridge.CallScript("moveMap", position.X(), position.Y());
}

void MapView::DrawNoPositionPicture(View view) {
  bool embedded = view == View::Embedded;
  CExplorer1& target = embedded ? browser : detachedMap->browser;
  target.Navigate("");
  const platform::Bitmap& picture = platform::LoadBitmapResource(embedded ? kEmbeddedPictureId : kDetachedPictureId);
  platform::Window& window = embedded ? mainWindow_ : static_cast<platform::Window&>(*detachedMap);
  platform::Rect area = embedded ? kMapArea : CMapDlg::kPictureArea;
  // Straight onto the window: a later repaint of the window does not bring it back.
  window.GetDC().Copy(area.x, area.y, area.width, area.height, picture);
}

void MapView::MapCommand() {
  closedMap_.reset();
  if (!networkAvailable) {
    platform::MessageBox(&mainWindow_, kOfflineMessage);
    return;
  }
  if (detachedMap) {
    detachedMap.reset();
    return;
  }
  auto window = std::make_unique<CMapDlg>(mainWindow_, *this);
  if (!window->CreateModeless(&mainWindow_, false)) return;
  detachedMap = std::move(window);
  detachedMap->Show(true);
}

void MapView::WriteDetachedPageOnOpen() {
  std::optional<MapPosition> first = MapPosition::Of(GpsSampleAt(0));
  if (Loaded() && HasStatus(GpsSampleAt(PlaybackClock.currentSecond)) && networkAvailable && first) {
    WritePosition(DetachedMapPage, *first);
    mapIsBlank = false;
  } else if (!mapIsBlank) {
    WriteBlank(DetachedMapPage);
    mapIsBlank = true;
  }
}

void MapView::DetachedMapClosed() { closedMap_ = std::move(detachedMap); }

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
