#pragma once

#include <optional>
#include <string>

// The time zone of the camera's clock, which stamps the clips' names in local
// time: the index config.sys keeps at offset 18, into the time-zone labels.

// The label's offset from UTC in minutes ("GMT +5:45" gives 345, "GMT -4:30"
// gives -270); nothing for an index outside the labels.
std::optional<int> TimeZoneOffsetMinutes(int index);

// The offset of the time zone in the config.sys at the root of the card
// `cardRoot`; nothing when the card has no config.sys that can be read this far,
// or its index names no time zone.
std::optional<int> CardUtcOffsetMinutes(const std::string& cardRoot);

// The same for the card a clip, data file or folder lies on (see CardRootOf);
// nothing for a path on no card.
std::optional<int> UtcOffsetOfCardHolding(const std::string& path);
