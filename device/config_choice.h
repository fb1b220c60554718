#pragma once

#include <functional>
#include <string>
#include <vector>

// Where the player keeps the camera's settings. Beside the program, as the
// player shipped on the card has it, whenever a config.sys is there or may be
// made there. A player that cannot make one beside itself (an installed player:
// its folder is not the user's to write) takes the config.sys at the root of the
// card it was given, the folder above DCIM of `startArgument`; started without
// one, the card in a reader (the first of `removableDrives` with DCIM at its
// root, asked only then); without any card it stays beside the program, where
// the load then fails.
std::string ChooseConfigPath(const std::string& programPath, const std::string& startArgument,
                             const std::function<bool(const std::string&)>& mayWriteFolder,
                             const std::function<std::vector<std::string>()>& removableDrives);
// The same, asking the system whether a folder may be written and which
// removable drives are mounted.
std::string ChooseConfigPath(const std::string& programPath, const std::string& startArgument);
