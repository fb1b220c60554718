#pragma once

#include <stdexcept>
#include <string>

class MapPosition;

// The two page files of the map view, one per browser.
enum MapPageVariant {
  EmbeddedMapPage,  // mymap.html: the main window's map, a 355 x 357 canvas
  DetachedMapPage,  // mymap2.html: the detached map window's, 618 x 466
  JourneyTimelinePage,  // journey.html: the journey's timeline below the detached map
};

// A page file that could not be made or written.
class PageFileError : public std::runtime_error {
 public:
  PageFileError(std::string path, int error);
  const std::string& Path() const { return path_; }
  int Error() const { return error_; }
  // What the user is told, naming the file.
  std::string UserMessage() const;

 private:
  std::string path_;
  int error_;
};

// The variant's page file in the program's runtime folder.
std::string MapPageFile(MapPageVariant variant);

// Write the variant's page file anew: the map centred on the position with a
// marker there and the page's moveMap function, or a black page without script.
// The text is UTF-16 little-endian without byte order mark, lines end in a
// line feed alone. Throw PageFileError when the file cannot be made or written.
void WritePositionPage(MapPageVariant variant, const MapPosition& position);
void WriteBlankPage(MapPageVariant variant);
// The timeline's page: the map script and an element #zelvik-timeline of
// `width` x `height` that the script draws a journey's timeline into.
void WriteJourneyTimelinePage(int width, int height);
