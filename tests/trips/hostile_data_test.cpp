// Data files as a damaged card or a hostile sender may make them: the trip keeps
// what is sound, says once per file and fault what it left out, and every
// export of it is still well formed.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/recordings/scratch_dir.h"
#include "trips/csv_writer.h"
#include "trips/export_format.h"
#include "trips/gpx_writer.h"
#include "trips/trip.h"

namespace {

const std::string kFix = "GPS,083000,101226,A,37.392049,N,126.958955,E,40,90\r\n";
const std::string kG = "GsensorData,083000,0,0.005,0.156,1.015\r\n";

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(HostileData, KeepsWhatIsSoundAndSaysWhatIsNot) {
  struct Case {
    const char* what;
    std::string data;
    std::size_t fixes;    // track points that remain
    std::vector<std::string> messages;  // what each message says
  };
  // Bytes of every value but the line feed, in no order.
  std::string noise(300000, 0);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 256);
  std::erase(noise, '\n');
  using namespace std::string_literals;
  const Case cases[] = {
      {"sound", kFix + kG + kFix, 2, {}},
      {"bytes without line ends", noise, 0,
       {"dat_0001_20261210_083000.dat: no GPS or G-sensor lines",
        "dat_0001_20261210_083000.dat: 1 line too long to be data (first: line 1), skipped"}},
      {"an overlong line among sound ones", kFix + std::string(5000, 'x') + "\n" + kFix, 2,
       {"1 line too long to be data (first: line 2), skipped"}},
      {"no telemetry at all", "DeviceInfo,ZELVIK-DC1\r\n\0\0\0\n"s, 0,
       {"dat_0001_20261210_083000.dat: no GPS or G-sensor lines"}},
      {"a fix whose latitude is no number", "GPS,083000,101226,A,abc,N,126.9,E,40,90\n" + kFix, 1,
       {"1 GPS line with a fix but no readable position (first: line 1), left out of the tracks",
        "1 line with fields that are no numbers (first: line 1), left out of the tracks and kept as text in CSV"}},
      {"fixes off the earth or in the wrong hemisphere",
       kFix + "GPS,083001,101226,A,95.5,N,126.9,E,40,90\n" + "GPS,083002,101226,A,37.5,E,126.9,N,40,90\n" +
           "GPS,083003,101226,A,37.5,N,1e308,E,40,90\n",
       1,
       {"3 GPS lines with a fix but no readable position (first: line 2), left out of the tracks",
        "2 lines with numbers beyond what their fields can hold (first: line 2), left out of the tracks and kept as "
        "text in CSV"}},
      {"numbers that are formulas, infinities or two numbers",
       "GPS,083000,101226,A,37.5,N,127.0,E,=1+2,90\n"s + "GsensorData,083000,0,inf,0.1 0.2,1\n" + kFix, 2,
       {"2 lines with fields that are no numbers (first: line 1), left out of the tracks and kept as text in CSV"}},
      {"a line cut short", kFix + "GPS,0830", 1, {}},
      {"more lines than two hours hold", Repeat(kFix, 2 * 3600 + 50), 2 * 3600,
       {"more data than a clip holds (first: line 7201); the rest of the file is not read"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchDir scratch;
    const std::string clip = scratch.Write("NOR_0001_20261210_083000.avi", "");
    scratch.Write("dat_0001_20261210_083000.dat", c.data);
    ReadProblems problems;
    std::string error;
    const std::optional<Trip> trip = ReadTrip(clip, problems, error);
    ASSERT_TRUE(trip) << error;
    const std::vector<std::string> messages = problems.Messages();
    ASSERT_EQ(messages.size(), c.messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i)
      EXPECT_NE(messages[i].find(c.messages[i]), std::string::npos) << messages[i];
    const std::string gpx = GpxText(*trip);
    EXPECT_EQ(Count(gpx, "<trkpt "), c.fixes);
    EXPECT_NE(gpx.find("</gpx>"), std::string::npos);
    for (TripFormat format : {TripFormat::Kml, TripFormat::Csv, TripFormat::GeoJson})
      EXPECT_FALSE(TripText(*trip, format).empty());
  }
}

// Numbers no car reads: a speed, a course, a G value far beyond their fields, a
// number of 200 digits. Each export holds only the sound values; CSV keeps the
// others' text as the file has it, and the speed is told as a read problem.
TEST(HostileData, NumbersBeyondTheirFieldsStayOutOfTheTracksAndKeepTheirTextInCsv) {
  const std::string digits200 = "1" + std::string(199, '0');
  const ScratchDir scratch;
  const std::string clip = scratch.Write("NOR_0001_20261210_083000.avi", "");
  scratch.Write("dat_0001_20261210_083000.dat",
                "GPS,083000,101226,A,37.5,N,127.0,E,1e55,1e300\n"
                "GPS,083001,101226,A,37.5,N,127.0,E," + digits200 + ",-5\n"
                "GPS,083002,101226,A,37.5,N,127.0,E,1853,90\n"
                "GsensorData,083000,0,1e30,-1e300,0.5\n" + kFix);
  ReadProblems problems;
  std::string error;
  const std::optional<Trip> trip = ReadTrip(clip, problems, error);
  ASSERT_TRUE(trip) << error;
  const std::vector<std::string> messages = problems.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("4 lines with numbers beyond what their fields can hold (first: line 1)"),
            std::string::npos)
      << messages[0];

  // Every position is sound: four track points, none with the wild speeds or courses.
  const std::string gpx = GpxText(*trip);
  EXPECT_EQ(Count(gpx, "<trkpt "), 4u);
  EXPECT_EQ(Count(gpx, "<zelvik:speed>"), 1u) << gpx;
  EXPECT_EQ(Count(gpx, "<zelvik:course>"), 2u) << gpx;
  for (TripFormat format : {TripFormat::Gpx, TripFormat::Kml, TripFormat::GeoJson, TripFormat::Csv}) {
    const std::string text = TripText(*trip, format);
    if (format != TripFormat::Csv) {
      EXPECT_EQ(text.find("0000000000000000"), std::string::npos) << text;
    }
    // Every byte is one a writer means: printable text, line ends.
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
      return (c >= 0x20 && c < 0x7F) || c == '\n' || c == '\r' || c == '\t';
    })) << text;
  }
  const std::string csv = CsvText(*trip);
  EXPECT_NE(csv.find(",1e55,1e300,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("," + digits200 + ",'-5,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",1853,90,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",1e30,'-1e300,0.5,,\r\n"), std::string::npos) << csv;
}

TEST(HostileData, CardTextCannotBreakOutOfItsField) {
  const ScratchDir scratch;
  // A clip name with markup and a camera time a spreadsheet would run as a formula.
  const std::string clip = scratch.Write("NOR_0001_20261210_083000<&\">.avi", "");
  scratch.Write("dat_0001_20261210_083000<&\">.dat", "GPS,=HYPERLINK(\"x\"),101226,A,37.5,N,127.0,E,40,90\n");
  ReadProblems problems;
  std::string error;
  const std::optional<Trip> trip = ReadTrip(clip, problems, error);
  ASSERT_TRUE(trip) << error;
  const std::string kml = TripText(*trip, TripFormat::Kml);
  EXPECT_EQ(kml.find("<&\">"), std::string::npos);
  EXPECT_NE(kml.find("&lt;&amp;&quot;&gt;"), std::string::npos);
  EXPECT_NE(TripText(*trip, TripFormat::GeoJson).find(R"(<&\">)"), std::string::npos);
  const std::string csv = CsvText(*trip);
  EXPECT_NE(csv.find(R"x(,"'=HYPERLINK(""x"")",)x"), std::string::npos) << csv;
}

TEST(HostileData, AFolderWithoutUsableClipsIsAnError) {
  const ScratchDir scratch;
  scratch.Write("NOR_0001_20261210_083000.avi", "");  // no data file
  scratch.Write("notes.avi", "");                      // no time in its name
  scratch.Write("dat_notes.dat", kFix);
  ReadProblems problems;
  std::string error;
  EXPECT_FALSE(ReadTrip(scratch.Path().string(), problems, error));
  EXPECT_NE(error.find(scratch.Path().string()), std::string::npos) << error;
  EXPECT_EQ(problems.Messages().size(), 2u);
}

}  // namespace
