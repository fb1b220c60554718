#include "platform/checksum.h"

#include <glib.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/regular_file.h"

namespace platform {

namespace {

struct ChecksumDeleter {
  void operator()(GChecksum* checksum) const { g_checksum_free(checksum); }
};
using UniqueChecksum = std::unique_ptr<GChecksum, ChecksumDeleter>;

}  // namespace

std::string Sha256Of(std::string_view bytes) {
  UniqueChecksum checksum(g_checksum_new(G_CHECKSUM_SHA256));
  g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
  return g_checksum_get_string(checksum.get());
}

std::optional<std::string> Sha256OfFile(const std::string& path, std::string& error) {
  errno = 0;
  UniqueFile file = OpenRegularFileForReading(path);
  if (!file) {
    error = errno != 0 ? std::strerror(errno) : "not a regular file";
    return std::nullopt;
  }
  return Sha256OfOpenFile(file.get(), error);
}

std::optional<std::string> Sha256OfOpenFile(std::FILE* file, std::string& error) {
  UniqueChecksum checksum(g_checksum_new(G_CHECKSUM_SHA256));
  std::unique_ptr<guchar[]> buffer(new guchar[1 << 16]);
  for (;;) {
    const std::size_t got = std::fread(buffer.get(), 1, 1 << 16, file);
    if (got > 0) g_checksum_update(checksum.get(), buffer.get(), static_cast<gssize>(got));
    if (got < (1 << 16)) break;
  }
  if (std::ferror(file)) {
    error = "cannot be read to its end";
    return std::nullopt;
  }
  return std::string(g_checksum_get_string(checksum.get()));
}

}  // namespace platform
