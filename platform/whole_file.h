#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` as a regular file at `path`, replacing one that is there. Every
// write is checked and the data are on the disk before the file counts as
// written; a file left half written is removed. Empty when written, else the
// reason.
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

// The whole regular file at `path`, when it holds at most `limit` bytes;
// nothing, with the reason in `error`, otherwise.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit, std::string& error);

}  // namespace platform
