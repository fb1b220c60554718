#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The full path of the running program.
std::string ProgramPath();

// Whether the computer is connected to a network.
bool IsOnline();

class Window;
// From now on, `message` is posted to `window` whenever the computer's
// connection may have changed; the window asks IsOnline() for the new state.
void WatchNetwork(Window& window, std::uint32_t message);

// The name the desktop shows for the program to people; its windows carry the
// application id (platform/program_identity.h).
void SetApplicationName(const std::string& name);

}  // namespace platform
