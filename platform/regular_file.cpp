/*
 * Opens files for reading only when they turn out to be regular files. The type is checked with
 * fstat on the descriptor already open, so the object checked is the one that is read. Both
 * openers open non-blocking, check the type, clear O_NONBLOCK, and then pass the descriptor to
 * stdio. IsRegularFile only stats a path.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

UniqueFile OpenRegularFileForReading(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  // O_NONBLOCK is cleared so later reads block normally. If that fails, or the check fails, the
  // descriptor is closed.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  // On success the FILE owns the descriptor and FileCloser closes it. On failure the descriptor is
  // closed here, and an empty UniqueFile is returned.
  if (file == nullptr) ::close(fd);
  return UniqueFile(file);
}

UniqueFile OpenRegularFileInFolder(const std::string& folder, const std::string& name, std::string& error) {
  // These checks refuse any name that could reach outside the folder.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    error = "not a plain file name";
    return nullptr;
  }
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  // O_NOFOLLOW makes a link at `name` fail with ELOOP; O_NONBLOCK keeps a FIFO from waiting.
  const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // errno is saved because the close that follows may overwrite it.
  const int openError = errno;
  ::close(dir);
  if (fd < 0) {
    error = openError == ELOOP ? "a symbolic link" : std::strerror(openError);
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = "not a regular file";
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    ::close(fd);
  }
  return UniqueFile(file);
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace platform
