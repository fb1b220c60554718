// The embedded map page as the player writes it, in a real WebKit view, served
// by the map service from a tile file of solid colours: the tiles are drawn
// where they belong and the pin marks the centre, at load and after moveMap.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/map_service/map_service.h"
#include "tests/map_service/loopback_http.h"
#include "tests/map_service/map_page_text.h"
#include "tests/map_service/solid_tile_map.h"

namespace {

using namespace solid_tile_map;

constexpr int kWidth = 355;  // the embedded page's canvas
constexpr int kHeight = 357;

// The view's pixels, read back from a snapshot.
class Picture {
 public:
  explicit Picture(cairo_surface_t* snapshot) {
    width_ = kWidth;
    height_ = kHeight;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_surface(cr, snapshot, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    pixels_.assign(data, data + stride * height_);
    stride_ = stride;
    cairo_surface_destroy(image);
  }
  Rgb At(int x, int y) const {
    const unsigned char* p = &pixels_[static_cast<std::size_t>(y * stride_ + x * 4)];
    return {p[2], p[1], p[0]};
  }

 private:
  int width_ = 0, height_ = 0, stride_ = 0;
  std::vector<unsigned char> pixels_;
};

class MapViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gtk_init(nullptr, nullptr); }

  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zelvik-map-view-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);

    tile_fixtures::WriteMbTiles((folder_ / "tiles.mbtiles").string(), Tiles());

    map_service::MapSettings settings;
    settings.offlineTileFile = (folder_ / "tiles.mbtiles").string();
    settings.tileUrlTemplate.clear();
    settings.cacheBytes = 0;
    service_ = map_service::MapService::Start(settings, messages_);
    ASSERT_TRUE(service_);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
    gtk_widget_set_size_request(GTK_WIDGET(view_), kWidth, kHeight);
    // What the page posts to the player, as the player's browser hears it.
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
    g_signal_connect(content, "script-message-received::zelvik",
                     G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
                       JSCValue* value = webkit_javascript_result_get_js_value(result);
                       char* text = jsc_value_to_string(value);
                       static_cast<MapViewTest*>(self)->posted_.push_back(text ? text : "");
                       g_free(text);
                     }),
                     this);
    webkit_user_content_manager_register_script_message_handler(content, "zelvik");
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_window_move(GTK_WINDOW(window_), 0, 0);
    gtk_widget_show_all(window_);
  }

  void TearDown() override {
    if (window_) gtk_widget_destroy(window_);
    service_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Loads the page the way the player does: its bytes as UTF-16LE text, the page file's folder as base.
  void LoadPage(const std::string& x, const std::string& y) {
    const std::string page = map_page_text::Utf16Le(
        map_page_text::EmbeddedPositionPage(service_->ScriptHost(), service_->Key(), x, y));
    GBytes* bytes = g_bytes_new(page.data(), page.size());
    bool finished = false;
    const gulong handler = g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event,
                                                                               gpointer flag) {
      if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
    }), &finished);
    const std::string base = "file://" + (folder_ / "mymap.html").string();
    webkit_web_view_load_bytes(view_, bytes, "text/html", "UTF-16LE", base.c_str());
    g_bytes_unref(bytes);
    ASSERT_TRUE(loopback::RunUntil([&] { return finished; }, 30000));
    g_signal_handler_disconnect(view_, handler);
  }

  // Runs `body` as an async function with `arguments` (a{sv}) and gives its result as text.
  std::string Call(const char* body, GVariant* arguments = nullptr) {
    struct Outcome {
      bool done = false;
      std::string text;
    } outcome;
    webkit_web_view_call_async_javascript_function(
        view_, body, -1, arguments, nullptr, nullptr, nullptr,
        +[](GObject* view, GAsyncResult* result, gpointer data) {
          auto& out = *static_cast<Outcome*>(data);
          GError* error = nullptr;
          JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
          if (value) {
            char* text = jsc_value_to_string(value);
            out.text = text ? text : "";
            g_free(text);
            g_object_unref(value);
          } else {
            out.text = std::string("error: ") + (error ? error->message : "?");
            g_clear_error(&error);
          }
          out.done = true;
        },
        &outcome);
    EXPECT_TRUE(loopback::RunUntil([&] { return outcome.done; }, 30000));
    return outcome.text;
  }

  // Waits until every tile the map asked for has been drawn.
  void WaitForTiles() {
    const bool drawn = loopback::RunUntil(
        [&] {
          return Call("return document.querySelectorAll('img.leaflet-tile-loaded').length > 0 &&"
                      " document.querySelectorAll('img.leaflet-tile:not(.leaflet-tile-loaded)').length == 0;") ==
                 "true";
        },
        30000);
    ASSERT_TRUE(drawn) << messages_.str();
  }

  Picture Snapshot() {
    cairo_surface_t* surface = nullptr;
    bool done = false;
    struct Wait {
      cairo_surface_t** surface;
      bool* done;
    } wait{&surface, &done};
    webkit_web_view_get_snapshot(
        view_, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        +[](GObject* view, GAsyncResult* result, gpointer data) {
          auto& w = *static_cast<Wait*>(data);
          *w.surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
          *w.done = true;
        },
        &wait);
    EXPECT_TRUE(loopback::RunUntil([&] { return done; }, 30000));
    EXPECT_TRUE(surface);
    Picture picture(surface);
    if (surface) cairo_surface_destroy(surface);
    return picture;
  }

  static GlobalPixel Origin(const GlobalPixel& centre) { return solid_tile_map::Origin(centre, kWidth, kHeight); }

  // Every sample point away from tile edges, the controls and the pin shows its tile's colour.
  static void ExpectTilesInPlace(const Picture& picture, const GlobalPixel& origin, const GlobalPixel& pin) {
    std::ostringstream report;
    const Placement placement = TilesInPlace([&](int x, int y) { return picture.At(x, y); }, kWidth, kHeight, origin,
                                             pin, &report);
    EXPECT_EQ(placement.misplaced, 0) << report.str();
    EXPECT_GT(placement.checked, 100);  // the view really was looked at
  }

  static void ExpectPinAt(const Picture& picture, int x, int y) {
    EXPECT_TRUE(PinAt([&](int px, int py) { return picture.At(px, py); }, x, y)) << picture.At(x, y - 12);
  }

  std::filesystem::path folder_;
  std::ostringstream messages_;
  std::unique_ptr<map_service::MapService> service_;
  std::vector<std::string> posted_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

TEST_F(MapViewTest, TilesAndPinAtTheCentreThenMovedByMoveMap) {
  LoadPage("37.392049", "126.958955");
  WaitForTiles();
  ASSERT_EQ(Call("return typeof moveMap + ' ' + map.getZoom();"), "function 14");
  EXPECT_EQ(Call("return document.querySelector('.leaflet-control-attribution').textContent;"),
            "\u00a9 OpenStreetMap contributors");

  const GlobalPixel home = Project(kHomeLatitude, kHomeLongitude);
  GlobalPixel origin = Origin(home);
  Picture picture = Snapshot();
  ExpectTilesInPlace(picture, origin, home);
  ExpectPinAt(picture, static_cast<int>(std::lround(home.x - origin.x)), static_cast<int>(std::lround(home.y - origin.y)));

  // As the player calls it: texts passed as data; a longitude above 180 loses 360.
  const auto moveMap = [&](const char* x, const char* y) {
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "x", "s", x);
    g_variant_dict_insert(&arguments, "y", "s", y);
    EXPECT_EQ(Call("moveMap(x, y); return 'moved';", g_variant_dict_end(&arguments)), "moved");
  };
  // Well inside the view, the pin moves and the map stays; moved to where it
  // is, nothing changes. One pin all along.
  moveMap("37.392049", "486.967555");
  moveMap("37.392049", "486.967555");
  EXPECT_EQ(Call("return map.getZoom() + ' ' + document.querySelectorAll('.leaflet-marker-icon').length;"), "14 1");
  const GlobalPixel east = Project(kHomeLatitude, kEastLongitude);
  picture = Snapshot();
  ExpectTilesInPlace(picture, origin, east);
  ExpectPinAt(picture, static_cast<int>(std::lround(east.x - origin.x)), static_cast<int>(std::lround(east.y - origin.y)));
  // The old pin is gone from home.
  const int oldX = static_cast<int>(std::lround(home.x - origin.x));
  const int oldY = static_cast<int>(std::lround(home.y - origin.y));
  const Rgb under = TileColour(static_cast<std::int64_t>(home.x / 256), static_cast<std::int64_t>((home.y - 12) / 256));
  EXPECT_TRUE(Near(picture.At(oldX, oldY - 12), under, 3)) << picture.At(oldX, oldY - 12);

  // Near the edge, the map is centred on the place again, the pin with it.
  moveMap("37.392049", "486.971855");
  WaitForTiles();
  EXPECT_EQ(Call("return map.getZoom() + ' ' + document.querySelectorAll('.leaflet-marker-icon').length;"), "14 1");
  const GlobalPixel farEast = Project(kHomeLatitude, kFarEastLongitude);
  origin = Origin(farEast);
  picture = Snapshot();
  ExpectTilesInPlace(picture, origin, farEast);
  ExpectPinAt(picture, static_cast<int>(std::lround(farEast.x - origin.x)),
              static_cast<int>(std::lround(farEast.y - origin.y)));

  // A place that is no number leaves the map as it was, without a pin.
  moveMap("37.392049", "east");
  EXPECT_EQ(Call("return document.querySelectorAll('.leaflet-marker-icon').length;"), "0");

  // What the page's onunload calls.
  EXPECT_EQ(Call("GUnload(); return document.querySelectorAll('.leaflet-tile').length;"), "0");
  EXPECT_EQ(messages_.str(), "");
}

// A journey published to the service is drawn by the page's script: the route
// in its speed's colours with a legend, its start and end, its events; and a
// timeline where the page has room for one. A click on a mark or on the timeline
// posts the moment to the player.
TEST_F(MapViewTest, AJourneyIsFetchedAndDrawnAndItsClicksArePosted) {
  LoadPage("37.392049", "126.958955");
  WaitForTiles();
  service_->PublishJourney(
      5,
      R"({"type":"FeatureCollection","journey":5,"duration":120,)"
      R"("clips":[{"offset":0,"seconds":60,"kind":"N"},{"offset":60,"seconds":60,"kind":"EVT"}],)"
      R"("speeds":[20,null,50,70,95,40],"events":[{"event":"EVT","moment":60,"g":0},{"event":"G","moment":90,"g":0.8}],)"
      R"("features":[{"type":"Feature","geometry":{"type":"LineString","coordinates":)"
      R"([[126.955,37.390],[126.957,37.391],[126.959,37.392],[126.961,37.393]]},)"
      R"("properties":{"mark":"route","moments":[0,40,80,119],"speeds":[10,10,95,95]}},)"
      R"({"type":"Feature","geometry":{"type":"Point","coordinates":[126.955,37.390]},"properties":{"mark":"start","moment":0}},)"
      R"({"type":"Feature","geometry":{"type":"Point","coordinates":[126.961,37.393]},"properties":{"mark":"end","moment":119}},)"
      R"({"type":"Feature","geometry":{"type":"Point","coordinates":[126.959,37.392]},"properties":{"mark":"event","event":"G","moment":90,"g":0.8}}]})");
  // A timeline's place, as the journey window's own page has it.
  Call("document.body.insertAdjacentHTML('beforeend',"
       " \"<div id='zelvik-timeline' style='width: 300px; height: 60px'></div>\"); return 1;");

  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "id", "s", "5");
  g_variant_dict_insert(&arguments, "moment", "s", "30");
  Call("zelvikShowJourney(id, moment); return 1;", g_variant_dict_end(&arguments));
  ASSERT_TRUE(loopback::RunUntil(
      [&] { return Call("return document.documentElement.getAttribute('data-zelvik-journey');") == "5"; }, 30000))
      << "the journey was not fetched from the service";

  // Two runs of the route (slow, fast), start, end and the event: five shapes; the legend's four bands.
  EXPECT_EQ(Call("return document.querySelectorAll('path.leaflet-interactive').length;"), "5");
  EXPECT_EQ(Call("return Array.from(document.querySelectorAll('path.leaflet-interactive'))"
                 ".slice(0, 2).map(p => p.getAttribute('stroke')).join(' ');"),
            "#4fc3f7 #ef5350");
  EXPECT_EQ(Call("return document.querySelectorAll('.zelvik-legend i').length;"), "4");
  EXPECT_EQ(Call("return document.querySelector('#zelvik-timeline .zelvik-cursor').style.left;"), "75px");

  // A click on the event's mark; a press and release on the timeline at a quarter
  // of its width; a drag let go at three quarters.
  Call("const marks = document.querySelectorAll('path.leaflet-interactive');"
       "marks[marks.length - 1].dispatchEvent(new MouseEvent('click', {bubbles: true, clientX: 1, clientY: 1}));"
       "return 1;");
  Call("const t = document.getElementById('zelvik-timeline'), r = t.getBoundingClientRect();"
       "const at = (type, f) => t.dispatchEvent(new MouseEvent(type, {bubbles: true, button: 0,"
       "  clientX: r.left + r.width * f, clientY: r.top + 40}));"
       "at('mousedown', 0.25); at('mouseup', 0.25);"
       "at('mousedown', 0.1); at('mousemove', 0.5); at('mouseup', 0.75);"
       "return 1;");
  ASSERT_TRUE(loopback::RunUntil([&] { return posted_.size() >= 3; }, 30000));
  EXPECT_EQ(posted_, (std::vector<std::string>{R"({"journey":5,"moment":90})", R"({"journey":5,"moment":30})",
                                               R"({"journey":5,"moment":90})"}));
  EXPECT_EQ(messages_.str(), "");
}

}  // namespace
