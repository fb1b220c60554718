#include "platform/checksum.h"

#include <gnutls/crypto.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "platform/regular_file.h"

namespace platform {

// GnuTLS hashes with the processor's SHA instructions where it has them: five
// times GLib's portable code, which matters for the gigabytes of a card.
Sha256::Sha256() {
  gnutls_hash_hd_t handle = nullptr;
  if (gnutls_hash_init(&handle, GNUTLS_DIG_SHA256) < 0) throw std::bad_alloc();
  state_ = handle;
}

Sha256::~Sha256() { gnutls_hash_deinit(static_cast<gnutls_hash_hd_t>(state_), nullptr); }

void Sha256::Add(const void* bytes, std::size_t size) {
  // Fails only for a handle that was never made, which the constructor rules out.
  (void)gnutls_hash(static_cast<gnutls_hash_hd_t>(state_), bytes, size);
}

std::string Sha256::Hex() {
  std::array<unsigned char, 32> digest{};
  gnutls_hash_output(static_cast<gnutls_hash_hd_t>(state_), digest.data());
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * digest.size());
  for (const unsigned char byte : digest) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return hex;
}

std::string Sha256Of(std::string_view bytes) {
  Sha256 sha;
  sha.Add(bytes.data(), bytes.size());
  return sha.Hex();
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
  Sha256 sha;
  constexpr std::size_t kPiece = 1 << 20;
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[kPiece]);
  for (;;) {
    const std::size_t got = std::fread(buffer.get(), 1, kPiece, file);
    if (got > 0) sha.Add(buffer.get(), got);
    if (got < kPiece) break;
  }
  if (std::ferror(file)) {
    error = "cannot be read to its end";
    return std::nullopt;
  }
  return sha.Hex();
}

}  // namespace platform
