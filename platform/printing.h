#pragma once

#include <functional>
#include <string>

#include "platform/geometry.h"
#include "platform/raster/bitmap.h"

namespace platform {

class Window;

// One page on its way to the printer. Its coordinates are the printer's device
// pixels, with the origin at the top-left corner of the printable area.
class PrintPage {
 public:
  virtual ~PrintPage() = default;
  // The printable width and height in device pixels.
  virtual Size PrintableSize() const = 0;
  // Draws the `from` part of `picture` scaled onto `to`.
  virtual void StretchPicture(Rect to, const Bitmap& picture, Rect from) = 0;
};

enum class PrintResult {
  Printed,
  Cancelled,  // the user closed the print dialog without printing
  NoPrinter,  // the dialog gave no printer to print on
  Failed,     // the job or its page could not be made; nothing was printed
};

using DrawPrintPage = std::function<void(PrintPage& page)>;

// Runs the print dialog over `owner` (all pages, no page range or selection,
// copies as the printer's settings say) and, when the user prints, prints a job
// named `jobName` of one page drawn by `drawPage`.
PrintResult PrintOnePage(Window* owner, const std::string& jobName, const DrawPrintPage& drawPage);

}  // namespace platform
