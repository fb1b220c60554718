// Trips exported from a made card and read back by GIS tools (gpsbabel, GDAL's
// ogrinfo) and Python's CSV reader, compared with the card's own data files.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/commands/card_fixture.h"

namespace commands {
namespace {

// The demo camera's config.sys sets its clock to GMT +9:00.
constexpr int kCardUtcOffsetSeconds = 9 * 3600;

struct Sample {
  double latitude = 0;
  double longitude = 0;
  std::string utc;  // 2026-12-09T23:30:01Z, "-" for none
  double speedKmh = 0;
  double courseDegrees = 0;
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

// The clip's start from its name (KIND_NUMBER_YYYYMMDD_HHMMSS.avi) in seconds since 1970, as UTC.
std::time_t StartUtc(const std::string& clipName) {
  std::tm t{};
  EXPECT_EQ(std::sscanf(clipName.c_str() + 9, "%4d%2d%2d_%2d%2d%2d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                        &t.tm_min, &t.tm_sec),
            6);
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  return timegm(&t) - kCardUtcOffsetSeconds;
}

std::string UtcText(std::time_t time) {
  char text[32];
  std::tm t{};
  gmtime_r(&time, &t);
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &t);
  return text;
}

// The samples with a fix of a clip's data file, as the file has them.
std::vector<Sample> FixesOf(const card::PlannedClip& clip, const std::string& data, int* withoutFix = nullptr) {
  std::vector<Sample> samples;
  int second = 0;
  std::stringstream lines(data);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = Fields(line);
    if (f.empty() || f[0] != "GPS") continue;
    const int at = second++;
    if (f[3] != "A") {
      if (withoutFix) ++*withoutFix;
      continue;
    }
    samples.push_back({std::stod(f[4]) * (f[5] == "S" ? -1 : 1), std::stod(f[6]) * (f[7] == "W" ? -1 : 1),
                       UtcText(StartUtc(clip.clipName) + at), std::stod(f[8]), std::stod(f[9])});
  }
  return samples;
}

// The samples a GIS tool (gpsbabel or GDAL's ogrinfo) reads from an export;
// NaN for a speed or course it does not read.
std::vector<Sample> ReadBack(const std::string& peer, const std::string& format, const fs::path& file) {
  const ProgramRun run = RunProgram(
      {"python3", std::string(ZELVIK_SOURCE_DIR) + "/tests/commands/read_back.py", peer, format, file.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<Sample> samples;
  for (const std::string& line : TextLines(run.out)) {
    std::istringstream fields(line);
    Sample sample;
    std::string speed, course;
    fields >> sample.latitude >> sample.longitude >> sample.utc >> speed >> course;
    sample.speedKmh = speed == "-" ? NAN : std::stod(speed);
    sample.courseDegrees = course == "-" ? NAN : std::stod(course);
    samples.push_back(sample);
  }
  return samples;
}

// What a tool reads of one format beside the positions, which every one reads.
struct PeerReads {
  const char* peer;
  const char* format;
  bool time;
  bool speedAndCourse;
};

const PeerReads kPeerReads[] = {
    {"ogrinfo", "gpx", true, true},
    {"ogrinfo", "kml", true, true},
    {"ogrinfo", "csv", true, true},
    {"ogrinfo", "geojson", true, true},
    // gpsbabel (1.8) reads a point's speed and course from GPX only as GPX
    // 1.0's own elements, which GPX 1.1 does not allow, and from no extension;
    // nor from KML's extended data; of GeoJSON only the positions. The CSV,
    // whose G-sensor rows hold no position, its unicsv reader refuses whole.
    {"gpsbabel", "gpx", true, false},
    {"gpsbabel", "kml", true, false},
    {"gpsbabel", "geojson", false, false},
};

class TripExportTest : public CardTest {
 protected:
  // The fixes of the clips of a folder that have a data file, in time order.
  static std::vector<Sample> FolderFixes(int folder, int* withoutFix = nullptr) {
    std::vector<const card::PlannedClip*> clips;
    for (const card::PlannedClip& clip : Clips())
      if (clip.folder == folder && clip.hasDataFile) clips.push_back(&clip);
    std::sort(clips.begin(), clips.end(), [](auto* a, auto* b) { return a->startOfDay < b->startOfDay; });
    std::vector<Sample> fixes;
    for (const card::PlannedClip* clip : clips) {
      const std::vector<Sample> more = FixesOf(*clip, ReadAll(DataPath(*clip)), withoutFix);
      fixes.insert(fixes.end(), more.begin(), more.end());
    }
    return fixes;
  }
};

void ExpectSameSamples(const std::vector<Sample>& read, const std::vector<Sample>& meant,
                       const PeerReads& reads = kPeerReads[0]) {
  ASSERT_EQ(read.size(), meant.size());
  for (std::size_t i = 0; i < meant.size(); ++i) {
    SCOPED_TRACE("sample " + std::to_string(i) + " at " + meant[i].utc);
    EXPECT_NEAR(read[i].latitude, meant[i].latitude, 1e-6);
    EXPECT_NEAR(read[i].longitude, meant[i].longitude, 1e-6);
    EXPECT_EQ(read[i].utc, reads.time ? meant[i].utc : "-");
    if (reads.speedAndCourse) {
      // GPX carries metres a second to the millimetre.
      EXPECT_NEAR(read[i].speedKmh, meant[i].speedKmh, 0.003);
      EXPECT_EQ(read[i].courseDegrees, meant[i].courseDegrees);
    } else {
      EXPECT_TRUE(std::isnan(read[i].speedKmh) && std::isnan(read[i].courseDegrees));
    }
  }
}

// A clip, and a journey of a folder's clips, written in every format and read
// back by each tool that reads the format: every fix where the data file has
// it, in UTC; GPX valid against the GPX 1.1 schema.
TEST_F(TripExportTest, ClipAndJourneyReadBackByGisToolsAsTheDataFilesSay) {
  int withoutFix = 0;
  const card::PlannedClip& clip = Clips()[1];
  struct Source {
    const char* name;
    fs::path path;
    std::vector<Sample> fixes;
  };
  const Source sources[] = {{"clip", ClipPath(clip), FixesOf(clip, ReadAll(DataPath(clip)))},
                            {"journey", Folder(0), FolderFixes(0, &withoutFix)}};
  ASSERT_GT(sources[1].fixes.size(), 60u);
  ASSERT_GT(withoutFix, 0) << "the card should have seconds without a fix, which tracks leave out";
  for (const Source& source : sources) {
    for (const std::string format : {"gpx", "kml", "csv", "geojson"}) {
      SCOPED_TRACE(std::string(source.name) + " as " + format);
      const fs::path file = Root() / (std::string(source.name) + "." + format);
      const ProgramRun run = RunPlayer({"export", source.path.string(), "--format", format, "-o", file.string()});
      ASSERT_EQ(run.status, 0) << run.err;
      if (format == "gpx") {
        const ProgramRun valid = RunProgram({"xmllint", "--noout", "--schema",
                                             std::string(ZELVIK_SOURCE_DIR) + "/tests/commands/schemas/gpx-1.1.xsd",
                                             file.string()});
        EXPECT_EQ(valid.status, 0) << valid.err;
        EXPECT_NE(ReadAll(file).find("<desc>Times are UTC; the camera's clock runs at UTC+09:00.</desc>"),
                  std::string::npos);
      }
      for (const PeerReads& reads : kPeerReads) {
        if (reads.format != format) continue;
        SCOPED_TRACE(reads.peer);
        ExpectSameSamples(ReadBack(reads.peer, format, file), source.fixes, reads);
      }
    }
  }
}

TEST_F(TripExportTest, OneClipToStandardOutput) {
  const card::PlannedClip& clip = Clips()[1];
  const ProgramRun run = RunPlayer({"export", ClipPath(clip).string(), "--format", "gpx"});
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path file = Root() / "clip.gpx";
  WriteAll(file, run.out);
  ExpectSameSamples(ReadBack("ogrinfo", "gpx", file), FixesOf(clip, ReadAll(DataPath(clip))));
}

// A data line with its numbers written alike ("%.9g"), as the CSV's reader below writes them.
std::string WithNumbersAlike(const std::string& line) {
  std::vector<std::string> f = Fields(line);
  const std::vector<int> numbers = f[0] == "GPS" ? std::vector<int>{4, 6, 8, 9} : std::vector<int>{3, 4, 5};
  f.resize(f[0] == "GPS" ? 10 : 6);
  for (int n : numbers) {
    if (f[n].empty()) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", std::stod(f[n]));
    f[n] = text;
  }
  std::string joined;
  for (const std::string& field : f) joined += (joined.empty() ? "" : ",") + field;
  return f[0] + joined.substr(f[0].size());
}

TEST_F(TripExportTest, CsvKeepsEveryLineOfEveryField) {
  const card::PlannedClip& clip = Clips()[0];
  const fs::path file = Root() / "clip.csv";
  const ProgramRun run = RunPlayer({"export", ClipPath(clip).string(), "-o", file.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // Python's CSV reader gives the rows back as data lines: field for field,
  // positions without a fix included.
  const ProgramRun rows = RunProgram(
      {"python3", "-c",
       "import csv,sys\n"
       "n = lambda x: '%.9g' % float(x) if x else ''\n"
       "for r in csv.DictReader(open(sys.argv[1], newline='')):\n"
       "  if r['record'] == 'GPS':\n"
       "    f = [r['camera_date'], r['status'], n(r['latitude']), r['ns'], n(r['longitude']), r['ew'],"
       " n(r['speed_kmh']), n(r['course_deg'])]\n"
       "  else:\n"
       "    f = [r['sample'], n(r['x_g']), n(r['y_g']), n(r['z_g'])]\n"
       "  print(','.join([r['record'], r['camera_time']] + f))",
       file.string()});
  ASSERT_EQ(rows.status, 0) << rows.err;
  std::vector<std::string> lines;
  for (std::string line : TextLines(ReadAll(DataPath(clip)))) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("GPS,") || line.starts_with("GsensorData,")) lines.push_back(WithNumbersAlike(line));
  }
  ASSERT_EQ(lines.size(), 3u * clip.seconds);
  EXPECT_EQ(TextLines(rows.out), lines);
}

TEST_F(TripExportTest, AFolderWithFaultyClipsGivesWhatIsSoundAndSaysWhatIsNot) {
  const card::PlannedClip* withoutData = nullptr;
  for (const card::PlannedClip& clip : Clips())
    if (!clip.hasDataFile) withoutData = &clip;
  ASSERT_NE(withoutData, nullptr);
  const fs::path file = Root() / "folder1.geojson";
  const ProgramRun run = RunPlayer({"export", Folder(withoutData->folder).string(), "-o", file.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find(withoutData->clipName), std::string::npos) << run.err;
  ExpectSameSamples(ReadBack("ogrinfo", "geojson", file), FolderFixes(withoutData->folder));
}

}  // namespace
}  // namespace commands
