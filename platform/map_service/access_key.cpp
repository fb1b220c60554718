/*
 * Makes access keys from the kernel's random bytes, one byte for each character. It also compares
 * a given key with the expected one without stopping at the first character that differs.
 */
#include "platform/map_service/access_key.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace map_service {

std::string MakeAccessKey() {
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  static_assert(kAlphabet.size() == 64);
  std::array<std::uint8_t, kAccessKeyLength> random{};
  std::size_t filled = 0;
  // getrandom may fill fewer bytes than asked, so it is called again for the rest. An interrupted
  // call is retried; any other failure gives an empty key, which MapService::Start refuses.
  while (filled < random.size()) {
    const ssize_t got = getrandom(random.data() + filled, random.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return {};
    }
    filled += static_cast<std::size_t>(got);
  }
  std::string key(kAccessKeyLength, ' ');
  // 256 is a multiple of 64, so every character is equally likely.
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = kAlphabet[random[i] % kAlphabet.size()];
  return key;
}

bool KeysMatch(std::string_view given, std::string_view expected) {
  // A length mismatch returns at once, so only the contents are compared in constant time.
  if (given.size() != expected.size()) return false;
  unsigned char difference = 0;
  // OR-ing each byte's XOR leaves difference at zero only when every byte agrees.
  for (std::size_t i = 0; i < given.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return difference == 0;
}

}  // namespace map_service
