#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/regular_file.h"

namespace platform {

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  // Without O_NONBLOCK, opening a FIFO would wait for a reader forever.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return "not a regular file";
  }
  int error = 0;
  for (std::string_view rest = bytes; !rest.empty() && error == 0;) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0 && errno != EINTR) error = errno;
    if (written > 0) rest.remove_prefix(static_cast<std::size_t>(written));
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return {};
  ::unlink(path.c_str());
  return std::strerror(error);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit, std::string& error) {
  errno = 0;
  UniqueFile file = OpenRegularFileForReading(path);
  if (!file) {
    error = errno != 0 ? std::strerror(errno) : "not a regular file";
    return std::nullopt;
  }
  std::string bytes;
  char buffer[1 << 14];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get())) {
    if (bytes.size() + got > limit) {
      error = "larger than " + std::to_string(limit) + " bytes";
      return std::nullopt;
    }
    bytes.append(buffer, got);
  }
  if (std::ferror(file.get())) {
    error = "cannot be read to its end";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace platform
