#pragma once

#include <filesystem>
#include <string>

namespace art {

// Writes the program's icon for the desktop as a hicolor icon theme tree under
// `folder`: SIZExSIZE/apps/<name>.png at the sizes desktops look for, and
// scalable/apps/<name>.svg. Empty on success, otherwise what failed.
std::string WriteDesktopIcons(const std::filesystem::path& folder, const std::string& name);

}  // namespace art
