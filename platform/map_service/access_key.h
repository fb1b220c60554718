#pragma once

#include <string>
#include <string_view>

namespace map_service {

inline constexpr std::size_t kAccessKeyLength = 86;

// A fresh key of URL-safe characters (A-Z a-z 0-9 - _) from the system's secure
// random source: 6 random bits a character. Empty if the system has no such source.
std::string MakeAccessKey();

// Compares in a time that does not depend on where the texts first differ.
bool KeysMatch(std::string_view given, std::string_view expected);

}  // namespace map_service
