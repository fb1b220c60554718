/*
 * Initialises GTK from the command line together with the program's own --offline-tiles option,
 * returns that option's value, and turns GTK's failures into exceptions.
 */
#include "platform/gtk/gtk_program_options.h"

#include <gtk/gtk.h>

#include <stdexcept>

namespace platform::gtk {

ProgramOptions InitGtkWithOptions(int& argc, char**& argv) {
  gchar* offlineTiles = nullptr;
  GOptionEntry entries[] = {
      {"offline-tiles", 0, 0, G_OPTION_ARG_FILENAME, &offlineTiles,
       "Map tiles for use without internet (an MBTiles file)", "FILE"},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr},
  };
  GError* error = nullptr;
  gboolean opened = gtk_init_with_args(&argc, &argv, "[FOLDER|CLIP]", entries, nullptr, &error);
  ProgramOptions options;
  // GLib allocates the filename, so it is copied and freed before any throw and never leaks.
  if (offlineTiles != nullptr) options.offlineTileFile = offlineTiles;
  g_free(offlineTiles);
  if (error != nullptr) {
    std::string message = error->message;
    g_error_free(error);
    throw std::invalid_argument(message);
  }
  if (!opened) throw std::runtime_error("cannot open the display (is DISPLAY set?)");
  return options;
}

}  // namespace platform::gtk
