#pragma once

#include <optional>

#include "platform/messages.h"

namespace platform {

// The item a key chooses in a closed drop-down list of `count` items: Up and
// Left the one before, Down and Right the one after (the first when none is
// chosen), Home and End the first and the last, never past either end. None
// for any other key, and in an empty list.
std::optional<int> ItemForDropDownKey(Key key, int chosen, int count);

}  // namespace platform
