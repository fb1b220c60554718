#include "tools/bench/map_bench_round.h"

#include <dlfcn.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <sstream>
#include <string_view>

#include "app/zelvik_player_dlg.h"
#include "clip_list/clip_list_messages.h"
#include "device/config_path.h"
#include "platform/backend.h"
#include "tools/bench/mapless_backend.h"

namespace bench {
namespace {

constexpr double kWarmUpMs = 3000;     // the clip's page loads and the map starts following
constexpr double kPageWaitMs = 15000;  // at most, for the map's tiles, before measuring without them
constexpr guint kPollMs = 20;
// The first clip is opened this long after the main window shows: a person's
// first click on a clip comes no sooner.
constexpr double kFirstClickMs = 1500;
constexpr int kLoadFinished = 3;  // WEBKIT_LOAD_FINISHED

// WebKit as the player's map module loaded it. The benchmark does not link
// WebKit itself: a process without the map must not carry its libraries.
struct WebKitCalls {
  GType (*viewType)() = nullptr;
  const char* (*uri)(void*) = nullptr;
  void (*evaluate)(void*, const char*, gssize, const char*, const char*, GCancellable*, GAsyncReadyCallback,
                   gpointer) = nullptr;
  void* (*evaluateFinish)(void*, GAsyncResult*, GError**) = nullptr;
  gboolean (*isBoolean)(void*) = nullptr;
  gboolean (*toBoolean)(void*) = nullptr;

  // True once every call is found in the libraries the process has loaded.
  bool Find() {
    void* webkit = ::dlopen("libwebkit2gtk-4.1.so.0", RTLD_NOW | RTLD_NOLOAD);
    void* jsc = ::dlopen("libjavascriptcoregtk-4.1.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (webkit == nullptr || jsc == nullptr) return false;
    viewType = reinterpret_cast<decltype(viewType)>(::dlsym(webkit, "webkit_web_view_get_type"));
    uri = reinterpret_cast<decltype(uri)>(::dlsym(webkit, "webkit_web_view_get_uri"));
    evaluate = reinterpret_cast<decltype(evaluate)>(::dlsym(webkit, "webkit_web_view_evaluate_javascript"));
    evaluateFinish =
        reinterpret_cast<decltype(evaluateFinish)>(::dlsym(webkit, "webkit_web_view_evaluate_javascript_finish"));
    isBoolean = reinterpret_cast<decltype(isBoolean)>(::dlsym(jsc, "jsc_value_is_boolean"));
    toBoolean = reinterpret_cast<decltype(toBoolean)>(::dlsym(jsc, "jsc_value_to_boolean"));
    return viewType && uri && evaluate && evaluateFinish && isBoolean && toBoolean;
  }
};

WebKitCalls& WebKit() {
  static WebKitCalls calls;
  return calls;
}

// True once the page's map has drawn every tile it asked for.
constexpr const char* kTilesDrawnScript =
    "document.querySelectorAll('img.leaflet-tile-loaded').length > 0 && "
    "document.querySelector('img.leaflet-tile:not(.leaflet-tile-loaded)') === null";

struct Round {
  bool map = true;
  bool detached = false;
  double cpuSeconds = 0;
  CZelvikPlayerDlg* player = nullptr;
  RoundResult result;
  double cpuAtStart = 0, ownCpuAtStart = 0;
  GObject* mapView = nullptr;  // the embedded map's view, once its page has loaded
  bool asking = false;               // a question to the page is under way
  int stage = 0;
};

Round& Current() {
  static Round round;
  return round;
}

gboolean OnDrawn(GtkWidget*, cairo_t*, gpointer) {
  Round& round = Current();
  if (round.result.shownMs == 0) round.result.shownMs = MonotonicMs();
  return FALSE;
}

// The main window is mapped: its first frame follows.
gboolean OnMapped(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GObject* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
  if (GTK_IS_WINDOW(widget)) {
    const char* title = gtk_window_get_title(GTK_WINDOW(widget));
    if (title != nullptr && std::strcmp(title, "Zelvik Player") == 0)
      g_signal_connect_after(widget, "draw", G_CALLBACK(OnDrawn), nullptr);
  }
  return TRUE;
}

// The embedded map's page (mymap.html, not the detached map's mymap2.html) has loaded.
gboolean OnLoadChanged(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  Round& round = Current();
  auto* view = static_cast<GObject*>(g_value_get_object(&values[0]));
  const char* uri = WebKit().uri(view);
  if (round.result.pageMs == 0 && round.result.openedMs > 0 && g_value_get_enum(&values[1]) == kLoadFinished &&
      uri != nullptr && std::strstr(uri, "/mymap.html") != nullptr) {
    round.result.pageMs = MonotonicMs();
    round.mapView = view;
    g_object_add_weak_pointer(view, reinterpret_cast<gpointer*>(&round.mapView));
  }
  return TRUE;
}

void OnTilesAnswer(GObject* view, GAsyncResult* result, gpointer) {
  Round& round = Current();
  round.asking = false;
  void* value = WebKit().evaluateFinish(view, result, nullptr);
  if (value == nullptr) return;
  if (round.result.tilesMs == 0 && WebKit().isBoolean(value) && WebKit().toBoolean(value))
    round.result.tilesMs = MonotonicMs();
  g_object_unref(value);
}

// Asks the loaded page whether its tiles are all drawn.
void AskForTiles(Round& round) {
  if (round.asking || round.mapView == nullptr || round.result.tilesMs > 0) return;
  round.asking = true;
  WebKit().evaluate(round.mapView, kTilesDrawnScript, -1, nullptr, nullptr, nullptr, OnTilesAnswer, nullptr);
}

bool WatchMapPage() {
  if (!WebKit().Find()) return false;
  // Signals are known once their class is.
  const GType viewType = WebKit().viewType();
  g_type_class_unref(g_type_class_ref(viewType));
  g_signal_add_emission_hook(g_signal_lookup("load-changed", viewType), 0, OnLoadChanged, nullptr, nullptr);
  return true;
}

gboolean Finish(gpointer) {
  Round& round = Current();
  const std::vector<pid_t> tree = ProcessTree(::getpid());
  round.result.cpuSecondsPerSecond = (CpuSeconds(tree) - round.cpuAtStart) / round.cpuSeconds;
  round.result.ownCpuSecondsPerSecond = (CpuSeconds({::getpid()}) - round.ownCpuAtStart) / round.cpuSeconds;
  round.result.memory = ResidentMemory(tree);
  round.stage = 3;
  round.player->SendClose();
  return G_SOURCE_REMOVE;
}

// Opens the first clip as soon as a person could click it once the window
// shows (and the detached map, when asked, before it), waits for the map's page
// and its tiles, then measures the playback; nothing of the benchmark's own
// runs while it is measured.
gboolean Drive(gpointer) {
  Round& round = Current();
  const double now = MonotonicMs();
  switch (round.stage) {
    case 0:
      if (round.result.shownMs == 0 || now - round.result.shownMs < kFirstClickMs) break;
      // The map module has made the embedded browser by now: its page's loads are watched from here on.
      if (round.map && !WatchMapPage()) {
        std::fputs("zelvik-bench-map: the map module has not loaded WebKit\n", stderr);
        round.player->SendClose();
        return G_SOURCE_REMOVE;
      }
      if (round.detached) round.player->mapView.MapCommand();
      round.result.openedMs = MonotonicMs();
      round.player->PostMessage(WM_CLIP_OPENED, 0, 0);
      round.stage = 1;
      break;
    case 1: {
      AskForTiles(round);
      const double since = now - round.result.openedMs;
      const bool pageReady = !round.map || round.result.tilesMs > 0;
      if (since < kWarmUpMs || (!pageReady && since < kPageWaitMs)) break;
      round.cpuAtStart = CpuSeconds(ProcessTree(::getpid()));
      round.ownCpuAtStart = CpuSeconds({::getpid()});
      round.stage = 2;
      g_timeout_add(static_cast<guint>(round.cpuSeconds * 1000), Finish, nullptr);
      return G_SOURCE_REMOVE;
    }
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

double MonotonicMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

int RunMapRound(int argc, char** argv) {
  if (argc != 6) return 2;
  Round& round = Current();
  const std::string_view kind = argv[2];
  round.map = kind != "without";
  round.detached = kind == "detached";
  const std::string card = argv[3];
  configPath = argv[4];
  round.cpuSeconds = std::atof(argv[5]);

  std::unique_ptr<platform::Backend> desktop = platform::CreateDesktopBackend({card + "/map-tiles.mbtiles"});
  if (round.map) {
    platform::InstallBackend(std::move(desktop));
  } else {
    platform::InstallBackend(std::make_unique<MaplessBackend>(std::move(desktop)));
  }
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, OnMapped, nullptr, nullptr);
  {
    CZelvikPlayerDlg player;
    player.startArgument = card + "/DCIM/00000";
    round.player = &player;
    g_timeout_add(kPollMs, Drive, nullptr);
    player.DoModal(nullptr);
  }
  platform::InstallBackend(nullptr);
  const RoundResult& r = round.result;
  std::printf("round %.3f %.3f %.3f %.3f %.6f %.6f %ld %ld\n", r.shownMs, r.openedMs, r.pageMs, r.tilesMs,
              r.cpuSecondsPerSecond, r.ownCpuSecondsPerSecond, r.memory.rssKb, r.memory.pssKb);
  return round.stage == 3 ? 0 : 1;
}

std::optional<RoundResult> ParseRoundResult(const std::string& output) {
  const std::size_t at = output.rfind("round ");
  if (at == std::string::npos) return std::nullopt;
  std::istringstream in(output.substr(at));
  std::string word;
  RoundResult r;
  if (!(in >> word >> r.shownMs >> r.openedMs >> r.pageMs >> r.tilesMs >> r.cpuSecondsPerSecond >>
        r.ownCpuSecondsPerSecond >> r.memory.rssKb >> r.memory.pssKb))
    return std::nullopt;
  return r;
}

}  // namespace bench
