/*
 * Finds the camera's UTC offset. TimeZoneOffsetMinutes turns a time-zone label into minutes, and
 * CardUtcOffsetMinutes reads the label index out of a card's config.sys. UtcOffsetOfCardHolding
 * first finds the card a path lies on.
 */
#include "device/card_time_zone.h"

#include <cstddef>
#include <cstdio>

#include "device/device_config.h"
#include "device/time_zone_labels.h"
#include "platform/regular_file.h"
#include "recordings/card_layout.h"

std::optional<int> TimeZoneOffsetMinutes(int index) {
  if (index < 0 || index >= static_cast<int>(TimeZoneLabels.size())) return std::nullopt;
  // "GMT", a sign or a space, hours, ':', minutes.
  const std::string_view label = TimeZoneLabels[static_cast<std::size_t>(index)];
  const std::size_t colon = label.find(':');
  int hours = 0;
  // The hours are the digits between the sign and the colon; the sign is skipped as a non-digit,
  // so "GMT +9:00" gives 9 hours, 540 minutes.
  for (std::size_t i = 4; i < colon; ++i)
    if (label[i] >= '0' && label[i] <= '9') hours = hours * 10 + (label[i] - '0');
  const int minutes = (label[colon + 1] - '0') * 10 + (label[colon + 2] - '0');
  const int offset = hours * 60 + minutes;
  return label[4] == '-' ? -offset : offset;
}

std::optional<int> CardUtcOffsetMinutes(const std::string& cardRoot) {
  platform::UniqueFile file = platform::OpenRegularFileForReading(cardRoot + "/config.sys");
  if (!file) return std::nullopt;
  DeviceConfig record{};
  // Reading stops after byte 18, so a 19-byte file is enough.
  const std::size_t wanted = offsetof(DeviceConfig, timeZoneIndex) + 1;
  if (std::fread(&record, 1, wanted, file.get()) != wanted) return std::nullopt;
  return TimeZoneOffsetMinutes(record.timeZoneIndex);
}

std::optional<int> UtcOffsetOfCardHolding(const std::string& path) {
  const std::optional<std::string> card = CardRootOf(path);
  return card ? CardUtcOffsetMinutes(*card) : std::nullopt;
}
