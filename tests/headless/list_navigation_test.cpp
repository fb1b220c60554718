#include "platform/list_navigation.h"

#include <gtest/gtest.h>

namespace {

using platform::Key;
using platform::RowForNavigationKey;

TEST(ListNavigation, KeysMoveTheSelectionWithinTheRows) {
  struct Case {
    Key key;
    int selected;
    int rows;
    std::optional<int> expected;
  } cases[] = {
      {Key::Down, 3, 10, 4},      {Key::Up, 3, 10, 2},        {Key::Down, 9, 10, 9},     {Key::Up, 0, 10, 0},
      {Key::PageDown, 3, 10, 7},  {Key::PageDown, 8, 10, 9},  {Key::PageUp, 5, 10, 1},   {Key::PageUp, 2, 10, 0},
      {Key::Home, 6, 10, 0},      {Key::End, 2, 10, 9},
      // Nothing selected: End goes to the last row, every other key to the first.
      {Key::Down, -1, 10, 0},     {Key::Up, -1, 10, 0},       {Key::PageDown, -1, 10, 0}, {Key::End, -1, 10, 9},
      // Not navigation keys, and an empty list.
      {Key::Left, 3, 10, std::nullopt}, {Key::Enter, 3, 10, std::nullopt}, {Key::Down, -1, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowForNavigationKey(c.key, c.selected, c.rows, 4), c.expected)
        << static_cast<int>(c.key) << " from " << c.selected;
  }
  // A view too small for a whole row still pages by one.
  EXPECT_EQ(RowForNavigationKey(Key::PageDown, 3, 10, 0), 4);
}

}  // namespace
