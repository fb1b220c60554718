/*
 * Checks that ParseJourneyMessage accepts only a strict JSON object of exactly the two members
 * journey and moment, each once, with the shown journey's id and a plain non-negative integer
 * moment below the journey's duration, and returns nothing for every other text.
 */
#include "map/journey_message.h"

#include <gtest/gtest.h>

namespace {

// Journey 12 of 300 seconds: only its own id and its seconds, written as the
// page writes them, move playback.
TEST(JourneyMessage, OnlyAWellFormedMessageOfTheShownJourneyIsAMoment) {
  // Numbers in fraction, exponent, leading-zero or string form are refused, as are integers too
  // large to hold, including one equal to 125 modulo 2^32.
  const struct {
    const char* text;
    std::optional<int> moment;
  } cases[] = {
      {R"({"journey":12,"moment":125})", 125},
      {R"({"moment":0,"journey":12})", 0},
      {" {\n\t\"journey\" : 12 , \"moment\" : 299 }\r\n", 299},
      {R"({"journey":12,"moment":300})", std::nullopt},  // past its end
      {R"({"journey":11,"moment":5})", std::nullopt},    // another journey
      {R"({"journey":12,"moment":-1})", std::nullopt},
      {R"({"journey":12,"moment":1.5})", std::nullopt},
      {R"({"journey":12,"moment":1e2})", std::nullopt},
      {R"({"journey":12,"moment":0125})", std::nullopt},
      {R"({"journey":12,"moment":"125"})", std::nullopt},
      {R"({"journey":12,"moment":99999999999999999999})", std::nullopt},
      {R"({"journey":12,"moment":4294967421})", std::nullopt},  // 125 after a 32-bit wrap
      {R"({"journey":12})", std::nullopt},
      {R"({"journey":12,"moment":5,"moment":6})", std::nullopt},
      {R"({"journey":12,"journey":12})", std::nullopt},
      {R"({"journey":12,"moment":5,"x":1})", std::nullopt},
      {R"({"journey":12,"moment":5}x)", std::nullopt},
      {R"({"journey":12,"moment":5)", std::nullopt},
      {R"({"jour\ney":12,"moment":5})", std::nullopt},
      {R"({"journey":12,,"moment":5})", std::nullopt},
      {R"([12,5])", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseJourneyMessage(c.text, 12, 300), c.moment);
  }
  // The 27-byte view ends in a NUL after the closing brace, which counts as trailing text.
  EXPECT_EQ(ParseJourneyMessage(std::string_view("{\"journey\":12,\"moment\":5}\0", 27), 12, 300), std::nullopt);
}

}  // namespace
