#pragma once

#include <string>

#include "device/device_config.h"

namespace card {

// The demo camera's settings: every field away from the default writer's, the
// viewer password off (the player starts without a prompt).
DeviceConfig DemoConfig();

// Writes the demo settings to `path` unless a file is there already (the
// player's own or a user's). Gives the empty string on success.
std::string WriteDemoConfig(const std::string& path);

}  // namespace card
