#pragma once

namespace platform {

// The player's program name ("zelvik-player") and its version ("2.0.0"), as
// the build sets them.
const char* ProgramName();
const char* ProgramVersion();

}  // namespace platform
