/*
 * Maps Left and Right to Up and Down and leaves other keys unchosen, then uses the shared list
 * navigation with a page of one item.
 */
#include "platform/drop_down_navigation.h"

#include "platform/list_navigation.h"

namespace platform {

std::optional<int> ItemForDropDownKey(Key key, int chosen, int count) {
  switch (key) {
    case Key::Left: key = Key::Up; break;
    case Key::Right: key = Key::Down; break;
    case Key::Up:
    case Key::Down:
    case Key::Home:
    case Key::End: break;
    default: return std::nullopt;
  }
  return RowForNavigationKey(key, chosen, count, 1);
}

}  // namespace platform
