// PDF pages through Cairo, text through Pango: vectors and text stay vectors.

#include "platform/raster/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <memory>

namespace platform::raster {

namespace {

void SetColour(cairo_t* cr, Colour colour) {
  cairo_set_source_rgb(cr, RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0);
}

std::string ValidText(std::string_view text) {
  // g_utf8_make_valid returns a newly allocated copy with invalid sequences replaced, and it must
  // be freed with g_free. Because the std::string is built from a C string, the result ends at the
  // first NUL.
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

// The page draws on a cairo_t it borrows and never destroys. PagesPdf builds a new page object
// each time around the same context.
class CairoPage final : public DocumentPage {
 public:
  explicit CairoPage(cairo_t* cr) : cr_(cr) {}

  // A layout is built for each call and released once shown. Pango places the layout's top-left
  // corner at the current point.
  void Text(double x, double y, std::string_view text, const TextStyle& style) override {
    PangoLayout* layout = Layout(text, style);
    SetColour(cr_, style.colour);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
  }

  double TextWidth(std::string_view text, const TextStyle& style) override {
    PangoLayout* layout = Layout(text, style);
    int width = 0, height = 0;
    pango_layout_get_size(layout, &width, &height);
    g_object_unref(layout);
    // Pango sizes are in units of 1/PANGO_SCALE, and with the resolution fixed at 72 that unit is
    // a point.
    return static_cast<double>(width) / PANGO_SCALE;
  }

  void FillRect(double x, double y, double width, double height, Colour colour) override {
    SetColour(cr_, colour);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_fill(cr_);
  }

  void StrokeRect(double x, double y, double width, double height, Colour colour, double lineWidth) override {
    SetColour(cr_, colour);
    cairo_set_line_width(cr_, lineWidth);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_stroke(cr_);
  }

  void Polyline(const std::vector<Point>& points, Colour colour, double lineWidth) override {
    if (points.size() < 2) return;
    SetColour(cr_, colour);
    cairo_set_line_width(cr_, lineWidth);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    cairo_stroke(cr_);
  }

  void Picture(double x, double y, double width, double height, const Bitmap& picture) override {
    if (picture.Empty() || width <= 0 || height <= 0) return;
    // The rows are copied using the Bitmap's stride into Cairo's own stride, and the two strides
    // may differ. If the surface cannot be made, nothing is drawn, but it is still destroyed.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width(), picture.Height());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
      // The surface is flushed before its memory is written directly, and marked dirty afterwards
      // so Cairo picks up the new pixels.
      cairo_surface_flush(image);
      unsigned char* data = cairo_image_surface_get_data(image);
      const int stride = cairo_image_surface_get_stride(image);
      for (int row = 0; row < picture.Height(); ++row)
        std::memcpy(data + static_cast<std::ptrdiff_t>(row) * stride, picture.Row(row),
                    static_cast<std::size_t>(picture.Stride()));
      cairo_surface_mark_dirty(image);
      // Save and restore keep the clip, translation and scale from affecting later drawing on the
      // page.
      cairo_save(cr_);
      cairo_rectangle(cr_, x, y, width, height);
      cairo_clip(cr_);
      cairo_translate(cr_, x, y);
      // For example, a 100-pixel-wide picture fitted into 50 points is scaled by 0.5.
      cairo_scale(cr_, width / picture.Width(), height / picture.Height());
      cairo_set_source_surface(cr_, image, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
      cairo_paint(cr_);
      cairo_restore(cr_);
    }
    cairo_surface_destroy(image);
  }

 private:
  PangoLayout* Layout(std::string_view text, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    // Points are the page's own units.
    pango_cairo_context_set_resolution(pango_layout_get_context(layout), 72.0);
    // The layout must be told its context changed after the resolution is set, or it keeps stale
    // metrics.
    pango_layout_context_changed(layout);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.family.c_str());
    // The font size is given in Pango units, so 10 points becomes 10 * PANGO_SCALE.
    pango_font_description_set_size(font, static_cast<gint>(style.points * PANGO_SCALE));
    if (style.bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    const std::string valid = ValidText(text);
    pango_layout_set_text(layout, valid.c_str(), static_cast<int>(valid.size()));
    return layout;
  }

  cairo_t* cr_;
};

}  // namespace

std::string OnePagePdf(double width, double height, const DocumentInfo& info,
                       const std::function<void(DocumentPage&)>& draw, std::string& error) {
  // The one-page drawer is wrapped as a PagesPdf callback that ignores the page number.
  return PagesPdf(width, height, 1, info, [&](DocumentPage& page, int) { draw(page); }, error);
}

std::string PagesPdf(double width, double height, int pages, const DocumentInfo& info,
                     const std::function<void(DocumentPage&, int)>& draw, std::string& error) {
  std::string pdf;
  // This lambda captures nothing, so it converts to Cairo's plain write callback. It appends every
  // chunk to pdf and never reports a failure.
  auto write = [](void* closure, const unsigned char* bytes, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
    return CAIRO_STATUS_SUCCESS;
  };
  // If creation fails, Cairo returns an error surface rather than null. Calls made on it do
  // nothing, and the failure is picked up from the statuses at the end.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write, &pdf, width, height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, ValidText(info.title).c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, ValidText(info.creator).c_str());
  cairo_t* cr = cairo_create(surface);
  for (int n = 0; n < pages; ++n) {
    CairoPage page(cr);
    // Colour, line width and transforms set while drawing one page are undone before the next page
    // starts.
    cairo_save(cr);
    draw(page, n);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  // The context status is read before the context is destroyed. Finishing the surface pushes the
  // last bytes through write, so pdf is complete only after that. An error on the context takes
  // precedence over one on the surface.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    return {};
  }
  return pdf;
}

}  // namespace platform::raster
