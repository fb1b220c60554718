#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/printing.h"

// Printing on the GTK desktop: GtkPrintOperation's print dialog, transient for
// `parent`, and the page drawn with Cairo on the print context, whose width and
// height are the printable area in device pixels.
//
// For runs without a user (tests and scripts under Xvfb), the environment
// answers the dialog: ZELVIK_ANSWER_PRINT holds "cancel" or the path of a PDF
// file that does not exist yet, printed with GTK's Print to File printer (72
// device pixels an inch); ZELVIK_ANSWER_PRINT_PAGE may give the printable area
// as "<width>x<height>" device pixels, with no margins. The dialog is shown and
// answered through its own controls, and the answer is written to standard
// error as "print dialog: <answer>".
namespace platform::gtk {

PrintResult RunPrintOperation(GtkWindow* parent, const std::string& jobName, const DrawPrintPage& drawPage);

}  // namespace platform::gtk
