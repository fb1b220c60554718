// Window pixels shared with the X server: what the program writes in place is
// what the server copies to a window and what Cairo paints from the pixmap,
// each time, with nothing told in between.

#include "platform/gtk/shared_pixmap.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "tests/gtk/real_display.h"

namespace {

using platform::Rect;
using platform::gtk::SharedPixmap;

constexpr platform::Size kSize{40, 30};
constexpr platform::Point kWindowAt{60, 50};

void FillQuadrants(SharedPixmap& pixmap, std::uint32_t salt) {
  for (int y = 0; y < kSize.height; ++y) {
    for (int x = 0; x < kSize.width; ++x) {
      const std::uint32_t quadrant = (x < 20 ? 0u : 1u) + (y < 15 ? 0u : 2u);
      pixmap.Pixels()[y * kSize.width + x] = (0x00102030u * (quadrant + 1)) ^ salt;
    }
  }
}

GdkWindow* ShowPlainWindow() {
  GdkWindowAttr attributes{};
  attributes.window_type = GDK_WINDOW_TOPLEVEL;
  attributes.wclass = GDK_INPUT_OUTPUT;
  attributes.x = kWindowAt.x;
  attributes.y = kWindowAt.y;
  attributes.width = kSize.width;
  attributes.height = kSize.height;
  attributes.override_redirect = TRUE;  // exactly where it is put, with or without a window manager
  GdkWindow* window = gdk_window_new(nullptr, &attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_NOREDIR);
  gdk_window_show(window);
  real_display::Pump();
  return window;
}

TEST(SharedPixmapTest, PixelsWrittenInPlaceAreWhatTheServerCopiesAndCairoPaintsEachTime) {
  gtk_init(nullptr, nullptr);
  std::unique_ptr<SharedPixmap> pixmap = SharedPixmap::Make(gdk_display_get_default(), kSize);
  ASSERT_NE(pixmap, nullptr) << "Xvfb shares pixmaps";
  GdkWindow* window = ShowPlainWindow();
  ASSERT_TRUE(pixmap->Fits(window));

  for (std::uint32_t salt : {0x000000u, 0x00FFFFFFu}) {
    FillQuadrants(*pixmap, salt);
    // The right half of the pixmap to the left half of the window, then the left half beside it.
    pixmap->CopyTo(window, {20, 0, 20, 30}, {0, 0});
    pixmap->CopyTo(window, {0, 0, 20, 30}, {20, 0});
    XSync(real_display::XDisplay(), False);
    platform::Bitmap screen = real_display::ReadScreen({kWindowAt.x, kWindowAt.y, kSize.width, kSize.height});
    for (platform::Point at : {platform::Point{0, 0}, {19, 29}, {20, 0}, {39, 29}, {5, 20}, {30, 3}}) {
      const int fromX = at.x < 20 ? at.x + 20 : at.x - 20;
      EXPECT_EQ(screen.Pixel(at.x, at.y), pixmap->Pixels()[at.y * kSize.width + fromX] & 0x00FFFFFFu)
          << "salt " << salt << " at " << at.x << "," << at.y;
    }

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize.width, kSize.height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_surface(cr, pixmap->Surface(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    const auto* painted = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image));
    const int stride = cairo_image_surface_get_stride(image) / 4;
    for (platform::Point at : {platform::Point{0, 0}, {39, 29}, {25, 10}}) {
      EXPECT_EQ(painted[at.y * stride + at.x] & 0x00FFFFFFu, pixmap->Pixels()[at.y * kSize.width + at.x])
          << "salt " << salt << " at " << at.x << "," << at.y;
    }
    cairo_surface_destroy(image);
  }
  gdk_window_destroy(window);
}

TEST(SharedPixmapTest, NoDisplayOrNoPixelsGivesNone) {
  gtk_init(nullptr, nullptr);
  EXPECT_EQ(SharedPixmap::Make(nullptr, kSize), nullptr);
  EXPECT_EQ(SharedPixmap::Make(gdk_display_get_default(), {0, 10}), nullptr);
}

}  // namespace
