/*
 * Keeps the one backend of the run and passes the platform's free functions through to it.
 * Installed holds it in a function-local static, so it exists from first use whatever the order of
 * static initialization. Each wrapper goes through CurrentBackend, which throws std::logic_error
 * while none is installed, so a backend must be installed before the first platform call;
 * HasBackend lets code check first.
 */
#include "platform/backend.h"

#include <stdexcept>

#include "platform/drives.h"
#include "platform/message_box.h"
#include "platform/printing.h"
#include "platform/system_info.h"

namespace platform {

namespace {
std::unique_ptr<Backend>& Installed() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
}  // namespace

// Installing again destroys the backend installed before, so a reference taken earlier from
// CurrentBackend must not be used after it; installing a null pointer makes HasBackend false and
// CurrentBackend throw again.
void InstallBackend(std::unique_ptr<Backend> backend) { Installed() = std::move(backend); }

Backend& CurrentBackend() {
  if (!Installed()) throw std::logic_error("no platform backend installed");
  return *Installed();
}

bool HasBackend() { return Installed() != nullptr; }

void MessageBox(Window* owner, const std::string& text) { CurrentBackend().ShowMessageBox(owner, text); }

std::string ProgramPath() { return CurrentBackend().ProgramPath(); }

bool IsOnline() { return CurrentBackend().IsOnline(); }

// Only the window's handle reaches the backend, so the posted message is addressed to that handle
// and is dropped once the window is destroyed.
void WatchNetwork(Window& window, std::uint32_t message) { CurrentBackend().WatchNetwork(window.Handle(), message); }

void SetApplicationName(const std::string& name) { CurrentBackend().SetApplicationName(name); }

std::unique_ptr<MediaGraph> CreateMediaGraph() { return CurrentBackend().CreateMediaGraph(); }

std::unique_ptr<ListView> CreateListView(Window& parent, Rect bounds, ListViewEvents& events) {
  return CurrentBackend().CreateListView(parent, bounds, events);
}

std::optional<std::string> ChooseFolder(Window* owner, const std::string& title, const std::string& startFolder) {
  return CurrentBackend().ChooseFolder(owner, title, startFolder);
}

std::optional<std::string> ChooseFileToOpen(Window* owner, const std::vector<FileFilter>& filters) {
  return CurrentBackend().ChooseFileToOpen(owner, filters);
}

std::optional<std::string> ChooseFileToSave(Window* owner, const std::vector<FileFilter>& filters) {
  return CurrentBackend().ChooseFileToSave(owner, filters);
}

PrintResult PrintOnePage(Window* owner, const std::string& jobName, const DrawPrintPage& drawPage) {
  return CurrentBackend().PrintOnePage(owner, jobName, drawPage);
}

std::unique_ptr<Edit> CreateEdit(Window& parent, Rect bounds, int controlId, EditStyle style) {
  return CurrentBackend().CreateEdit(parent, bounds, controlId, style);
}

std::unique_ptr<DropDown> CreateDropDown(Window& parent, Rect bounds, int controlId) {
  return CurrentBackend().CreateDropDown(parent, bounds, controlId);
}

std::vector<std::string> RemovableDriveRoots() { return CurrentBackend().RemovableDriveRoots(); }

}  // namespace platform
