// The numbers of every export: each written whole, whatever its size, with no
// byte the formatter did not make.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "trips/export_text.h"

namespace {

TEST(ExportText, EveryNumberIsWrittenWhole) {
  const double most = std::numeric_limits<double>::max();
  const struct {
    double value;
    int decimals;
    std::string text;
  } cases[] = {
      {37.3920494, 6, "37.392049"},
      {-0.00000001, 3, "0"},
      {12.5, 9, "12.5"},
      {1e55, 3, "10000000000000000102350670204085511496304388135324745728"},  // the double's exact value
      {1.5, 200, "1.5"},  // more decimals than a double holds: as many as it has
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberText(c.value, c.decimals), c.text);
  }
  // The largest doubles in fixed notation: their 301 and 309 digits, nothing else.
  const std::string large = NumberText(-1e300, 9);
  EXPECT_EQ(large.size(), 302u);
  EXPECT_EQ(large.substr(0, 18), "-10000000000000000");
  EXPECT_EQ(large.find_first_not_of("0123456789", 1), std::string::npos) << large;
  const std::string largest = NumberText(-most, 9);
  EXPECT_EQ(largest.size(), 310u);
  EXPECT_EQ(largest.substr(0, 8), "-1797693");
  EXPECT_EQ(largest.find_first_not_of("0123456789", 1), std::string::npos) << largest;
  EXPECT_EQ(NumberText(most), "1.7976931348623157e+308");
  EXPECT_EQ(NumberText(std::numeric_limits<double>::infinity(), 3), "inf");
  EXPECT_EQ(NumberText(std::nan(""), 3), "nan");
}

}  // namespace
