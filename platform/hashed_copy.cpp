/*
 * Copies a source file into a newly created target in one pass. Each piece read goes to SHA-256
 * and then the same buffer is written, so the digest covers exactly the bytes written. The
 * source's size and modification time are taken before and after the loop, and once the target
 * exists every failure closes and unlinks it.
 */
#include "platform/hashed_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/checksum.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

bool SameFileState(const struct stat& before, const struct stat& after) {
  return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
         before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
}

// Retries interrupted writes and keeps going after partial ones. A zero return gets errno EIO so
// the caller's strerror still names a reason.
bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::optional<std::string> CopyFileHashed(const std::string& source, const std::string& target, std::string& error) {
  // Cleared so that a refusal which sets no errno, such as a source that is not a regular file,
  // gets its own message.
  errno = 0;
  const UniqueFile in = OpenRegularFileForReading(source);
  if (!in) {
    error = errno != 0 ? std::strerror(errno) : "not a regular file";
    return std::nullopt;
  }
  const int from = ::fileno(in.get());
  struct stat before {};
  if (::fstat(from, &before) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  // O_EXCL with O_NOFOLLOW makes the open fail on any existing entry at target, a symbolic link
  // included.
  const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (to < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  auto fail = [&](std::string why) -> std::optional<std::string> {
    ::close(to);
    ::unlink(target.c_str());
    error = std::move(why);
    return std::nullopt;
  };

  Sha256 sha;
  constexpr std::size_t kPiece = 1 << 20;
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[kPiece]);
  off_t copied = 0;
  for (;;) {
    const ssize_t got = ::read(from, buffer.get(), kPiece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(std::string("cannot be read to its end: ") + std::strerror(errno));
    if (got == 0) break;
    sha.Add(buffer.get(), static_cast<std::size_t>(got));
    if (!WriteAll(to, buffer.get(), static_cast<std::size_t>(got)))
      return fail(std::string("cannot write the copy: ") + std::strerror(errno));
    copied += got;
  }
  struct stat after {};
  // copied is also checked against the final size, so a read that ended early is not taken for the
  // whole file.
  if (::fstat(from, &after) != 0 || !SameFileState(before, after) || copied != after.st_size)
    return fail("it changed while it was copied");
  // A full disk can show itself only when the file is closed.
  if (::close(to) != 0) {
    // Saved before unlink, which may overwrite errno.
    const int closeError = errno;
    ::unlink(target.c_str());
    error = std::string("cannot write the copy: ") + std::strerror(closeError);
    return std::nullopt;
  }
  return sha.Hex();
}

}  // namespace platform
