#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Window;

// Lets the user pick a folder, starting at `startFolder`. Empty when cancelled.
std::optional<std::string> ChooseFolder(Window* owner, const std::string& title, const std::string& startFolder);

struct FileFilter {
  std::string name;     // "AVI Files(*.avi)"
  std::string pattern;  // "*.avi"; matched without regard to case
};

// Lets the user pick one existing file. Empty when cancelled.
std::optional<std::string> ChooseFileToOpen(Window* owner, const std::vector<FileFilter>& filters);

// Lets the user name a file to write: a new name or an existing file, which is
// chosen without a question about replacing it. No name or extension is
// proposed. Empty when cancelled.
std::optional<std::string> ChooseFileToSave(Window* owner, const std::vector<FileFilter>& filters);

}  // namespace platform
