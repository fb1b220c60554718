#pragma once

#include <memory>
#include <set>
#include <string>

#include "map/explorer1.h"
#include "map/map_pages.h"
#include "map/web_page.h"

class CMapDlg;
class JourneyHost;
class MapPosition;

namespace platform {
class Window;
}

// The map view: the embedded map of the main window (browser control 1012 over
// the map area) and the detached map window, which page each browser shows and
// when, and the marker that follows the clip's second. It owns the map view's
// state; the main window holds one and calls its operations from start-up, the
// playback tick, the engine's clip opening and the map button.
//
// A position reaches a page only when both of its texts are plain decimal
// numbers (MapPosition); a sample whose texts are not counts as one without a
// usable position.
class MapView {
 public:
  enum class View { Embedded, Detached };

  static constexpr int kBrowserId = 1012;
  static constexpr platform::Rect kMapArea{630, 62, 356, 363};

  // `mainWindow` is the window the embedded map lies in, and the owner of the detached one.
  explicit MapView(platform::Window& mainWindow);
  ~MapView();
  MapView(const MapView&) = delete;
  MapView& operator=(const MapView&) = delete;

  // Set-up: the embedded browser, showing nothing yet, and the embedded page
  // for the default position (not loaded).
  void Create();
  // Asks once whether the computer is online; says "Check NETWORK OR INTERNET"
  // when not. Offline, the map stays on where its service has tiles of its own
  // (an offline tile file, a tile cache); otherwise it is off until the network
  // comes back (WM_NETWORK_CHANGED). Without a map service it is off for the run.
  void CheckNetwork();
  // The computer's connection may have changed: a map that was off for want of a
  // network comes back.
  void NetworkChanged();
  // The playback tick's map step for the current second.
  void UpdateMapsForSecond(int second);
  // A clip's data file has been read and the clock stands at its start.
  void PrepareMapsForClip();
  // The clip's graph is built and no tick has run for it yet.
  void ShowMapsForNewClip();
  void ShowBlankMaps();
  void MoveMapMarker(View view, const MapPosition& position);
  void DrawNoPositionPicture(View view);
  // The map button: opens the detached map, or destroys the open one.
  void MapCommand();

  // For the detached map window: its page when it opens, and its close.
  void WriteDetachedPageOnOpen();
  void DetachedMapClosed();
  // The journey timeline's page, written anew; false (said once) when it cannot be.
  bool WriteJourneyPage();

  // Who plays a journey's moments picked in the detached window; none: no journey shows.
  JourneyHost* journeyHost = nullptr;

  // Map features are on: a map service runs, and a network or its own tiles feed it.
  bool networkAvailable = false;
  // The black pages are what the browsers were last given.
  bool mapIsBlank = false;
  std::unique_ptr<CMapDlg> detachedMap;
  CExplorer1 browser;
  CWebPage scriptBridge;

 private:
  // Writes a page file; a failure is said once (until that file is written
  // again) and the view carries on: its browser then shows what the file holds.
  void WritePosition(MapPageVariant variant, const MapPosition& position);
  void WriteBlank(MapPageVariant variant);
  template <typename Write>
  void WritePage(MapPageVariant variant, Write write);
  // Moves the view's marker where its browser shows a map page; loads one
  // centred on the position where it shows none.
  void FollowPosition(View view, const MapPosition& position);
  void NavigateEmbedded();
  void NavigateDetached();

  // Where a view's marker was last sent, on which page: the tick runs several
  // times a second and the position changes once a second, so a call that would
  // put the marker where it already stands is not made.
  struct MarkerPlace {
    std::weak_ptr<platform::BrowserDocument> page;
    std::u16string x, y;
  };

  platform::Window& mainWindow_;
  std::set<MapPageVariant> failedPages_;
  MarkerPlace embeddedMarker_, detachedMarker_;
  // Whether each browser was last given a map page (not black, not emptied).
  bool embeddedShowsMap_ = false;
  // No map service runs (its module is missing): no page is written that
  // would load from it.
  bool serviceMissing_ = false;
  bool detachedShowsMap_ = false;
  // A detached window closed by its own button: freed once its handler is over.
  std::unique_ptr<CMapDlg> closedMap_;
};
