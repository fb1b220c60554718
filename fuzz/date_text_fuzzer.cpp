// The date shown for a clip, from its name and its file's time of last write:
// the input is the time (8 bytes, little-endian), a byte that picks the clip
// list's or the open dialog's upper bound, then the name.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "fuzz/fuzz_check.h"
#include "recordings/date_text.h"

namespace {

// The third underscore-separated part of the name, when it is eight digits.
std::string DigitsOfThirdPart(const std::string& name) {
  std::size_t start = 0;
  for (int i = 0; i < 2; ++i) {
    start = name.find('_', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  const std::string part = name.substr(start, name.find('_', start) - start);
  if (part.size() != 8 || part.find_first_not_of("0123456789") != std::string::npos) return {};
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | data[i];
  const std::time_t time = static_cast<std::time_t>(bits);
  const long bound = (data[8] & 1) != 0 ? kOpenDateLimit : kScanDateLimit;
  const std::string name(reinterpret_cast<const char*>(data + 9), size - 9);

  const std::string text = MakeDateText(name, time, bound);
  const std::string digits = DigitsOfThirdPart(name);
  if (!digits.empty() && std::stol(digits) >= 20000101 && std::stol(digits) <= bound) {
    FUZZ_CHECK(text == digits.substr(0, 4) + "." + digits.substr(4, 2) + "." + digits.substr(6, 2));
    return 0;
  }
  std::tm utc{};
  if (gmtime_r(&time, &utc) == nullptr) {
    FUZZ_CHECK(text.empty());
    return 0;
  }
  long long year = 0;
  int month = 0, day = 0;
  char rest = 0;
  FUZZ_CHECK(std::sscanf(text.c_str(), "%lld.%d.%d%c", &year, &month, &day, &rest) == 3);
  FUZZ_CHECK(year == utc.tm_year + 1900LL && month == utc.tm_mon + 1 && day == utc.tm_mday);
  return 0;
}
