/*
 * Runs one page through GtkPrintOperation's print dialog and, when the environment asks for it,
 * answers that dialog by itself. RunPrintOperation builds a blocking operation whose begin-print
 * and draw-page signals reach the caller's drawing through a stack Operation, which also records
 * whether printing began. Draw-page wraps the print context in a CairoPage. AnswerFromEnvironment
 * may preset the Print to File printer, an output PDF and a page size, then adds a timeout source
 * that polls for the shown dialog and presses its buttons. That source must be removed after the
 * run if it is still pending.
 */
#include "platform/gtk/gtk_printing.h"

#include <gtk/gtkunixprint.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

namespace platform::gtk {

namespace {

// Poll period of the answering source; together with kAnswerTries it bounds how long a scripted
// answer waits before it gives up and cancels.
constexpr int kAnswerPollMs = 20;
constexpr int kAnswerTries = 250;  // five seconds for the dialog to show and find its printer

// The page as the print context gives it: Cairo in device pixels, from the
// printable area's top-left corner.
class CairoPage : public PrintPage {
 public:
  // Holds the context only, and every call reads the current size and Cairo context from it, so a
  // page is usable only inside the draw-page handler that made it.
  explicit CairoPage(GtkPrintContext* context) : context_(context) {}

  // Cairo gives doubles, which are rounded to the nearest pixel, so a width of 595.28 reports 595.
  Size PrintableSize() const override {
    return {static_cast<int>(std::lround(gtk_print_context_get_width(context_))),
            static_cast<int>(std::lround(gtk_print_context_get_height(context_)))};
  }

  void StretchPicture(Rect to, const Bitmap& picture, Rect from) override {
    // An empty target, source area or picture draws nothing, which also keeps the scale below from
    // dividing by a zero width or height.
    if (to.Empty() || from.Empty() || picture.Empty()) return;
    // The printer's surface may keep the image until the page is done: it gets a copy of its own.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width(), picture.Height());
    // A surface in an error state cannot take pixels, so the picture is dropped.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(image);
      return;
    }
    // Cairo needs a flush before its data is written directly and mark_dirty afterwards, so that
    // it does not use stale cached contents.
    cairo_surface_flush(image);
    unsigned char* pixels = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < picture.Height(); ++y)
      std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * stride, picture.Row(y), picture.Stride());
    cairo_surface_mark_dirty(image);

    cairo_t* cr = gtk_print_context_get_cairo_context(context_);
    cairo_save(cr);
    // The clip keeps the paint inside `to`; without it, cairo_paint would cover the whole scaled
    // picture and not just `from`.
    cairo_rectangle(cr, to.x, to.y, to.width, to.height);
    cairo_clip(cr);
    cairo_translate(cr, to.x, to.y);
    // Maps `from` onto `to`: a 100-pixel-wide `from` drawn into a 200-pixel-wide `to` gets a scale
    // of 2, and offsetting the source by -from.x puts the area's left edge at to.x.
    cairo_scale(cr, static_cast<double>(to.width) / from.width, static_cast<double>(to.height) / from.height);
    cairo_set_source_surface(cr, image, -from.x, -from.y);
    cairo_paint(cr);
    // Restoring drops the clip and the transform, so later drawing on the same context is
    // unaffected.
    cairo_restore(cr);
    cairo_surface_destroy(image);
  }

 private:
  GtkPrintContext* context_;
};

// Shared with both signal handlers through their user data; it lives on RunPrintOperation's stack,
// which lasts because the run is not asynchronous.
struct Operation {
  const DrawPrintPage* drawPage;
  bool began = false;
};

// Set when GTK starts the job, which tells a job that failed after starting apart from one that
// never found a printer.
void BeginPrint(GtkPrintOperation*, GtkPrintContext*, gpointer data) { static_cast<Operation*>(data)->began = true; }

void DrawPage(GtkPrintOperation*, GtkPrintContext* context, gint, gpointer data) {
  auto* operation = static_cast<Operation*>(data);
  CairoPage page(context);
  // An empty drawing callable leaves the page blank.
  if (*operation->drawPage) (*operation->drawPage)(page);
}

// ---- Answers from the environment ----

struct ScriptedAnswer {
  bool cancel = false;
  std::string pdf;
  // Counts down only on polls that end nothing; at zero the answer cancels.
  int triesLeft = kAnswerTries;
};

// GTK's Print to File printer, named in the toolkit's own language.
const char* FilePrinterName() { return g_dgettext("gtk30", "Print to File"); }

// Only a mapped dialog counts, so the answer waits until the dialog is on screen; only the list is
// freed, not the windows in it.
GtkWidget* ShownPrintDialog() {
  GtkWidget* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* it = toplevels; it != nullptr && found == nullptr; it = it->next)
    if (GTK_IS_PRINT_UNIX_DIALOG(it->data) && gtk_widget_get_mapped(GTK_WIDGET(it->data))) found = GTK_WIDGET(it->data);
  g_list_free(toplevels);
  return found;
}

void Press(GtkWidget* dialog, GtkResponseType response) {
  // Clicking the dialog's own button makes it respond as it would to a user; emitting the response
  // directly is the fallback when no button has that response.
  if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response)) {
    gtk_button_clicked(GTK_BUTTON(button));
  } else {
    gtk_dialog_response(GTK_DIALOG(dialog), response);
  }
}

// Prints with the Print to File printer once the dialog shows it selected, as a
// user would press Print; cancels when told to, or when that does not come.
gboolean AnswerWhenShown(gpointer data) {
  auto* answer = static_cast<ScriptedAnswer*>(data);
  GtkWidget* dialog = ShownPrintDialog();
  bool finished = false;
  // A cancel answer is given as soon as any dialog shows.
  if (dialog != nullptr && answer->cancel) {
    Press(dialog, GTK_RESPONSE_CANCEL);
    finished = true;
  } else if (dialog != nullptr) {
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog));
    // Until the dialog has selected the file printer (it may still be looking printers up), the
    // poll keeps waiting rather than printing elsewhere.
    if (printer != nullptr && std::strcmp(gtk_printer_get_name(printer), FilePrinterName()) == 0) {
      Press(dialog, GTK_RESPONSE_OK);
      finished = true;
    }
  }
  // Reached both when no dialog shows yet and when one shows another printer; the message goes to
  // standard error before a shown dialog is cancelled.
  if (!finished && --answer->triesLeft <= 0) {
    std::fprintf(stderr, "print dialog: could not print to %s; cancelled\n", answer->pdf.c_str());
    if (dialog != nullptr) Press(dialog, GTK_RESPONSE_CANCEL);
    finished = true;
  }
  // Removing the source runs its destroy notify, which deletes the ScriptedAnswer.
  return finished ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

std::optional<Size> PageFromEnvironment() {
  const char* value = std::getenv("ZELVIK_ANSWER_PRINT_PAGE");
  Size page;
  char end = 0;
  // The trailing %c is filled only when text follows the second number, so "600x800" gives 2 and
  // is taken, while "600x800pt" gives 3 and is refused.
  if (value == nullptr || std::sscanf(value, "%dx%d%c", &page.width, &page.height, &end) != 2) return std::nullopt;
  // Zero and negative sizes are refused as well.
  if (page.width <= 0 || page.height <= 0) return std::nullopt;
  return page;
}

// Sets the operation up to be answered from the environment, if it says so;
// gives the source that answers it, or 0.
guint AnswerFromEnvironment(GtkPrintOperation* operation) {
  const char* value = std::getenv("ZELVIK_ANSWER_PRINT");
  // Unset or empty means the dialog waits for a user, and no source is added.
  if (value == nullptr || *value == '\0') return 0;
  std::fprintf(stderr, "print dialog: %s\n", value);
  auto* answer = new ScriptedAnswer;
  // Only the exact text "cancel" cancels; anything else is read as the PDF's path.
  answer->cancel = std::strcmp(value, "cancel") == 0;
  std::error_code ec;
  // The error_code form keeps exists from throwing; on an error it returns false and the path is
  // treated as new.
  if (!answer->cancel && std::filesystem::exists(value, ec)) {
    // Never replace a file; the dialog would stop to ask.
    std::fprintf(stderr, "print dialog: %s exists; cancelled\n", value);
    answer->cancel = true;
  }
  if (!answer->cancel) {
    // A relative path is made absolute against the current folder, since the output is handed to
    // GTK as a file URI.
    gchar* path = g_canonicalize_filename(value, nullptr);
    answer->pdf = path;
    gchar* uri = g_filename_to_uri(path, nullptr, nullptr);
    g_free(path);
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, FilePrinterName());
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    g_free(uri);
    if (std::optional<Size> page = PageFromEnvironment()) {
      // The file printer has 72 device pixels an inch: a point each.
      GtkPaperSize* paper = gtk_paper_size_new_custom("zelvik-answer", "Answered page", page->width, page->height,
                                                      GTK_UNIT_POINTS);
      // A custom paper of the given size in points with all four margins zero makes the printable
      // area the whole page, so "600x800" gives a page of 600 by 800 device pixels.
      GtkPageSetup* setup = gtk_page_setup_new();
      gtk_page_setup_set_paper_size(setup, paper);
      gtk_page_setup_set_top_margin(setup, 0, GTK_UNIT_POINTS);
      gtk_page_setup_set_bottom_margin(setup, 0, GTK_UNIT_POINTS);
      gtk_page_setup_set_left_margin(setup, 0, GTK_UNIT_POINTS);
      gtk_page_setup_set_right_margin(setup, 0, GTK_UNIT_POINTS);
      gtk_print_operation_set_default_page_setup(operation, setup);
      g_object_unref(setup);
      gtk_paper_size_free(paper);
    }
  }
  // Added even for a cancel answer; the destroy notify frees the answer whether the source removes
  // itself or the caller removes it.
  return g_timeout_add_full(G_PRIORITY_DEFAULT, kAnswerPollMs, AnswerWhenShown, answer,
                            [](gpointer data) { delete static_cast<ScriptedAnswer*>(data); });
}

}  // namespace

PrintResult RunPrintOperation(GtkWindow* parent, const std::string& jobName, const DrawPrintPage& drawPage) {
  GtkPrintOperation* print = gtk_print_operation_new();
  // GTK takes UTF-8 text, so invalid bytes in the job name are replaced rather than passed on.
  gchar* name = g_utf8_make_valid(jobName.c_str(), static_cast<gssize>(jobName.size()));
  gtk_print_operation_set_job_name(print, name);
  g_free(name);
  gtk_print_operation_set_n_pages(print, 1);
  gtk_print_operation_set_unit(print, GTK_UNIT_NONE);  // device pixels
  // Without async the run returns only when the dialog and the job are finished, which is what
  // lets the handlers point at the stack Operation.
  gtk_print_operation_set_allow_async(print, FALSE);
  Operation operation{&drawPage};
  g_signal_connect(print, "begin-print", G_CALLBACK(BeginPrint), &operation);
  g_signal_connect(print, "draw-page", G_CALLBACK(DrawPage), &operation);
  // Set up before the run so that its poll is already pending while gtk_print_operation_run shows
  // the dialog.
  guint answer = AnswerFromEnvironment(print);

  GError* error = nullptr;
  GtkPrintOperationResult result =
      gtk_print_operation_run(print, GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG, parent, &error);
  // An answer still waiting for its dialog belongs to no other.
  if (answer != 0 && g_main_context_find_source_by_id(nullptr, answer) != nullptr) g_source_remove(answer);
  // The error is reported and freed; the result below still decides the outcome.
  if (error != nullptr) {
    std::fprintf(stderr, "print: %s\n", error->message);
    g_error_free(error);
  }
  g_object_unref(print);
  switch (result) {
    // Apply without begin-print ever firing counts as a failure, since nothing was drawn.
    case GTK_PRINT_OPERATION_RESULT_APPLY: return operation.began ? PrintResult::Printed : PrintResult::Failed;
    case GTK_PRINT_OPERATION_RESULT_CANCEL: return PrintResult::Cancelled;
    // For an error or any other result, a job that began and then stopped failed, and one that
    // never began had no printer to use.
    default: return operation.began ? PrintResult::Failed : PrintResult::NoPrinter;
  }
}

}  // namespace platform::gtk
