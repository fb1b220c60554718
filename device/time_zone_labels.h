#pragma once

#include <array>
#include <string_view>

// The camera's time zones in the order of their index, the number config.sys
// stores. "GMT  0:00" has two spaces.
inline constexpr std::array<std::string_view, 33> TimeZoneLabels = {
    "GMT -12:00", "GMT -11:00", "GMT -10:00", "GMT -9:00",  "GMT -8:00",  "GMT -7:00",  "GMT -6:00",
    "GMT -5:00",  "GMT -4:30",  "GMT -4:00",  "GMT -3:30",  "GMT -3:00",  "GMT -2:00",  "GMT -1:00",
    "GMT  0:00",  "GMT +1:00",  "GMT +2:00",  "GMT +3:00",  "GMT +3:30",  "GMT +4:00",  "GMT +4:30",
    "GMT +5:00",  "GMT +5:30",  "GMT +5:45",  "GMT +6:00",  "GMT +6:30",  "GMT +7:00",  "GMT +8:00",
    "GMT +9:00",  "GMT +9:30",  "GMT +10:00", "GMT +11:00", "GMT +12:00",
};
