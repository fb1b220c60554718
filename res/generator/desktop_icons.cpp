/*
 * Writes the program's icon as PNG files at fixed pixel sizes and as one SVG, each drawn by
 * PaintAppIcon scaled from its 48-unit square onto a fresh cairo surface. WriteDesktopIcons makes
 * each folder before writing into it. Every helper reports failure as a message rather than
 * throwing, with an empty string meaning success. The first failure stops the run, so files
 * already written stay on disk.
 */
#include "res/generator/desktop_icons.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <system_error>

#include "res/generator/app_icon.h"

namespace art {

namespace {

// The pixel sizes of the PNG copies, each written into its own SIZExSIZE/apps folder.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

std::string Problem(const std::filesystem::path& file, cairo_status_t status) {
  return "cannot write " + file.string() + ": " + cairo_status_to_string(status);
}

// Draws the icon scaled to fill `surface`, a square of `size` units.
cairo_status_t PaintOn(cairo_surface_t* surface, double size) {
  cairo_t* cr = cairo_create(surface);
  // Scales the 48-unit drawing to fill the surface: at size 16 each unit becomes 16/48, a third of
  // a pixel.
  cairo_scale(cr, size / kAppIconUnits, size / kAppIconUnits);
  PaintAppIcon(cr);
  // Errors on a cairo context are sticky, so one status read after all the drawing covers every
  // step.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  return status;
}

std::string WritePng(const std::filesystem::path& file, int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_status_t status = PaintOn(surface, size);
  // The PNG is only written if the drawing succeeded; a failed write's status becomes the message.
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? std::string() : Problem(file, status);
}

std::string WriteSvg(const std::filesystem::path& file) {
  cairo_surface_t* surface = cairo_svg_surface_create(file.c_str(), kAppIconUnits, kAppIconUnits);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_status_t status = PaintOn(surface, kAppIconUnits);
  // The SVG surface writes its file as it finishes, so its status is read only after
  // cairo_surface_finish.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? std::string() : Problem(file, status);
}

std::string MakeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The error_code overload of create_directories reports failure instead of throwing; a folder
  // that already exists is not an error.
  return error ? "cannot create " + folder.string() + ": " + error.message() : std::string();
}

}  // namespace

std::string WriteDesktopIcons(const std::filesystem::path& folder, const std::string& name) {
  for (int size : kSizes) {
    const auto apps = folder / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    if (std::string problem = MakeFolder(apps); !problem.empty()) return problem;
    if (std::string problem = WritePng(apps / (name + ".png"), size); !problem.empty()) return problem;
  }
  const auto scalable = folder / "scalable" / "apps";
  if (std::string problem = MakeFolder(scalable); !problem.empty()) return problem;
  return WriteSvg(scalable / (name + ".svg"));
}

}  // namespace art
