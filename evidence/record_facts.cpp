/*
 * Fills RecordFacts with camera and car details read from a card's files. ReadDeviceInfo splits
 * the first DeviceInfo line of a data file into model and firmware. ReadCarOfCard reads the
 * config.sys at the clip's card root as a DeviceConfig and converts its vehicle number and driver
 * name to UTF-8. Each function leaves the facts untouched when its file cannot be opened, and
 * every text passes through Printable.
 */
#include "evidence/record_facts.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "device/device_config.h"
#include "platform/regular_file.h"
#include "platform/text_encoding.h"
#include "recordings/card_layout.h"
#include "trips/export_text.h"

namespace {

constexpr std::size_t kLongestText = 64;
constexpr std::size_t kDeviceInfoSearch = 64 * 1024;

// The text without control characters, cut to the longest text, as valid UTF-8.
std::string Printable(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    // Control bytes are dropped before the length check, so the limit counts kept bytes; the cut
    // is by bytes and can split a multi-byte character, which is why ValidUtf8 runs last.
    if (kept.size() == kLongestText) break;
    kept += c;
  }
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  while (!kept.empty() && kept.front() == ' ') kept.erase(kept.begin());
  return ValidUtf8(kept);
}

}  // namespace

void ReadDeviceInfo(const std::string& dataPath, RecordFacts& facts) {
  platform::UniqueFile file = platform::OpenRegularFileForReading(dataPath);
  if (!file) return;
  std::string head(kDeviceInfoSearch, '\0');
  // The buffer shrinks to what fread actually got, so a short file just gives a shorter search.
  head.resize(std::fread(head.data(), 1, head.size(), file.get()));
  constexpr std::string_view kTag = "DeviceInfo,";
  std::size_t at = 0;
  while (at < head.size()) {
    std::size_t end = head.find('\n', at);
    if (end == std::string::npos) end = head.size();
    const std::string_view line = std::string_view(head).substr(at, end - at);
    if (line.substr(0, kTag.size()) == kTag) {
      const std::string_view rest = line.substr(kTag.size());
      const std::size_t comma = rest.find(',');
      // For "DeviceInfo,X5,1.2" the model is "X5" and the firmware "1.2"; a trailing \r is dropped
      // by Printable, and with no comma the firmware keeps its old value.
      facts.cameraModel = Printable(rest.substr(0, comma));
      if (comma != std::string_view::npos) facts.firmware = Printable(rest.substr(comma + 1));
      return;
    }
    at = end + 1;
  }
}

void ReadCarOfCard(const std::string& clipPath, RecordFacts& facts) {
  const std::optional<std::string> card = CardRootOf(clipPath);
  if (!card) return;
  platform::UniqueFile file = platform::OpenRegularFileForReading(*card + "/config.sys");
  if (!file) return;
  std::uint8_t bytes[sizeof(DeviceConfig)] = {};
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, file.get());
  DeviceConfig record{};
  // Only the bytes read are passed on, and the two fields below are set however short the file
  // was.
  ReadDeviceConfig(std::span<const std::uint8_t>(bytes, got), record);
  facts.vehicleNumber = Printable(platform::ToUtf8(ConfigText(record.vehicleNumber)));
  facts.driverName = Printable(platform::ToUtf8(ConfigText(record.driverName)));
}
