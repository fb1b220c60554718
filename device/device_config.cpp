#include "device/device_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "device/config_path.h"
#include "platform/code_page.h"
#include "platform/regular_file.h"

DeviceConfig deviceConfig{};

namespace {

// Whether something exists at the path; an answer we cannot get counts as yes,
// so that a file we merely cannot see is never replaced.
bool MayExist(const std::string& path) {
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  if (ec) return ec != std::errc::no_such_file_or_directory;
  return std::filesystem::exists(status);
}

// A file that may not be written: one marked read-only (no write permission at
// all, as a card's read-only attribute shows) or not writable by us. The new
// file replaces the old by a rename, which asks only the folder, so the mark is
// checked here or it would be passed over.
bool MarkedReadOnly(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;  // nothing there yet: it is created
  return (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

void SetDeviceConfigDefaults(DeviceConfig& record) {
  std::memset(&record, 0, sizeof record);
  record.defaultsFlag = 1;
  record.autoMirror = 1;
  record.parkingMode = 1;
  record.timeZoneIndex = 28;  // "GMT +9:00"
  record.audioRecording = 1;
}

bool ReadDeviceConfigFile(DeviceConfig& record) {
  std::memset(&record, 0, sizeof record);
  platform::UniqueFile file = platform::OpenRegularFileForReading(configPath);
  if (!file) return false;
  std::uint8_t bytes[sizeof(DeviceConfig)];
  std::size_t count = std::fread(bytes, 1, sizeof bytes, file.get());
  if (count < sizeof bytes && std::ferror(file.get())) return false;
  ReadDeviceConfig(std::span(bytes).first(count), record);
  return true;
}

void ReadDeviceConfig(std::span<const std::uint8_t> bytes, DeviceConfig& record) {
  std::memset(&record, 0, sizeof record);
  std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof record), reinterpret_cast<std::uint8_t*>(&record));
}

int LoadDeviceConfig() {
  if (ReadDeviceConfigFile(deviceConfig)) return 1;
  SetDeviceConfigDefaults(deviceConfig);
  if (MayExist(configPath) || !configMayBeMade) return 0;
  return WriteDeviceConfigFile(deviceConfig) ? 1 : 0;
}

bool WriteDeviceConfigFile(const DeviceConfig& record) {
  if (MarkedReadOnly(configPath)) return false;
  std::filesystem::path target(configPath);
  std::string pattern = (target.parent_path() / (target.filename().string() + ".XXXXXX")).string();
  if (target.parent_path().empty()) pattern = target.filename().string() + ".XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  // Keep the permissions of the file being replaced; a new one gets the usual ones.
  struct stat old {};
  mode_t mode = 0;
  if (::stat(configPath.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);  // may fail on a card's FAT file system, which has no modes
  bool ok = WriteAll(fd, &record, sizeof record) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(pattern.c_str(), configPath.c_str()) == 0;
  if (!ok) std::remove(pattern.c_str());
  return ok;
}

std::u16string ConfigText(const std::uint8_t (&field)[30]) {
  std::u16string text;
  for (int i = 0; i < 15; ++i) {
    char16_t unit = static_cast<char16_t>(field[2 * i] | (field[2 * i + 1] << 8));
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

void SetConfigText(std::uint8_t (&field)[30], std::u16string_view text) {
  std::memset(field, 0, sizeof field);
  for (std::size_t i = 0; i < text.size() && i < 15; ++i) {
    field[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
    field[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
  }
}

std::u16string ConfigPassword(const DeviceConfig& record) {
  std::size_t length = 0;
  while (length < sizeof record.password && record.password[length] != 0) ++length;
  return platform::FromCodePage({reinterpret_cast<const char*>(record.password), length});
}
