#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` as a regular file at `path`, replacing one that is there as a
// whole: the bytes go to a new file beside it, on the disk before it takes the
// name, so a failure leaves the old file as it was. Empty when written, else the
// reason (naming the file).
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

// The whole regular file at `path`, when it holds at most `limit` bytes;
// nothing, with the reason in `error`, otherwise.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit, std::string& error);

// What is left to read of an open file, when it is at most `limit` bytes.
std::optional<std::string> ReadWholeOpenFile(std::FILE* file, std::size_t limit, std::string& error);

}  // namespace platform
