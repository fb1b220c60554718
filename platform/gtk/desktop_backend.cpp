/*
 * Sets up GTK and GStreamer once per process and gives a backend whose calls each hand off to a
 * GTK helper. Timers, posted messages and paint requests go to the event store events_. Dialogs
 * and message boxes go to their runners with the owner's GTK window. List views, media graphs and
 * native windows are made as their GTK kinds.
 */
#include "platform/gtk/desktop_backend.h"

#include <gst/gst.h>
#include <gtk/gtk.h>

#include <stdexcept>

#include "platform/gtk/chooser_dialogs.h"
#include "platform/gtk/gst_media_graph.h"
#include "platform/gtk/gtk_list_view.h"
#include "platform/gtk/gtk_native_window.h"
#include "platform/gtk/input_gate.h"
#include "platform/gtk/media_warm_up.h"
#include "platform/gtk/message_box.h"
#include "platform/gtk/system_queries.h"

namespace platform {

// Only the first call reads and trims argc and argv; later calls leave them as they are and give a
// new backend with the options kept from the first.
std::unique_ptr<Backend> CreateDesktopBackend(int& argc, char**& argv) {
  static bool initialised = false;
  static gtk::ProgramOptions options;
  if (!initialised) {
    options = gtk::InitGtkWithOptions(argc, argv);
    // GStreamer is initialised after GTK, so it sees the arguments GTK left, and before the media
    // warm-up and the input gate are started.
    gst_init(&argc, &argv);
    gtk::StartMediaWarmUp();
    gtk::InstallInputGate();
    initialised = true;
  }
  return std::make_unique<gtk::DesktopBackend>(options);
}

namespace gtk {

std::unique_ptr<NativeWindow> DesktopBackend::CreateNativeWindow(Window& window) {
  return std::make_unique<GtkNativeWindow>(window);
}

void DesktopBackend::SetTimer(WindowHandle window, int id, int periodMs) { events_.SetTimer(window, id, periodMs); }

void DesktopBackend::KillTimer(WindowHandle window, int id) { events_.KillTimer(window, id); }

void DesktopBackend::Post(WindowHandle window, const Message& message) { events_.Post(window, message); }

void DesktopBackend::SchedulePaint(WindowHandle window) { events_.SchedulePaint(window); }

void DesktopBackend::WindowDestroyed(WindowHandle window) { events_.Drop(window); }

// Each iteration blocks until some event source is ready and dispatches it, so done is checked
// again only after an event; whatever makes it true must be dispatched by the default main
// context.
void DesktopBackend::RunModalLoop(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

// The monotonic clock counts microseconds: 5,000,750 of them give 5000 ms, with the remainder
// dropped.
std::int64_t DesktopBackend::NowMs() { return g_get_monotonic_time() / 1000; }

// A null owner gives the box no parent window, as it does for the choosers below.
void DesktopBackend::ShowMessageBox(Window* owner, const std::string& text) {
  RunMessageBox(owner != nullptr ? GtkWindowOf(*owner) : nullptr, text);
}

std::string DesktopBackend::ProgramPath() { return RunningProgramPath(); }

bool DesktopBackend::IsOnline() { return NetworkFullyConnected(); }

void DesktopBackend::SetApplicationName(const std::string& name) { NameApplication(name); }

std::unique_ptr<MediaGraph> DesktopBackend::CreateMediaGraph() { return std::make_unique<GstMediaGraph>(); }

std::unique_ptr<ListView> DesktopBackend::CreateListView(Window& parent, Rect bounds, ListViewEvents& events) {
  return std::make_unique<GtkListView>(parent, bounds, events);
}

std::optional<std::string> DesktopBackend::ChooseFolder(Window* owner, const std::string& title,
                                                        const std::string& startFolder) {
  return RunFolderChooser(owner != nullptr ? GtkWindowOf(*owner) : nullptr, title, startFolder);
}

std::optional<std::string> DesktopBackend::ChooseFileToOpen(Window* owner, const std::vector<FileFilter>& filters) {
  return RunOpenFileChooser(owner != nullptr ? GtkWindowOf(*owner) : nullptr, filters);
}

}  // namespace gtk
}  // namespace platform
