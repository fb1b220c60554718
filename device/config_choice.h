#pragma once

#include <functional>
#include <string>
#include <vector>

// Where the camera's settings are, and whether a config.sys may be made there
// when there is none.
struct ConfigLocation {
  std::string path;
  bool mayBeMade = true;
};

// Where the player keeps the camera's settings. Beside the program whenever a
// config.sys is there, or the program lies on a card it may write (DCIM beside
// it), as the player shipped on the card has it. Any other player (an installed
// one, or a copy in a folder of the user's) takes the config.sys at the root of
// the card it was given, the folder above DCIM of `startArgument`; started
// without one, the card in a reader (the first of `removableDrives` with DCIM at
// its root, asked only then). Without any card it stays beside the program but
// never makes a file there: the load then fails.
ConfigLocation ChooseConfigPath(const std::string& programPath, const std::string& startArgument,
                                const std::function<bool(const std::string&)>& mayWriteFolder,
                                const std::function<std::vector<std::string>()>& removableDrives);
// The same, asking the system whether a folder may be written and which
// removable drives are mounted.
ConfigLocation ChooseConfigPath(const std::string& programPath, const std::string& startArgument);
