#include "tools/bench/map_bench_round.h"

#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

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

constexpr double kWarmUpMs = 3000;        // the clip's page loads and the map starts following
constexpr double kBrowserWaitMs = 20000;  // at most, before playing without it

struct Round {
  bool map = true;
  double cpuSeconds = 0;
  CZelvikPlayerDlg* player = nullptr;
  RoundResult result;
  double playedAt = 0;
  double cpuAtStart = 0;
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

gboolean OnLoadChanged(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  Round& round = Current();
  if (round.result.browserMs == 0 && g_value_get_enum(&values[1]) == WEBKIT_LOAD_FINISHED)
    round.result.browserMs = MonotonicMs();
  return TRUE;
}

// Plays the first clip once the window shows (and its browser has started), then
// measures the playback and closes the player.
gboolean Drive(gpointer) {
  Round& round = Current();
  const double now = MonotonicMs();
  switch (round.stage) {
    case 0:
      if (round.result.shownMs == 0) break;
      if (round.map && round.result.browserMs == 0 && now - round.result.shownMs < kBrowserWaitMs) break;
      round.player->PostMessage(WM_CLIP_OPENED, 0, 0);
      round.playedAt = now;
      round.stage = 1;
      break;
    case 1:
      if (now - round.playedAt < kWarmUpMs) break;
      round.cpuAtStart = CpuSeconds(ProcessTree(::getpid()));
      round.stage = 2;
      break;
    case 2: {
      if (now - round.playedAt < kWarmUpMs + round.cpuSeconds * 1000) break;
      const std::vector<pid_t> tree = ProcessTree(::getpid());
      round.result.cpuPercent = 100 * (CpuSeconds(tree) - round.cpuAtStart) / round.cpuSeconds;
      round.result.memory = ResidentMemory(tree);
      round.player->SendClose();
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
  round.map = std::string_view(argv[2]) == "with";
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
  // Signals are known once their class is.
  g_type_class_unref(g_type_class_ref(WEBKIT_TYPE_WEB_VIEW));
  g_signal_add_emission_hook(g_signal_lookup("load-changed", WEBKIT_TYPE_WEB_VIEW), 0, OnLoadChanged, nullptr,
                             nullptr);
  {
    CZelvikPlayerDlg player;
    player.startArgument = card + "/DCIM/00000";
    round.player = &player;
    g_timeout_add(20, Drive, nullptr);
    player.DoModal(nullptr);
  }
  platform::InstallBackend(nullptr);
  const RoundResult& r = round.result;
  std::printf("round %.3f %.3f %.3f %ld %ld\n", r.shownMs, r.browserMs, r.cpuPercent, r.memory.rssKb,
              r.memory.pssKb);
  return round.stage == 2 ? 0 : 1;
}

std::optional<RoundResult> ParseRoundResult(const std::string& output) {
  std::istringstream in(output.substr(std::min(output.rfind("round "), output.size())));
  std::string word;
  RoundResult r;
  if (!(in >> word >> r.shownMs >> r.browserMs >> r.cpuPercent >> r.memory.rssKb >> r.memory.pssKb)) return std::nullopt;
  return r;
}

}  // namespace bench
