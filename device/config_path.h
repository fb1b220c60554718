#pragma once

#include <string>

// The full path of the camera's config.sys: beside the program, on the card.
extern std::string configPath;
// Whether a missing config.sys may be made at configPath: not beside a player
// that lies on no card (an installed one), where it would rule every card.
extern bool configMayBeMade;

// The program's folder (everything before the last '/'; empty when there is
// none, or when the only one is the first character) followed by "/config.sys".
std::string DeriveConfigPath(const std::string& programPath);
