/*
 * Declares the GTK desktop backend, which carries out Backend's calls on the GLib main loop.
 * Timers, posted messages, paints and window teardown all go through loop_, and dialogs, printing,
 * lists, edits and media graphs are handed to GTK and GStreamer helpers. The map service starts on
 * the first call that needs it, and the network-change signal is connected at most once and
 * disconnected on destruction.
 */
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/gtk/gtk_event_loop.h"

namespace platform::gtk {

// The destructor is declared out of line so that mapService_'s unique_ptr can be destroyed where
// this type is complete.
class RunningMapService;

// The real desktop: GTK windows on the GLib main loop.
class GtkBackend final : public Backend {
 public:
  explicit GtkBackend(DesktopOptions options = {});
  ~GtkBackend() override;

  std::unique_ptr<NativeWindow> CreateNativeWindow(Window& window) override;
  Bitmap NewWindowSurface(Size size) override;

  void SetTimer(WindowHandle window, int id, int periodMs) override;
  void KillTimer(WindowHandle window, int id) override;
  void Post(WindowHandle window, const Message& message) override;
  void SchedulePaint(WindowHandle window) override;
  void WindowDestroyed(WindowHandle window) override;
  // Checks done before every blocking main-context iteration, so a done that is already true runs
  // nothing.
  void RunModalLoop(const std::function<bool()>& done) override;
  std::int64_t NowMs() override;

  std::optional<Rect> WorkAreaOf(Rect bounds) override;
  void ShowMessageBox(Window* owner, const std::string& text) override;
  std::string ProgramPath() override;
  bool IsOnline() override;
  void WatchNetwork(WindowHandle window, MessageId message) override;
  void SetApplicationName(const std::string& name) override;
  std::unique_ptr<MediaGraph> CreateMediaGraph() override;
  std::unique_ptr<ListView> CreateListView(Window& parent, Rect bounds, ListViewEvents& events) override;
  std::optional<std::string> ChooseFolder(Window* owner, const std::string& title,
                                          const std::string& startFolder) override;
  std::optional<std::string> ChooseFileToOpen(Window* owner, const std::vector<FileFilter>& filters) override;
  std::optional<std::string> ChooseFileToSave(Window* owner, const std::vector<FileFilter>& filters) override;
  PrintResult PrintOnePage(Window* owner, const std::string& jobName, const DrawPrintPage& drawPage) override;
  std::unique_ptr<Edit> CreateEdit(Window& parent, Rect bounds, int controlId, EditStyle style) override;
  std::unique_ptr<DropDown> CreateDropDown(Window& parent, Rect bounds, int controlId) override;
  std::vector<std::string> RemovableDriveRoots() override;
  // The map (gtk_backend_map.cpp).
  std::unique_ptr<Browser> CreateBrowser(Window& parent, Rect bounds) override;
  MapServiceAddress MapServiceLocation() override;
  void PublishMapJourney(int id, std::string geojson) override;
  std::string UserRuntimeFolder() override;

 private:
  GtkEventLoop loop_;
  DesktopOptions options_;
  std::unique_ptr<RunningMapService> mapService_;
  // Kept apart from mapService_ so that a start that gave null is not tried again on each call.
  bool mapServiceStarted_ = false;
  // The window told of connection changes, and the message it is sent.
  WindowHandle networkWatcher_ = 0;
  MessageId networkMessage_ = 0;
  // Zero until WatchNetwork first connects; later calls only change the window and the message,
  // and the destructor disconnects it.
  unsigned long networkSignal_ = 0;
};

}  // namespace platform::gtk
