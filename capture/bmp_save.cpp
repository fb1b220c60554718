#include "capture/bmp_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/raster/packed_dib.h"

namespace {

// Characters of a UTF-8 text: every byte but the continuation bytes.
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

BmpSaveResult Failure(BmpSaveResult::Outcome outcome, int error) { return {outcome, std::strerror(error)}; }

}  // namespace

std::string BmpSaveName(const std::string& chosenPath) {
  if (CharacterCount(chosenPath) <= 4) return {};
  if (chosenPath.ends_with(".bmp")) return chosenPath;
  return chosenPath + ".bmp";
}

BmpSaveResult WriteBmpFile(const std::string& path, std::span<const std::uint8_t> dib) {
  const std::vector<std::uint8_t> file = platform::raster::BmpFile(dib);
  if (file.empty()) return {BmpSaveResult::Outcome::NotCreated, "the picture cannot be read"};
  // A link is followed: the file it names is the one replaced, the link stays.
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  // Only a regular file is replaced; a folder, FIFO or device at the name is left alone.
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode)) return {BmpSaveResult::Outcome::NotCreated, "not a regular file"};

  // The picture goes to a new file beside the old one and takes its name only
  // when it is whole on the disk, so a failed save (a full disk) loses nothing.
  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Failure(BmpSaveResult::Outcome::NotCreated, errno);
  mode_t mode = 0;
  if (replacing) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);  // may fail on a card's FAT file system, which has no modes
  // A full disk may show only when the data go to it: the file is saved once fsync and close say so.
  bool written = WriteAll(fd, file) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (written) return {};
  ::unlink(temporary.c_str());
  return Failure(BmpSaveResult::Outcome::WriteFailed, error);
}
