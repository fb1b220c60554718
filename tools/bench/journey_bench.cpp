// zelvik-bench-journey: a card of 8 hours of driving, 480 one-minute clips with
// their data files (the clips themselves hold no video: reading journeys reads
// names and data files only). It times what the journey window does with the
// card: the journeys read and the drive grouped, its route simplified, its
// events found and its drawing written; and, on the display, the journey
// window's map page loaded from the map service until the drive is drawn on it;
// then, on the real player (journey_player_bench), a click on the journey
// window's timeline until the picture of the new moment shows, and the CPU
// while playing with the journey window open and closed.
// Each figure is printed beside its goal with "met" or "not met".

#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/map_service/map_service.h"
#include "tests/map_service/map_page_text.h"
#include "tools/bench/journey_player_bench.h"
#include "tools/card/card_plan.h"
#include "tools/card/planned_drive.h"
#include "trips/card_journeys.h"
#include "trips/journey_events.h"
#include "trips/journey_geojson.h"
#include "trips/journey_route.h"
#include "trips/journey_summary.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kClips = 480;
constexpr int kClipsPerFolder = 60;
constexpr int kClipSeconds = 60;
constexpr int kFirstClipStart = 8 * 3600 + 30 * 60;  // 08:30:00
constexpr int kRounds = 5;
constexpr double kJourneyGoalMs = 150;
constexpr double kRouteShownGoalMs = 1000;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Print(const char* what, double ms, double goalMs) {
  std::printf("%-58s %9.1f ms   goal <= %5.0f ms   %s\n", what, ms, goalMs, ms <= goalMs ? "met" : "not met");
}

// The card: folders of 60 clips, back to back, an event clip now and then.
std::string MakeCard(const fs::path& card) {
  std::string first;
  for (int i = 0; i < kClips; ++i) {
    const card::ClipKind kind = i % 40 == 17 ? card::ClipKind::GSensorEvent : card::ClipKind::Normal;
    const int start = kFirstClipStart + i * kClipSeconds;
    char stem[64];
    std::snprintf(stem, sizeof stem, "_%04d_20261210_%02d%02d%02d", i + 1, start / 3600, start / 60 % 60, start % 60);
    char folderName[8];
    std::snprintf(folderName, sizeof folderName, "%05d", i / kClipsPerFolder);
    const fs::path dir = card / "DCIM" / folderName;
    fs::create_directories(dir);
    const fs::path clip = dir / (std::string(card::KindPrefix(kind)) + stem + ".avi");
    std::ofstream(clip) << "RIFF";
    std::ofstream(dir / ("dat" + std::string(stem) + ".dat"), std::ios::binary)
        << card::DataFileText(card::PlanDrive(card::Drive(kind, i, kClipSeconds)), start);
    if (i == 0) first = clip.string();
  }
  return first;
}

// All the journey window does with the card for the drive of `clip`.
std::string DrawingOfCard(const std::string& clip, std::size_t& routePoints, int& events) {
  ReadProblems problems;
  const std::vector<Journey> journeys = ReadCardJourneys(clip, problems);
  const Journey* journey = FindJourney(journeys, clip);
  if (journey == nullptr) return {};
  JourneyDrawing drawing;
  drawing.id = 1;
  drawing.journey = journey;
  const std::vector<RoutePoint> route = JourneyRoute(*journey);
  drawing.route = SimplifyRoute(route);
  drawing.events = FindJourneyEvents(*journey, GThresholds{});
  drawing.speedProfile = SpeedProfile(*journey, kSpeedProfileSpans);
  const JourneySummary summary = SummarizeJourney(*journey, route, drawing.events);
  (void)summary;
  routePoints = drawing.route.size();
  events = static_cast<int>(drawing.events.size());
  return JourneyGeoJson(drawing);
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (Clock::now() > end) return false;
    g_main_context_iteration(nullptr, FALSE);
    if (!g_main_context_pending(nullptr)) g_usleep(1000);
  }
  return true;
}

// The main window's map view, as the player has it while a clip plays: WebKit
// set up as the player sets it, its web process running (the player starts it
// once its window is out), on an empty page.
WebKitWebView* MainMapView() {
  WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(webkit_web_context_new_ephemeral()));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_page_cache(settings, FALSE);
  g_object_ref_sink(view);
  bool loaded = false;
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
                     if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                   }),
                   &loaded);
  webkit_web_view_load_uri(view, "about:blank");
  RunUntil([&] { return loaded; }, 20000);
  g_signal_handlers_disconnect_by_data(view, &loaded);
  return view;
}

// The journey window's map page, as the player writes it, loaded in a WebKit
// view of the window's map area and told to draw journey 1 once loaded: the
// time from the load's start until the drive is drawn. The view shares the
// main map's web process and settings, as the player's views do.
std::optional<double> RouteShownMs(map_service::MapService& service, const fs::path& folder, WebKitWebView* mainMap) {
  const std::string page = map_page_text::DetachedPositionPage(service.ScriptHost(), service.Key(), "37.39", "126.95");
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  WebKitWebView* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", mainMap, "settings",
                                                     webkit_web_view_get_settings(mainMap), nullptr));
  gtk_widget_set_size_request(GTK_WIDGET(view), 644, 484);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  bool loaded = false;
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
                     if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                   }),
                   &loaded);
  const Clock::time_point start = Clock::now();
  const std::string base = "file://" + (folder / "mymap2.html").string();
  webkit_web_view_load_html(view, page.c_str(), base.c_str());
  std::optional<double> shown;
  if (RunUntil([&] { return loaded; }, 20000)) {
    webkit_web_view_evaluate_javascript(view, "zelvikShowJourney('1', '0');", -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
    std::string answer;
    bool asked = false;
    const auto drawn = [&] {
      if (!asked) {
        asked = true;
        webkit_web_view_evaluate_javascript(
            view, "document.documentElement.getAttribute('data-zelvik-journey') || ''", -1, nullptr, nullptr, nullptr,
            +[](GObject* source, GAsyncResult* result, gpointer data) {
              auto* out = static_cast<std::pair<std::string*, bool*>*>(data);
              JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
              if (value) {
                char* text = jsc_value_to_string(value);
                *out->first = text ? text : "";
                g_free(text);
                g_object_unref(value);
              }
              *out->second = false;
            },
            new std::pair<std::string*, bool*>(&answer, &asked));
      }
      return answer == "1";
    };
    if (RunUntil(drawn, 20000)) shown = Ms(Clock::now() - start);
    RunUntil([&] { return !asked; }, 2000);
  }
  gtk_widget_destroy(window);
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  // WebKit as the player runs it: no GL, JavaScriptCore's interpreter alone
  // (set before any thread starts).
  g_setenv("GDK_GL", "disable", FALSE);
  g_setenv("JSC_useJIT", "false", FALSE);
  // --player: only the figures of the real player; --clicks N, --rounds N, --cpu-seconds S shape them.
  bool playerOnly = false;
  bench::JourneyPlayerOptions playerOptions;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--player") {
      playerOnly = true;
    } else if ((arg == "--clicks" || arg == "--rounds" || arg == "--cpu-seconds") && i + 1 < argc) {
      const double value = std::atof(argv[++i]);
      if (value <= 0) {
        std::fprintf(stderr, "zelvik-bench-journey: %s wants a positive number\n", arg.c_str());
        return 2;
      }
      if (arg == "--clicks") playerOptions.clicks = static_cast<int>(value);
      if (arg == "--rounds") playerOptions.rounds = static_cast<int>(value);
      if (arg == "--cpu-seconds") playerOptions.cpuSeconds = value;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (playerOnly) return bench::RunJourneyPlayerBench(playerOptions);
  argc = static_cast<int>(rest.size());
  rest.push_back(nullptr);
  argv = rest.data();

  const fs::path root = fs::temp_directory_path() / ("zelvik-bench-journey-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const std::string first = MakeCard(root / "card");

  std::vector<double> times;
  std::string geojson;
  std::size_t routePoints = 0;
  int events = 0;
  for (int round = 0; round < kRounds; ++round) {
    const Clock::time_point start = Clock::now();
    geojson = DrawingOfCard(first, routePoints, events);
    times.push_back(Ms(Clock::now() - start));
  }
  std::printf("A card of %d one-minute clips (8 h) with data files; median of %d rounds\n", kClips, kRounds);
  std::printf("the drive: %zu route points after simplifying, %d events, %zu bytes of GeoJSON\n", routePoints, events,
              geojson.size());
  Print("journeys read, grouped, route, events, drawing", Median(times), kJourneyGoalMs);

  if (!gtk_init_check(&argc, &argv)) {
    std::printf("%-58s (no display: not measured)\n", "route shown after the journey window opens");
  } else {
    map_service::MapSettings settings;
    settings.tileUrlTemplate.clear();
    settings.cacheBytes = 0;
    std::ostringstream messages;
    std::unique_ptr<map_service::MapService> service = map_service::MapService::Start(settings, messages);
    if (!service) {
      std::printf("the map service did not start: %s\n", messages.str().c_str());
    } else {
      service->PublishJourney(1, geojson);
      WebKitWebView* mainMap = MainMapView();
      std::vector<double> shown;
      for (int round = 0; round < kRounds; ++round)
        if (std::optional<double> ms = RouteShownMs(*service, root, mainMap)) shown.push_back(*ms);
      g_object_unref(mainMap);
      if (shown.empty()) {
        std::printf("%-58s never drawn\n", "route shown after the journey window opens");
      } else {
        Print("route shown after the journey window's page loads", Median(shown), kRouteShownGoalMs);
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  std::fflush(stdout);
  return bench::RunJourneyPlayerBench(playerOptions);
}
