#include "device/config_choice.h"

#include <filesystem>
#include <optional>

#include "device/config_path.h"
#include "platform/drives.h"
#include "platform/folder_access.h"
#include "recordings/card_layout.h"

namespace {

namespace fs = std::filesystem;

bool MayExist(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  return ec ? ec != std::errc::no_such_file_or_directory : fs::exists(status);
}

// Whether `folder` is a card's root: DCIM lies in it.
bool IsCardRoot(const std::string& folder) {
  std::error_code ignored;
  const std::optional<std::string> card = CardRootOf(folder);
  return card && fs::equivalent(*card, folder, ignored);
}

}  // namespace

ConfigLocation ChooseConfigPath(const std::string& programPath, const std::string& startArgument,
                                const std::function<bool(const std::string&)>& mayWriteFolder,
                                const std::function<std::vector<std::string>()>& removableDrives) {
  const std::string beside = DeriveConfigPath(programPath);
  if (MayExist(beside)) return {beside};
  // A file made beside any other program would rule every card of every user
  // from then on: only the player shipped on a card makes one beside itself.
  const std::string folder = fs::path(beside).parent_path().string();
  const bool onCard = IsCardRoot(folder.empty() ? "/" : folder);
  if (onCard && mayWriteFolder(folder)) return {beside};
  if (const std::optional<std::string> card = CardRootOf(startArgument)) return {(fs::path(*card) / "config.sys").string()};
  // Started without a card (from the desktop's menu): the camera's card in a reader.
  for (const std::string& drive : removableDrives()) {
    if (IsCardRoot(drive)) return {(fs::path(drive) / "config.sys").string()};
  }
  return {beside, onCard};
}

ConfigLocation ChooseConfigPath(const std::string& programPath, const std::string& startArgument) {
  return ChooseConfigPath(programPath, startArgument, platform::MayWriteFolder, platform::RemovableDriveRoots);
}
