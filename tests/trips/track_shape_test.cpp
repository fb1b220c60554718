// The track's geometry by the number of fixes of each clip, and the CSV's
// signed position in every hemisphere.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/recordings/scratch_dir.h"
#include "trips/csv_writer.h"
#include "trips/export_format.h"
#include "trips/trip.h"

namespace {

// Builds one GPS line with fix status A, dated 101226, at 08:30:ss, with the last two fields fixed
// at 40 and 90. The position is four fields: latitude, hemisphere, longitude, hemisphere. Seconds
// below 10 get a leading zero, so Fix(1, ...) starts "GPS,083001,".
std::string Fix(int second, const std::string& position) {
  return "GPS,0830" + std::string(second < 10 ? "0" : "") + std::to_string(second) + ",101226,A," + position +
         ",40,90\n";
}

// Status V: the line has a position but no fix, so it adds nothing to a track.
const std::string kNoFix = "GPS,083009,101226,V,37.5,N,127.0,E,0,0\n";

// The folder of the clips whose data files are given.
Trip TripOf(const ScratchDir& scratch, const std::vector<std::string>& dataFiles) {
  // Each data file gets an empty NOR clip and a dat file with the same stem. Clip i is numbered
  // i+1 and starts at 08:30:(10+i), so the names sort in the order the files were given.
  for (std::size_t i = 0; i < dataFiles.size(); ++i) {
    const std::string time = "0830" + std::to_string(10 + i) + ".";
    scratch.Write("NOR_000" + std::to_string(i + 1) + "_20261210_" + time + "avi", "");
    scratch.Write("dat_000" + std::to_string(i + 1) + "_20261210_" + time + "dat", dataFiles[i]);
  }
  ReadProblems problems;
  std::string error;
  // If the read fails, the test records the failure and goes on with an empty Trip, so the
  // caller's own checks still report.
  const std::optional<Trip> trip = ReadTrip(scratch.Path().string(), problems, error);
  EXPECT_TRUE(trip) << error;
  return trip.value_or(Trip{});
}

// The GeoJSON track feature's geometry, the first feature of the collection.
std::string TrackGeometry(const std::string& geojson) {
  // The offset 11 is the length of "\"geometry\":". The search finds only the first geometry, so
  // this relies on the track being the collection's first feature.
  const std::size_t begin = geojson.find("\"geometry\":");
  const std::size_t end = geojson.find(",\"properties\"", begin);
  return geojson.substr(begin + 11, end - begin - 11);
}

// The KML track placemark's MultiGeometry, its inner elements without spaces.
std::string TrackParts(const std::string& kml) {
  // The offset 15 is the length of "<MultiGeometry>". Dropping spaces and newlines also joins
  // coordinate pairs, so "127,37.5 127.1,37.6" becomes "127,37.5127.1,37.6".
  const std::size_t begin = kml.find("<MultiGeometry>") + 15;
  std::string parts;
  for (char c : kml.substr(begin, kml.find("</MultiGeometry>") - begin))
    if (c != ' ' && c != '\n') parts += c;
  return parts;
}

// GeoJSON coordinates are ordered longitude, latitude. Once any clip makes a line, the GeoJSON
// MultiLineString leaves out a clip with a single fix, while KML still adds that clip as a Point.
TEST(TrackShape, ALineNeedsTwoFixesAClipWithOneIsAPoint) {
  const std::string a = Fix(0, "37.5,N,127,E");
  const std::string b = Fix(1, "37.6,N,127.1,E");
  struct Case {
    const char* what;
    std::vector<std::string> dataFiles;
    const char* geojson;
    const char* kml;
  };
  const Case cases[] = {
      {"one clip, one fix among seconds without", {kNoFix + a + kNoFix},
       R"({"type":"Point","coordinates":[127,37.5]})", "<Point><coordinates>127,37.5</coordinates></Point>"},
      {"two clips of one fix each", {a, b}, R"({"type":"MultiPoint","coordinates":[[127,37.5],[127.1,37.6]]})",
       "<Point><coordinates>127,37.5</coordinates></Point><Point><coordinates>127.1,37.6</coordinates></Point>"},
      {"a line and a single fix: the line, the fix in its sample", {a + b, a},
       R"({"type":"MultiLineString","coordinates":[[[127,37.5],[127.1,37.6]]]})",
       "<LineString><tessellate>1</tessellate><coordinates>127,37.5127.1,37.6</coordinates></LineString>"
       "<Point><coordinates>127,37.5</coordinates></Point>"},
      {"no fix at all", {kNoFix}, R"({"type":"MultiLineString","coordinates":[]})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh folder, so clips from an earlier case do not join the trip.
    const ScratchDir scratch;
    const Trip trip = TripOf(scratch, c.dataFiles);
    EXPECT_EQ(TrackGeometry(TripText(trip, TripFormat::GeoJson)), c.geojson);
    EXPECT_EQ(TrackParts(TripText(trip, TripFormat::Kml)), c.kml);
  }
}

TEST(TrackShape, CsvGivesEachPositionSignedBesideItsRawFields) {
  const ScratchDir scratch;
  const Trip trip = TripOf(scratch, {Fix(0, "33.5,S,70.25,W") + Fix(1, "51.5,N,0.125,W") + Fix(2, "-12,,45,") +
                                     "GPS,083003,101226,V,1.5,S,2.5,E,0,0\n" + Fix(4, "37.5,X,127,E") +
                                     "GsensorData,083000,0,0.005,0.156,1.015\n"});
  std::vector<std::string> ends;
  const std::string csv = CsvText(trip);
  // Each row ends in CRLF, and its start is found by searching back to the previous newline. For
  // the first row rfind gives npos, so the row starts at 0, and at - npos - 1 wraps around to at,
  // the row's length.
  for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2)) {
    const std::size_t start = csv.rfind("\n", at - 1);
    const std::string row = csv.substr(start == std::string::npos ? 0 : start + 1, at - start - 1);
    // The row's raw position fields and its last two columns.
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t comma; (comma = row.find(',', from)) != std::string::npos; from = comma + 1)
      fields.push_back(row.substr(from, comma - from));
    fields.push_back(row.substr(from));
    // Columns 7 to 10 hold the raw latitude, its hemisphere, the longitude and its hemisphere;
    // columns 17 and 18 hold the signed pair. The header row gives "latitudens longitudeew ->
    // lat,lon".
    ASSERT_EQ(fields.size(), 19u) << row;
    ends.push_back(fields[7] + fields[8] + " " + fields[9] + fields[10] + " -> " + fields[17] + "," + fields[18]);
  }
  EXPECT_EQ(ends, (std::vector<std::string>{
                      "latitudens longitudeew -> lat,lon",
                      "33.5S 70.25W -> -33.5,-70.25",
                      "51.5N 0.125W -> 51.5,-0.125",
                      "-12 45 -> -12,45",
                      // A position without a fix is still a place; a hemisphere
                      // that is none is no place.
                      "1.5S 2.5E -> -1.5,2.5",
                      "37.5X 127E -> ,",
                      "  -> ,",  // a G-sensor row
                  }));
}

}  // namespace
