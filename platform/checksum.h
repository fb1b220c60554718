#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// SHA-256 as 64 lower-case hexadecimal digits.
std::string Sha256Of(std::string_view bytes);

// The SHA-256 of the regular file at `path`, read in pieces; nothing, with the
// reason in `error`, when it cannot be read to its end.
std::optional<std::string> Sha256OfFile(const std::string& path, std::string& error);

// The SHA-256 of what is left to read of an open file, read in pieces.
std::optional<std::string> Sha256OfOpenFile(std::FILE* file, std::string& error);

}  // namespace platform
