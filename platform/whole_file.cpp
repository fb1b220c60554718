/*
 * Writes a file through GLib in one replacing step, and reads a regular file or the rest of an
 * open stream into a string, giving up once the content passes a byte limit.
 */
#include "platform/whole_file.h"

#include <glib.h>

#include <cerrno>
#include <cstring>

#include "platform/regular_file.h"

namespace platform {

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  GError* failure = nullptr;
  // CONSISTENT writes a temporary file and renames it over the path; DURABLE syncs it before the
  // rename; 0666 is the mode handed to open() for a new file.
  if (g_file_set_contents_full(path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()),
                               static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                                  G_FILE_SET_CONTENTS_DURABLE),
                               0666, &failure))
    return {};
  std::string error = failure != nullptr ? failure->message : "cannot be written";
  g_clear_error(&failure);
  return error;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit, std::string& error) {
  // Cleared first, so a refusal that sets no errno is reported as not a regular file.
  errno = 0;
  UniqueFile file = OpenRegularFileForReading(path);
  if (!file) {
    error = errno != 0 ? std::strerror(errno) : "not a regular file";
    return std::nullopt;
  }
  return ReadWholeOpenFile(file.get(), limit, error);
}

std::optional<std::string> ReadWholeOpenFile(std::FILE* file, std::size_t limit, std::string& error) {
  std::string bytes;
  char buffer[1 << 14];
  // The loop ends when fread returns 0, at end of file or on a read error; ferror below tells the
  // two apart.
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file)) {
    // Checked before appending, so the string never grows past limit; content of exactly limit
    // bytes is accepted.
    if (bytes.size() + got > limit) {
      error = "larger than " + std::to_string(limit) + " bytes";
      return std::nullopt;
    }
    bytes.append(buffer, got);
  }
  if (std::ferror(file)) {
    error = "cannot be read to its end";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace platform
