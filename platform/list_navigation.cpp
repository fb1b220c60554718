/*
 * Maps a navigation key to the row it selects, treating any selection outside 0 to rowCount-1 as
 * none and clamping every move into the list.
 */
#include "platform/list_navigation.h"

#include <algorithm>

namespace platform {

std::optional<int> RowForNavigationKey(Key key, int selected, int rowCount, int pageRows) {
  if (rowCount <= 0) return std::nullopt;
  const int last = rowCount - 1;
  // A page of zero or fewer rows still counts as one row, so PageUp and PageDown always move.
  const int page = std::max(pageRows, 1);
  const bool none = selected < 0 || selected > last;
  int row = 0;
  switch (key) {
    case Key::Up: row = none ? 0 : selected - 1; break;
    case Key::Down: row = none ? 0 : selected + 1; break;
    case Key::PageUp: row = none ? 0 : selected - page; break;
    case Key::PageDown: row = none ? 0 : selected + page; break;
    case Key::Home: row = 0; break;
    case Key::End: row = last; break;
    default: return std::nullopt;
  }
  // Moves past either end stop on it. For example, selected 2, page 10 and 5 rows give PageUp row
  // -8, which is clamped to 0.
  return std::clamp(row, 0, last);
}

}  // namespace platform
