#pragma once

namespace platform {

// The player's program name ("zelvik-player") and its version ("2.0.0"), as
// the build sets them.
const char* ProgramName();
const char* ProgramVersion();
// The name the desktop knows the player by ("org.zelvik.Player"): its desktop
// entry, icon and metainfo are named so, and its windows carry it.
const char* ApplicationId();

}  // namespace platform
