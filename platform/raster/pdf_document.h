#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster/bitmap.h"

namespace platform::raster {

// One page of a PDF document, drawn in points (1/72 inch) from its top-left corner.
class DocumentPage {
 public:
  struct TextStyle {
    std::string family = "Liberation Sans";
    double points = 10;
    Colour colour = 0;
    bool bold = false;
  };
  struct Point {
    double x = 0;
    double y = 0;
  };

  virtual ~DocumentPage() = default;
  // One line of text (UTF-8; bytes that are not UTF-8 show as U+FFFD) whose box
  // has its top-left corner at (x, y).
  virtual void Text(double x, double y, std::string_view text, const TextStyle& style) = 0;
  virtual double TextWidth(std::string_view text, const TextStyle& style) = 0;
  virtual void FillRect(double x, double y, double width, double height, Colour colour) = 0;
  virtual void StrokeRect(double x, double y, double width, double height, Colour colour, double lineWidth) = 0;
  virtual void Polyline(const std::vector<Point>& points, Colour colour, double lineWidth) = 0;
  // The whole picture scaled into the rectangle, its pixels kept as they are.
  virtual void Picture(double x, double y, double width, double height, const Bitmap& picture) = 0;
};

struct DocumentInfo {
  std::string title;
  std::string creator;
};

// A PDF file's bytes of `pages` pages of `width` x `height` points, page n
// (from 0) drawn by `draw(page, n)`; empty, with the reason in `error`, when
// Cairo cannot make it.
std::string PagesPdf(double width, double height, int pages, const DocumentInfo& info,
                     const std::function<void(DocumentPage&, int)>& draw, std::string& error);

// A PDF file's bytes of one page of `width` x `height` points, drawn by `draw`;
// empty, with the reason in `error`, when Cairo cannot make it.
std::string OnePagePdf(double width, double height, const DocumentInfo& info,
                       const std::function<void(DocumentPage&)>& draw, std::string& error);

}  // namespace platform::raster
