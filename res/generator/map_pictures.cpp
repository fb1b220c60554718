// The map view without a map: a dim street map behind a notice of why (no GPS
// position; no network and no offline tiles; no map module), for the main
// window's map area (356 x 363) and the map window (640 x 480).
#include <cmath>
#include <cstdint>

#include "res/generator/artwork.h"
#include "res/generator/catalogue.h"
#include "res/generator/palette.h"

namespace art {
namespace {

// The colours of the map drawn under every notice; NoticePicture also passes kGround to Opaque.
constexpr Rgb kGround = Hex(0x0A1017);
constexpr Rgb kBlock = Hex(0x0E1620);
constexpr Rgb kStreet = Hex(0x1C2A38);
constexpr Rgb kWater = Hex(0x0B2230);

// A fixed sequence of numbers in [0, 1), the same on every run.
class Sequence {
 public:
  // Advances the 64-bit state by a multiply and an add that wrap modulo 2^64, then keeps its top
  // 53 bits, which divided by 2^53 give a value in [0, 1).
  double Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53);
  }

 private:
  // Each Sequence starts from the same state, so every Streets call draws the same map for a box
  // of the same size.
  std::uint64_t state_ = 0x5A454C56ull;
};

void Streets(cairo_t* cr, Box b) {
  FillBox(cr, b, kGround);
  // Each call makes a fresh Sequence, so the embedded and the detached pictures take the same
  // numbers, laid over different sizes.
  Sequence random;
  // Blocks between streets that run on an irregular grid, a few of them main roads.
  double x = b.x + 6;
  // Columns are 26 to 56 units wide and are split into rows 22 to 48 high. Every block is inset 4
  // on each side, which leaves 8-unit streets between blocks. The last column and row start inside
  // the box and may run past it.
  while (x < b.Right()) {
    double y = b.y + 4;
    const double w = 26 + random.Next() * 30;
    while (y < b.Bottom()) {
      const double h = 22 + random.Next() * 26;
      FillRounded(cr, {x + 4, y + 4, w - 8, h - 8}, 2, kBlock);
      y += h;
    }
    x += w;
  }
  // The clip keeps the avenues and the river inside the box; cairo_restore drops it again.
  cairo_save(cr);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_clip(cr);
  // All five lines join one path and are stroked once, at width 3.
  for (int i = 0; i < 5; ++i) {  // avenues across the grid
    const double y0 = b.y + random.Next() * b.h, y1 = b.y + random.Next() * b.h;
    cairo_move_to(cr, b.x, y0);
    cairo_line_to(cr, b.Right(), y1);
  }
  SetColour(cr, kStreet);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // A river.
  cairo_move_to(cr, b.x, b.y + b.h * 0.78);
  cairo_curve_to(cr, b.x + b.w * 0.3, b.y + b.h * 0.62, b.x + b.w * 0.6, b.y + b.h * 0.98, b.Right(), b.y + b.h * 0.8);
  SetColour(cr, kWater);
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A map pin with a stroke through it.
void NoPin(cairo_t* cr, double cx, double cy, double size) {
  const double r = size * 0.32;
  // Starts a new sub-path so that the arc is not joined to the current point by a line.
  cairo_new_sub_path(cr);
  // With y pointing down, the arc from 0.8π to 2.2π runs over the top of the pin's head and leaves
  // a gap below it, which the line to the tip at cy + 0.45 * size closes.
  cairo_arc(cr, cx, cy - size * 0.18, r, M_PI * 0.8, M_PI * 2.2);
  cairo_line_to(cr, cx, cy + size * 0.45);
  cairo_close_path(cr);
  GlowPath(cr, colour::kAccent, 6, 1.0);
  SetColour(cr, colour::kAccent);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy - size * 0.18, r * 0.38, 0, 2 * M_PI);
  SetColour(cr, colour::kAccent);
  cairo_fill(cr);
  // The slash runs from lower left to upper right across the pin.
  cairo_move_to(cr, cx - size * 0.42, cy + size * 0.38);
  cairo_line_to(cr, cx + size * 0.42, cy - size * 0.5);
  SetColour(cr, Hex(0xFF5A3C));
  cairo_set_line_width(cr, 2.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// Declared ahead so that NoticePicture can call it.
void PaintNotice(cairo_t* cr, Box b, const char* title, const char* detail);

Image NoticePicture(int width, int height, const char* title, const char* detail) {
  Canvas canvas(width, height);
  PaintNotice(canvas.cr(), {0, 0, static_cast<double>(width), static_cast<double>(height)}, title, detail);
  return canvas.Opaque(kGround);
}

void PaintNotice(cairo_t* cr, Box b, const char* title, const char* detail) {
  Streets(cr, b);
  // Darken the map towards the edges, so the notice stands out.
  cairo_pattern_t* shade = cairo_pattern_create_radial(b.CentreX(), b.CentreY(), 10, b.CentreX(), b.CentreY(),
                                                       std::max(b.w, b.h) * 0.75);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.1);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.6);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);

  // The notice grows by 1.3 only where the box is more than 1.2 times the main window's map area
  // both ways: 640 x 480 gives min(1.80, 1.32) = 1.32, so 1.3, while 356 x 363 gives 1.0.
  const double scale = std::min(b.w / 356, b.h / 363) > 1.2 ? 1.3 : 1.0;
  // Rounded to whole pixels: at 1.3 in a 640 x 480 box the notice is 312 x 161, placed at (164,
  // 159).
  const Box notice{std::round(b.CentreX() - 120 * scale), std::round(b.CentreY() - 62 * scale), std::round(240 * scale),
                   std::round(124 * scale)};
  // A shadow 2 units lower, painted first so that the panel covers all of it except its bottom
  // edge.
  FillRounded(cr, notice.Moved(0, 2), 10, colour::kEdgeDark, 0.7);
  FillRounded(cr, notice, 10, Hex(0x0B1118), 0.92);
  Outline(cr, notice, 10, colour::kAccentDim, 0.9);
  NoPin(cr, notice.CentreX(), notice.y + 34 * scale, 36 * scale);
  TextStyle heading;
  heading.px = 17 * scale;
  heading.colour = colour::kText;
  heading.spacing = 1;
  Text(cr, title, heading, notice.CentreX(), notice.y + 86 * scale, Align::kCentre);
  TextStyle line;
  line.px = 11 * scale;
  line.bold = false;
  line.colour = colour::kLabel;
  Text(cr, detail, line, notice.CentreX(), notice.y + 106 * scale, Align::kCentre);
}

constexpr const char* kNoPositionTitle = "NO GPS SIGNAL";
constexpr const char* kNoPositionDetail = "No position";

}  // namespace

// Paints the no-position notice into any box, with the same text as pictures 314 and 316.
void PaintNoPosition(cairo_t* cr, Box b) { PaintNotice(cr, b, kNoPositionTitle, kNoPositionDetail); }

void AddMapPictures(Catalogue& out) {
  struct Notice {
    int embedded, detached;
    const char* title;
    const char* detail;
  };
  // Each notice gives two pictures: one for the main window's map area and one for the map window.
  for (const Notice& n : {Notice{314, 316, kNoPositionTitle, kNoPositionDetail},
                          Notice{320, 321, "MAP OFFLINE", "Needs a network or offline tiles"},
                          Notice{322, 323, "MAP NOT INSTALLED", "The map module is missing"}}) {
    out.Add(n.embedded, NoticePicture(356, 363, n.title, n.detail));
    out.Add(n.detached, NoticePicture(640, 480, n.title, n.detail));
  }
}

}  // namespace art
