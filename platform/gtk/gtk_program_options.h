#pragma once

#include <string>

namespace platform::gtk {

// The options the program takes on its command line.
struct ProgramOptions {
  std::string offlineTileFile;  // --offline-tiles=FILE: an MBTiles file of map tiles
};

// Opens the display and takes GTK's options and the program's own out of
// argc/argv, leaving the program's name and its other arguments. Throws
// std::invalid_argument for an option it does not know or a missing value, and
// std::runtime_error when there is no display.
ProgramOptions InitGtkWithOptions(int& argc, char**& argv);

}  // namespace platform::gtk
