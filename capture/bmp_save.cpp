#include "capture/bmp_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  // Without O_NONBLOCK, opening a FIFO would wait for a reader forever.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return Failure(BmpSaveResult::Outcome::NotCreated, errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {BmpSaveResult::Outcome::NotCreated, "not a regular file"};
  }
  // A full disk may show only when the data go to it: the file is saved once fsync and close say so.
  bool written = WriteAll(fd, file) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written) return {};
  ::unlink(path.c_str());
  return Failure(BmpSaveResult::Outcome::WriteFailed, error);
}
