// What the desktop shows of a top-level window besides its surface: its title and
// icon, the owner it stays above and the application id it carries; and the
// program's own path.

#include <filesystem>

#include "platform/system_info.h"
#include "tests/gtk/desktop_fixture.h"
#include "tests/gtk/real_display.h"
#include "tests/support/recording_window.h"

// Xlib's macros (None, Bool) after the test library's headers, which use the names.
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace {

using platform::Rgb;

class TopLevelWindowTest : public DesktopTest {};

TEST_F(TopLevelWindowTest, TakesItsTitleAndIconAndStaysAboveItsOwner) {
  RecordingWindow owner("owner"), owned("owned");
  ASSERT_TRUE(owner.CreateTopLevel(nullptr, {100, 100, 120, 80}, true));
  ASSERT_TRUE(owned.CreateTopLevel(&owner, {120, 120, 60, 40}, true));
  owner.SetTitle("ZelvikPlayer");
  platform::Bitmap icon(16, 8, Rgb(10, 20, 30));
  icon.SetPixel(3, 2, Rgb(250, 128, 1));
  owner.SetIcon(icon);

  GtkWindow* window = platform::gtk::GtkWindowOf(owner);
  EXPECT_STREQ(gtk_window_get_title(window), "ZelvikPlayer");
  EXPECT_EQ(gtk_window_get_transient_for(platform::gtk::GtkWindowOf(owned)), window);
  GdkPixbuf* shown = gtk_window_get_icon(window);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(gdk_pixbuf_get_width(shown), 16);
  ASSERT_EQ(gdk_pixbuf_get_height(shown), 8);
  auto pixel = [&](int x, int y) {
    const guchar* p = gdk_pixbuf_get_pixels(shown) + y * gdk_pixbuf_get_rowstride(shown) + x * gdk_pixbuf_get_n_channels(shown);
    return Rgb(p[0], p[1], p[2]);
  };
  EXPECT_EQ(pixel(3, 2), Rgb(250, 128, 1));
  EXPECT_EQ(pixel(0, 0), Rgb(10, 20, 30));
  EXPECT_EQ(pixel(15, 7), Rgb(10, 20, 30));
}

// The desktop finds a window's desktop entry and icon by its class (X) or app
// id (Wayland, from the program's name): both are the application id, while
// the name people read stays the one given.
TEST_F(TopLevelWindowTest, WindowsCarryTheApplicationId) {
  platform::SetApplicationName("ZelvikPlayer");
  EXPECT_STREQ(g_get_prgname(), "org.zelvik.Player");
  EXPECT_STREQ(g_get_application_name(), "ZelvikPlayer");
  RecordingWindow window("window");
  ASSERT_TRUE(window.CreateTopLevel(nullptr, {100, 100, 120, 80}, true));
  GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(platform::gtk::GtkWindowOf(window)));
  ASSERT_NE(shown, nullptr);
  XClassHint hint{};
  ASSERT_NE(XGetClassHint(GDK_WINDOW_XDISPLAY(shown), GDK_WINDOW_XID(shown), &hint), 0);
  EXPECT_STREQ(hint.res_name, "org.zelvik.Player");
  EXPECT_STREQ(hint.res_class, "org.zelvik.Player");
  XFree(hint.res_name);
  XFree(hint.res_class);
}

// A window the program puts above the screen's top, beside an owner at the
// screen's corner, shows inside the work area beside its owner, not over the
// owner's buttons; one that fits shows where the program put it.
TEST_F(TopLevelWindowTest, AWindowOffTheWorkAreaShowsInsideItClearOfItsOwnersControls) {
  GdkRectangle area{};
  gdk_monitor_get_workarea(gdk_display_get_primary_monitor(gdk_display_get_default()), &area);
  ASSERT_GE(area.width, 1700);
  ASSERT_GE(area.height, 800);
  RecordingWindow owner("owner"), button("button"), owned("owned");
  ASSERT_TRUE(owner.CreateTopLevel(nullptr, {area.x, area.y, 999, 780}, true));
  ASSERT_TRUE(button.CreateChild(owner, {509, 429, 58, 40}, 1, true));
  ASSERT_TRUE(owned.CreateTopLevel(&owner, {area.x + 510, area.y - 141, 660, 560}, true));
  auto shownAt = [&](platform::Point at) {
    return real_display::RunUntil(
        [&] {
          GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(platform::gtk::GtkWindowOf(owned)));
          platform::Point origin{-1, -1};
          if (window != nullptr && gdk_window_is_visible(window)) gdk_window_get_origin(window, &origin.x, &origin.y);
          return origin == at;
        },
        3000);
  };
  EXPECT_EQ(owned.Bounds(), (platform::Rect{area.x + 999, area.y, 660, 560}));
  EXPECT_TRUE(shownAt({area.x + 999, area.y}));
  owned.Move({area.x + 300, area.y + 40, 660, 560});
  EXPECT_EQ(owned.Bounds(), (platform::Rect{area.x + 300, area.y + 40, 660, 560}));
  EXPECT_TRUE(shownAt({area.x + 300, area.y + 40}));
}

TEST_F(TopLevelWindowTest, TheProgramPathIsTheRunningProgramsFullPath) {
  std::string path = platform::ProgramPath();
  EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
  EXPECT_EQ(std::filesystem::path(path).filename(), "gtk_tests");
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  if (const char* build = std::getenv("ZELVIK_BUILD_DIR")) {
    EXPECT_TRUE(std::filesystem::equivalent(path, std::filesystem::path(build) / "tests" / "gtk_tests")) << path;
  }
}

}  // namespace
