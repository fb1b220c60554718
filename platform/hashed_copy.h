#pragma once

#include <optional>
#include <string>

namespace platform {

// Copies the regular file at `source` to `target`, a new file (an existing one,
// or a link, is never written through), reading the source once and hashing
// the very bytes it writes. Returns their SHA-256; nothing, with the reason in
// `error` and no file left at `target`, when the source cannot be read to its
// end, changed while it was copied, or the copy cannot be written.
std::optional<std::string> CopyFileHashed(const std::string& source, const std::string& target, std::string& error);

}  // namespace platform
