// What a journey's page posts to the player when a moment is picked: the input
// is the message's text, read for journey 12 of 300 seconds. Only the text of
// the one form, with its id and a second in range, is a moment, and the moment
// is the one written.
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "map/journey_message.h"

namespace {

constexpr int kJourney = 12;
constexpr int kDuration = 300;

std::optional<int> Expected(const std::string& text) {
  static const std::regex kMessage(
      "[ \\t\\n\\r]*\\{[ \\t\\n\\r]*\"(journey|moment)\"[ \\t\\n\\r]*:[ \\t\\n\\r]*(0|[1-9][0-9]{0,8})[ \\t\\n\\r]*,"
      "[ \\t\\n\\r]*\"(journey|moment)\"[ \\t\\n\\r]*:[ \\t\\n\\r]*(0|[1-9][0-9]{0,8})[ \\t\\n\\r]*\\}[ \\t\\n\\r]*");
  std::smatch parts;
  if (!std::regex_match(text, parts, kMessage) || parts[1] == parts[3]) return std::nullopt;
  const int first = std::stoi(parts[2]), second = std::stoi(parts[4]);
  const int journey = parts[1] == "journey" ? first : second;
  const int moment = parts[1] == "journey" ? second : first;
  if (journey != kJourney || moment >= kDuration) return std::nullopt;
  return moment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<int> moment = ParseJourneyMessage(text, kJourney, kDuration);
  FUZZ_CHECK(moment == Expected(text));
  if (moment) FUZZ_CHECK(*moment >= 0 && *moment < kDuration);
  return 0;
}
