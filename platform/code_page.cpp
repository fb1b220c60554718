#include "platform/code_page.h"

#include <climits>
#include <cstdint>
#include <cwchar>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code points of a UTF-16 text; an unpaired surrogate is a character no
// encoding represents.
std::u32string CodePoints(std::u16string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    out += c;
  }
  return out;
}

}  // namespace

std::string ToCodePage(std::u16string_view text) {
  std::string out;
  std::mbstate_t state{};
  char buffer[MB_LEN_MAX];
  for (char32_t c : CodePoints(text)) {
    bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    std::size_t n = surrogate ? static_cast<std::size_t>(-1) : std::wcrtomb(buffer, static_cast<wchar_t>(c), &state);
    if (n == static_cast<std::size_t>(-1)) {
      state = {};
      out += '?';
    } else {
      out.append(buffer, n);
    }
  }
  return out;
}

bool FitsCodePage(std::u16string_view text) {
  std::mbstate_t state{};
  char buffer[MB_LEN_MAX];
  for (char32_t c : CodePoints(text)) {
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (std::wcrtomb(buffer, static_cast<wchar_t>(c), &state) == static_cast<std::size_t>(-1)) return false;
  }
  return true;
}

std::u16string FromCodePage(std::string_view bytes) {
  std::u32string points;
  std::mbstate_t state{};
  std::size_t i = 0;
  while (i < bytes.size()) {
    wchar_t c = 0;
    std::size_t n = std::mbrtowc(&c, bytes.data() + i, bytes.size() - i, &state);
    const bool unicode = static_cast<std::uint32_t>(c) <= 0x10FFFF;
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || !unicode) {
      // A byte that starts no character, a character cut short at the end, or
      // a code point past Unicode's last, which the C library reads too.
      state = {};
      points += kReplacement;
      ++i;
      continue;
    }
    points += static_cast<char32_t>(c);
    i += n == 0 ? 1 : n;
  }
  std::u16string out;
  for (char32_t c : points) {
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

}  // namespace platform
