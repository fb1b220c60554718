#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/drop_down.h"
#include "platform/edit.h"
#include "platform/browser.h"
#include "platform/file_choosers.h"
#include "platform/list_view.h"
#include "platform/map_service_address.h"
#include "platform/media_graph.h"
#include "platform/messages.h"
#include "platform/printing.h"
#include "platform/raster/bitmap.h"
#include "platform/window.h"

namespace platform {

class NativeWindow;

// What the operating system offers the program, as one object per run: the real
// desktop (GTK, GStreamer, WebKitGTK, GIO) or the simulated one of the tests.
// The program reaches it only through the small interfaces of platform/.
class Backend {
 public:
  virtual ~Backend() = default;

  // Windows. The window's parent, owner, bounds and visibility are set when this is called.
  virtual std::unique_ptr<NativeWindow> CreateNativeWindow(Window& window) = 0;
  // A window's backing bitmap: where the backend can show it from without a copy.
  virtual Bitmap NewWindowSurface(Size size) = 0;

  // The event loop. Timers and posted messages are addressed by window handle and
  // are delivered through WindowEvents; those of a destroyed window are dropped.
  virtual void SetTimer(WindowHandle window, int id, int periodMs) = 0;
  virtual void KillTimer(WindowHandle window, int id) = 0;
  virtual void Post(WindowHandle window, const Message& message) = 0;
  virtual void SchedulePaint(WindowHandle window) = 0;
  // The window is gone: its timers, posted messages and paints are dropped.
  virtual void WindowDestroyed(WindowHandle window) = 0;
  // Runs events until `done` answers true.
  virtual void RunModalLoop(const std::function<bool()>& done) = 0;
  virtual std::int64_t NowMs() = 0;

  // The work area (the screen less its panels) of the monitor under the middle
  // of `bounds`, or the nearest one; none when the backend has no screen to keep to.
  virtual std::optional<Rect> WorkAreaOf(Rect /*bounds*/) { return std::nullopt; }

  // A modal message box with one OK button, titled "ZelvikPlayer", centred on
  // its owner's top-level window (on the screen without one), inside the work area.
  virtual void ShowMessageBox(Window* owner, const std::string& text) = 0;
  // The full path of the running program.
  virtual std::string ProgramPath() = 0;
  // Whether the computer is connected.
  virtual bool IsOnline() = 0;
  // Posts `message` to the window whenever the connection may have changed.
  virtual void WatchNetwork(WindowHandle window, MessageId message) = 0;
  // The name the desktop shows for the program to people.
  virtual void SetApplicationName(const std::string& name) = 0;

  // Media, list views and choosers.
  virtual std::unique_ptr<MediaGraph> CreateMediaGraph() = 0;
  virtual std::unique_ptr<ListView> CreateListView(Window& parent, Rect bounds, ListViewEvents& events) = 0;
  virtual std::optional<std::string> ChooseFolder(Window* owner, const std::string& title,
                                                  const std::string& startFolder) = 0;
  virtual std::optional<std::string> ChooseFileToOpen(Window* owner, const std::vector<FileFilter>& filters) = 0;
  virtual std::optional<std::string> ChooseFileToSave(Window* owner, const std::vector<FileFilter>& filters) = 0;

  // Printing.
  virtual PrintResult PrintOnePage(Window* owner, const std::string& jobName, const DrawPrintPage& drawPage) = 0;

  // Edits, drop-down lists and the removable drives.
  virtual std::unique_ptr<Edit> CreateEdit(Window& parent, Rect bounds, int controlId, EditStyle style) = 0;
  virtual std::unique_ptr<DropDown> CreateDropDown(Window& parent, Rect bounds, int controlId) = 0;
  virtual std::vector<std::string> RemovableDriveRoots() = 0;

  // The map: browsers, the map service their pages load the map from, and the
  // user's runtime folder ($XDG_RUNTIME_DIR, else the cache folder) for the pages.
  virtual std::unique_ptr<Browser> CreateBrowser(Window& parent, Rect bounds) = 0;
  virtual MapServiceAddress MapServiceLocation() = 0;
  virtual void PublishMapJourney(int id, std::string geojson) = 0;
  virtual std::string UserRuntimeFolder() = 0;
};

// The backend of this run. The program's main installs the desktop backend; tests install the headless one.
void InstallBackend(std::unique_ptr<Backend> backend);
Backend& CurrentBackend();
bool HasBackend();

// What the player's command line sets for the desktop.
struct DesktopOptions {
  std::string offlineTileFile;  // an MBTiles file of map tiles, used before any other source
};

// The desktop backend (defined by the GTK backend library): opens the display
// and starts GStreamer. Throws std::runtime_error when there is no display.
std::unique_ptr<Backend> CreateDesktopBackend(const DesktopOptions& options = {});

}  // namespace platform
