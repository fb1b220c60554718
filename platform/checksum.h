#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// SHA-256 fed in pieces.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(const void* bytes, std::size_t size);
  // The digest of everything added, as 64 lower-case hexadecimal digits.
  std::string Hex();

 private:
  void* state_;
};

// SHA-256 as 64 lower-case hexadecimal digits.
std::string Sha256Of(std::string_view bytes);

// The SHA-256 of the regular file at `path`, read in pieces; nothing, with the
// reason in `error`, when it cannot be read to its end.
std::optional<std::string> Sha256OfFile(const std::string& path, std::string& error);

// The SHA-256 of what is left to read of an open file, read in pieces.
std::optional<std::string> Sha256OfOpenFile(std::FILE* file, std::string& error);

}  // namespace platform
