/*
 * Wraps a backend it owns and forwards every call to it except three. Browsers come from this
 * class's own CreateBrowser, the map service location is a fixed loopback address, and map
 * journeys are dropped. RunMapRound installs it around the desktop backend it made for a "without"
 * round. Windows, timers, media, dialogs and the modal loop therefore behave as on the desktop,
 * and only the browser and map service differ between rounds.
 */
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/native_window.h"

namespace bench {

// The desktop backend without the map: its browsers show nothing and start no
// WebKit, and no map service runs. Everything else is the desktop's own. The
// player beside itself with its map, for what the map costs.
class MaplessBackend final : public platform::Backend {
 public:
  // desktop must not be null: each forwarding method calls through it without a check.
  explicit MaplessBackend(std::unique_ptr<platform::Backend> desktop) : desktop_(std::move(desktop)) {}

  std::unique_ptr<platform::NativeWindow> CreateNativeWindow(platform::Window& window) override {
    return desktop_->CreateNativeWindow(window);
  }
  // Window surfaces, timers, posted messages and painting all go to the desktop unchanged, so
  // these costs are the same as in a round with the map.
  platform::Bitmap NewWindowSurface(platform::Size size) override { return desktop_->NewWindowSurface(size); }
  void SetTimer(platform::WindowHandle window, int id, int periodMs) override {
    desktop_->SetTimer(window, id, periodMs);
  }
  void KillTimer(platform::WindowHandle window, int id) override { desktop_->KillTimer(window, id); }
  void Post(platform::WindowHandle window, const platform::Message& message) override {
    desktop_->Post(window, message);
  }
  void SchedulePaint(platform::WindowHandle window) override { desktop_->SchedulePaint(window); }
  void WindowDestroyed(platform::WindowHandle window) override { desktop_->WindowDestroyed(window); }
  // The player's modal loop is the desktop's own. DoModal therefore runs the same loop in every
  // kind of round.
  void RunModalLoop(const std::function<bool()>& done) override { desktop_->RunModalLoop(done); }
  std::int64_t NowMs() override { return desktop_->NowMs(); }
  void ShowMessageBox(platform::Window* owner, const std::string& text) override {
    desktop_->ShowMessageBox(owner, text);
  }
  std::string ProgramPath() override { return desktop_->ProgramPath(); }
  bool IsOnline() override { return desktop_->IsOnline(); }
  void WatchNetwork(platform::WindowHandle window, platform::MessageId message) override {
    desktop_->WatchNetwork(window, message);
  }
  void SetApplicationName(const std::string& name) override { desktop_->SetApplicationName(name); }
  std::unique_ptr<platform::MediaGraph> CreateMediaGraph() override { return desktop_->CreateMediaGraph(); }
  std::unique_ptr<platform::ListView> CreateListView(platform::Window& parent, platform::Rect bounds,
                                                     platform::ListViewEvents& events) override {
    return desktop_->CreateListView(parent, bounds, events);
  }
  std::optional<std::string> ChooseFolder(platform::Window* owner, const std::string& title,
                                          const std::string& startFolder) override {
    return desktop_->ChooseFolder(owner, title, startFolder);
  }
  std::optional<std::string> ChooseFileToOpen(platform::Window* owner,
                                              const std::vector<platform::FileFilter>& filters) override {
    return desktop_->ChooseFileToOpen(owner, filters);
  }
  std::optional<std::string> ChooseFileToSave(platform::Window* owner,
                                              const std::vector<platform::FileFilter>& filters) override {
    return desktop_->ChooseFileToSave(owner, filters);
  }
  platform::PrintResult PrintOnePage(platform::Window* owner, const std::string& jobName,
                                     const platform::DrawPrintPage& drawPage) override {
    return desktop_->PrintOnePage(owner, jobName, drawPage);
  }
  std::unique_ptr<platform::Edit> CreateEdit(platform::Window& parent, platform::Rect bounds, int controlId,
                                             platform::EditStyle style) override {
    return desktop_->CreateEdit(parent, bounds, controlId, style);
  }
  std::unique_ptr<platform::DropDown> CreateDropDown(platform::Window& parent, platform::Rect bounds,
                                                     int controlId) override {
    return desktop_->CreateDropDown(parent, bounds, controlId);
  }
  std::vector<std::string> RemovableDriveRoots() override { return desktop_->RemovableDriveRoots(); }
  // Not forwarded: the desktop is never asked for a browser, whatever parent or bounds the player
  // passes.
  std::unique_ptr<platform::Browser> CreateBrowser(platform::Window& parent, platform::Rect bounds) override;
  // Not forwarded: the player gets this fixed address, with port 0 and an empty second field,
  // instead of the desktop's map service location.
  platform::MapServiceAddress MapServiceLocation() override { return {"127.0.0.1:0", ""}; }
  // Each journey the player publishes is dropped, whatever its arguments.
  void PublishMapJourney(int, std::string) override {}
  std::string UserRuntimeFolder() override { return desktop_->UserRuntimeFolder(); }

 private:
  // Owned for this backend's whole life; every forwarded call goes to it.
  std::unique_ptr<platform::Backend> desktop_;
};

}  // namespace bench
