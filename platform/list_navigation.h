#pragma once

#include <optional>

#include "platform/messages.h"

namespace platform {

// The row a navigation key selects in a list of `rowCount` rows, `pageRows` of
// which fit in its view: Up and Down move one row, PageUp and PageDown a page,
// Home and End go to the first and the last row, never past either end. With
// no row selected, End goes to the last row and the others to the first. None
// for any other key, and in an empty list.
std::optional<int> RowForNavigationKey(Key key, int selected, int rowCount, int pageRows);

}  // namespace platform
