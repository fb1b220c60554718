#include "platform/gtk/removable_drives.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace platform::gtk {

namespace {

// A mount table field with its octal escapes (\040 for a space) undone.
std::string Unescape(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string::npos) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Whether the block device major:minor is removable: its disk says so, or it
// hangs off a USB bus, or it is an SD/MMC card.
bool RemovableDevice(const std::string& majorMinor, const fs::path& sysRoot) {
  std::error_code ec;
  fs::path device = fs::canonical(sysRoot / "dev" / "block" / majorMinor, ec);
  if (ec) return false;
  fs::path disk = fs::exists(device / "partition", ec) ? device.parent_path() : device;
  if (FirstLine(disk / "removable") == "1") return true;
  if (disk.filename().string().rfind("mmcblk", 0) == 0) return true;
  for (const fs::path& part : disk)
    if (part.string().rfind("usb", 0) == 0) return true;
  return false;
}

}  // namespace

std::vector<std::string> RemovableMounts(const std::string& mountInfo, const std::string& sysRoot) {
  std::vector<std::string> mounts;
  std::istringstream lines(mountInfo);
  std::string line;
  while (std::getline(lines, line)) {
    // id parent major:minor root mount-point options [optional fields] - type source super-options
    std::istringstream fields(line);
    std::string id, parent, majorMinor, root, mountPoint;
    if (!(fields >> id >> parent >> majorMinor >> root >> mountPoint)) continue;
    if (RemovableDevice(majorMinor, sysRoot)) mounts.push_back(Unescape(mountPoint));
  }
  return mounts;
}

std::vector<std::string> RemovableDriveMounts() {
  std::ifstream in("/proc/self/mountinfo");
  std::stringstream text;
  text << in.rdbuf();
  return RemovableMounts(text.str(), "/sys");
}

}  // namespace platform::gtk
