// Data files a careless, broken or malicious source could put beside a clip,
// played through the whole player on the simulated desktop: the clip is opened
// by a click, played to its end and on into the next clip. Whatever the file
// holds, the player neither crashes nor hangs, says nothing, writes nothing to
// the card, and passes the map pages nothing but plain decimal numbers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "clip_list/clip_list_dlg.h"
#include "platform/headless/headless_list_view.h"
#include "playback/playback_clock.h"
#include "recordings/recording_data.h"
#include "tests/hostile/hostile_card.h"
#include "tests/support/player_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Builds a GPS line with fixed time and date fields and N/E hemisphere letters; for example
// Gps("A", "37.5", "127.0", "57", "90") gives "GPS,083000,101226,A,37.5,N,127.0,E,57,90".
std::string Gps(const std::string& status, const std::string& latitude, const std::string& longitude,
                const std::string& speed, const std::string& course) {
  return "GPS,083000,101226," + status + "," + latitude + ",N," + longitude + ",E," + speed + "," + course;
}
// Builds a G-sensor line whose three axis values follow two fixed fields.
std::string G(const std::string& x, const std::string& y, const std::string& z) {
  return "GsensorData,1,2," + x + "," + y + "," + z;
}
// Puts `end` after every line, the last included, so the CRLF and bare-CR cases differ only in
// their line ends.
std::string Lines(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}
// Gives an empty string when `times` is zero or less.
std::string Repeat(const std::string& line, int times, const std::string& end = "\n") {
  std::string text;
  for (int i = 0; i < times; ++i) text += line + end;
  return text;
}
// Seeded, so each run writes the same bytes; they may include NULs, CRs and LFs.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

using LayOut = std::function<void(const fs::path& dataPath)>;
// Writes the string as it stands, embedded NULs included, since a std::string is streamed by its
// full size.
LayOut Bytes(std::string bytes) {
  return [bytes = std::move(bytes)](const fs::path& path) { std::ofstream(path, std::ios::binary) << bytes; };
}

// `loaded`, `gpsCount` and `gsensorCount` are what RecordingTrack must hold once the clip is open;
// cases where no regular file stands in the data file's place expect `loaded` to be 0.
struct DataFileCase {
  const char* name;
  LayOut layOut;
  int loaded;
  int gpsCount;
  int gsensorCount;
  const char* speedAtStart;  // the speed digits once the clip is open
};

// Lets gtest name a failing case by its name rather than dumping its bytes.
void PrintTo(const DataFileCase& c, std::ostream* out) { *out << c.name; }

// Its speed field of 57 is why most cases expect "057" on screen.
const std::string kGood = Gps("A", "37.5", "127.0", "57", "90");
// A GPS line with NULs and bytes of no character set inside its fields.
constexpr char kBinaryLine[] = "GPS,\0\xff,\x01,A\0,37.5\0junk,N,127\xfe,E,57,90\n";

// The expected counts are what the player keeps, not what the file holds; for example
// HundredsOfLines writes 700 GPS and 1400 G-sensor lines but expects 120 and 240.
const DataFileCase kCases[] = {
    {"CrLfLineEnds", Bytes(Lines({kGood, kGood, G("0.1", "-0.2", "1.0")}, "\r\n")), 1, 2, 1, "057"},
    {"BareCarriageReturnsMakeOneLongLine", Bytes(Lines({kGood, kGood, kGood}, "\r")), 1, 1, 0, "057"},
    {"HundredsOfLines", Bytes(Repeat(kGood, 700) + Repeat(G("1", "1", "1"), 1400)), 1, 120, 240, "057"},
    {"AFieldOfAHundredThousandCharactersDropsItsLine",
     Bytes(Gps("A", std::string(100'000, '7'), "127.0", "99", "0") + "\n" + kGood + "\n"), 1, 1, 0, "057"},
    {"AMegabyteWithoutALineEnd", Bytes("GPS," + std::string(1 << 20, '9')), 1, 0, 0, "000"},
    {"PositionsLongerThanTheirFieldAreCut",
     Bytes(Gps("A", "37." + std::string(400, '1'), "127." + std::string(400, '2'), "57", "0") + "\n"), 1, 1, 0,
     "057"},
    {"BinaryBytesAndNulsInsideLines",
     Bytes(RandomBytes(4096, 7) + "\n" + std::string(kBinaryLine, sizeof kBinaryLine - 1) + kGood +
           "\n"),
     1, 2, 0, "057"},
    {"RandomBytesOnly", Bytes(RandomBytes(64 * 1024, 11)), 1, 0, 0, "000"},
    {"ExtremeNumbers",
     Bytes(Lines({Gps("A", "-90.000000", "-180.000000", "99999999999999999999", "-99999999999999999999"),
                  Gps("A", "1e308", "-1e308", "-2147483648", "2147483647"),
                  G("1e308", "-1e308", "1e-320"), G("inf", "-inf", "nan"), G("3.4e38", "-3.5e38", "0x1p99")},
                 "\n")),
     1, 2, 3, "047"},
    {"NonNumericValues",
     Bytes(Lines({Gps("fix", "north", "east", "fast", "left"), G("up", "down", "--")}, "\n")), 1, 1, 1, "000"},
    {"TextsThatTryToLeaveTheScript",
     Bytes(Lines({Gps("A", "37.5');alert(1);//", "</script><script>alert(2)</script>", "57", "90"),
                  Gps("A", "37.5\",\"1", "127.0\\", "57", "90"), Gps("A", "37.5\\u0027", "${alert(3)}", "57", "90"),
                  Gps("A", "37.5\n", "127.0", "57", "90")},
                 "\n")),
     1, 4, 0, "057"},
    {"Empty", Bytes(""), 1, 0, 0, "000"},
    {"AFolderInItsPlace", [](const fs::path& path) { fs::create_directory(path); }, 0, 0, 0, "000"},
    {"AFifoInItsPlace", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, 0, 0, 0, "000"},
    {"ALinkToADevice", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, 0, 0, 0, "000"},
    {"ALinkToNowhere", [](const fs::path& path) { fs::create_symlink("nowhere.dat", path); }, 0, 0, 0, "000"},
};

class HostileDataFile : public PlayerTest, public ::testing::WithParamInterface<DataFileCase> {
 protected:
  // The player's list is taken to be the first list view the backend made.
  platform::headless::HeadlessListView& View() { return *Backend().ListViews().front(); }
  // Clicks the row's centre, so the clip opens the way a user's click opens it.
  void ClickRow(int row) { Click(View().View(), View().RowCentre(row)); }
};

// Only digits, '.' and '-' pass, so "37.5" passes while "1e308", "nan" or any quote fails; an
// empty argument fails too.
bool PlainNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789.-") == std::string::npos;
}

TEST_P(HostileDataFile, PlaysThroughWithoutAWordAndLeavesTheCardAsItWas) {
  const DataFileCase& c = GetParam();
  hostile::Watchdog watchdog(c.name, 120s);
  StartPlayer();
  // The clip is made before its data file is laid out, so the data file's path comes from the
  // clip's.
  const std::string clip = MakeClip("DCIM/00000/NOR_0001_20261210_083000.avi", 3.3);
  const std::string next = MakeClip("DCIM/00000/NOR_0002_20261210_083100.avi", 3.3);
  // The next clip gets a good file with speed 88, so "088" later shows that the player moved past
  // the hostile file.
  WriteDataFile(next, std::vector<GpsLine>(4, GpsLine{'A', "37.6", "127.1", 88, 0}), {});
  c.layOut(DataFilePathFor(clip));
  // Taken after every file is laid out, so any write by the player changes it.
  const auto before = hostile::Fingerprint(card / "DCIM");

  List().ListFolder((card / "DCIM" / "00000").string());
  ClickRow(0);
  // One simulated second lets the open and the data load finish before the track is checked.
  Advance(1000);
  EXPECT_EQ(RecordingTrack.loaded, c.loaded);
  EXPECT_EQ(RecordingTrack.gpsCount, c.gpsCount);
  EXPECT_EQ(RecordingTrack.gsensorCount, c.gsensorCount);
  EXPECT_EQ(SpeedOnScreen(), c.speedAtStart);

  Click(player->playButton);
  // Both conditions are needed: the selection moves to row 1 when the next clip opens, and second
  // 1 shows that it plays.
  ASSERT_TRUE(AdvanceUntil([&] { return List().selectedIndex == 1 && PlaybackClock.currentSecond >= 1; }, 30'000))
      << "the clip did not play on into the next";
  EXPECT_EQ(SpeedOnScreen(), "088");

  EXPECT_TRUE(MessageBoxTexts().empty());
  // Every argument of every call the map pages received must be a plain number, whatever the data
  // file held.
  for (auto* browser : Backend().Browsers())
    for (const auto& call : browser->Calls())
      for (const std::string& argument : call.arguments)
        EXPECT_TRUE(PlainNumber(argument)) << call.name << "(" << argument << ")";
  EXPECT_EQ(hostile::Fingerprint(card / "DCIM"), before);
}

// Each case runs as its own test, named after the case.
INSTANTIATE_TEST_SUITE_P(Cases, HostileDataFile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
