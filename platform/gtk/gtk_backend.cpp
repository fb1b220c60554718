#include "platform/gtk/gtk_backend.h"

#include <gst/gst.h>
#include <gtk/gtk.h>

#include <stdexcept>

#include "platform/gtk/gst_media_graph.h"
#include "platform/gtk/gtk_choosers.h"
#include "platform/gtk/gtk_drop_down.h"
#include "platform/gtk/gtk_edit.h"
#include "platform/gtk/gtk_list_view.h"
#include "platform/gtk/gtk_native_window.h"
#include "platform/gtk/gtk_printing.h"
#include "platform/gtk/input_gate.h"
#include "platform/gtk/media_warm_up.h"
#include "platform/gtk/message_box.h"
#include "platform/gtk/removable_drives.h"
#include "platform/gtk/screen_pixels.h"
#include "platform/gtk/system_queries.h"

namespace platform {

std::unique_ptr<Backend> CreateDesktopBackend(const DesktopOptions& options) {
  static bool initialised = false;
  if (!initialised) {
    // The player draws without OpenGL. Left on, GDK opens the GL driver at start
    // only to choose visuals, which on a desktop with software rendering alone
    // maps some fifty megabytes of compiler into the process.
    g_setenv("GDK_GL", "disable", FALSE);
    // The map's browser runs its script without JavaScriptCore's compilers: a
    // page that moves a pin once a second is served as well by the interpreter,
    // and its processes keep no compiler threads or compiled code (less CPU and
    // memory while a clip plays). Set before any thread starts, and for the
    // web processes WebKit starts from this one.
    g_setenv("JSC_useJIT", "false", FALSE);
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("cannot open the display (is DISPLAY set?)");
    gst_init(nullptr, nullptr);
    gtk::StartMediaWarmUp();
    gtk::InstallInputGate();
    initialised = true;
  }
  return std::make_unique<gtk::GtkBackend>(options);
}

namespace gtk {

Bitmap GtkBackend::NewWindowSurface(Size size) { return NewScreenBitmap(size); }

std::unique_ptr<NativeWindow> GtkBackend::CreateNativeWindow(Window& window) {
  return std::make_unique<GtkNativeWindow>(window);
}

void GtkBackend::SetTimer(WindowHandle window, int id, int periodMs) { loop_.SetTimer(window, id, periodMs); }

void GtkBackend::KillTimer(WindowHandle window, int id) { loop_.KillTimer(window, id); }

void GtkBackend::Post(WindowHandle window, const Message& message) { loop_.Post(window, message); }

void GtkBackend::SchedulePaint(WindowHandle window) { loop_.SchedulePaint(window); }

void GtkBackend::WindowDestroyed(WindowHandle window) { loop_.Drop(window); }

void GtkBackend::RunModalLoop(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

std::int64_t GtkBackend::NowMs() { return g_get_monotonic_time() / 1000; }

std::optional<Rect> GtkBackend::WorkAreaOf(Rect bounds) { return MonitorWorkArea(bounds); }

void GtkBackend::ShowMessageBox(Window* owner, const std::string& text) {
  // Centred on the owner's window as the program placed it: a window still
  // opening is not on the screen yet, and the toolkit would not know where it goes.
  std::optional<Rect> over;
  if (owner != nullptr) over = owner->TopLevel().Bounds();
  RunMessageBox(owner != nullptr ? GtkWindowOf(*owner) : nullptr, over, text);
}

std::string GtkBackend::ProgramPath() { return RunningProgramPath(); }

bool GtkBackend::IsOnline() { return NetworkFullyConnected(); }

void GtkBackend::WatchNetwork(WindowHandle window, MessageId message) {
  networkWatcher_ = window;
  networkMessage_ = message;
  if (networkSignal_ != 0) return;
  GNetworkMonitor* monitor = g_network_monitor_get_default();
  if (monitor == nullptr) return;
  // GIO tells of a change in the main context; the window hears of it as any
  // other posted message, after the handler that runs now.
  auto changed = +[](GNetworkMonitor*, gboolean, gpointer self) {
    auto* backend = static_cast<GtkBackend*>(self);
    backend->Post(backend->networkWatcher_, {backend->networkMessage_, 0, 0});
  };
  networkSignal_ = g_signal_connect(monitor, "network-changed", G_CALLBACK(changed), this);
}

void GtkBackend::SetApplicationName(const std::string& name) { NameApplication(name); }

std::unique_ptr<MediaGraph> GtkBackend::CreateMediaGraph() { return GstMediaGraph::Create(); }

std::unique_ptr<ListView> GtkBackend::CreateListView(Window& parent, Rect bounds, ListViewEvents& events) {
  return std::make_unique<GtkListView>(parent, bounds, events);
}

std::optional<std::string> GtkBackend::ChooseFolder(Window* owner, const std::string& title,
                                                        const std::string& startFolder) {
  return RunFolderChooser(owner != nullptr ? GtkWindowOf(*owner) : nullptr, title, startFolder);
}

std::optional<std::string> GtkBackend::ChooseFileToOpen(Window* owner, const std::vector<FileFilter>& filters) {
  return RunOpenFileChooser(owner != nullptr ? GtkWindowOf(*owner) : nullptr, filters);
}

std::optional<std::string> GtkBackend::ChooseFileToSave(Window* owner, const std::vector<FileFilter>& filters) {
  return RunSaveFileChooser(owner != nullptr ? GtkWindowOf(*owner) : nullptr, filters);
}

PrintResult GtkBackend::PrintOnePage(Window* owner, const std::string& jobName, const DrawPrintPage& drawPage) {
  return RunPrintOperation(owner != nullptr ? GtkWindowOf(*owner) : nullptr, jobName, drawPage);
}

std::unique_ptr<Edit> GtkBackend::CreateEdit(Window& parent, Rect bounds, int controlId, EditStyle style) {
  return std::make_unique<GtkEdit>(parent, bounds, controlId, style);
}

std::unique_ptr<DropDown> GtkBackend::CreateDropDown(Window& parent, Rect bounds, int controlId) {
  return std::make_unique<GtkDropDown>(parent, bounds, controlId);
}

std::vector<std::string> GtkBackend::RemovableDriveRoots() { return RemovableDriveMounts(); }

}  // namespace gtk
}  // namespace platform
