#pragma once

#include <optional>
#include <string>

// The camera's card: its clip folders lie in DCIM at the card's root, and the
// camera's config.sys beside DCIM.

// The card a clip or folder lies on: the folder above the nearest DCIM folder at
// or above `path` (any letter case, as card readers show it), or `path` itself
// when it is a folder that holds DCIM. Nothing when the path is on no card.
// The path is made absolute first; nothing is created or changed.
std::optional<std::string> CardRootOf(const std::string& path);
