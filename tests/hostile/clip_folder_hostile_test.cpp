// Clip folders as a card may hold them: thousands of clips, names with spaces
// and characters outside ASCII (or outside any character set), and things that
// are no clips under a clip's name. The program lists, opens and plays them on
// the simulated desktop; it never hangs and never writes to the card.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "clip_list/clip_list_dlg.h"
#include "platform/headless/headless_list_view.h"
#include "playback/playback_clock.h"
#include "playback/screen_dlg.h"
#include "recordings/recording_data.h"
#include "tests/hostile/hostile_card.h"
#include "tests/support/player_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class HostileClipFolder : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    StartPlayer();
  }
  platform::headless::HeadlessListView& View() { return *Backend().ListViews().front(); }
  void ClickRow(int row) { Click(View().View(), View().RowCentre(row)); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int row = 0; row < View().RowCount(); ++row) names.push_back(View().Text(row, 2));
    return names;
  }
  std::map<std::string, std::string> Card() { return hostile::Fingerprint(card / "DCIM"); }
};

TEST_F(HostileClipFolder, ThreeThousandClipsAreListedInOrderWithTheKindsTheTableHasAndWrapAround) {
  hostile::Watchdog watchdog("three thousand clips", 300s);
  constexpr int kClips = 3000;
  // Folder 49's rows 0 to 59 are the last of recinfo.bin's 3000 entries; the rows after have none.
  const fs::path folder = card / "DCIM" / "00049";
  fs::create_directories(folder);
  std::ofstream recinfo(card / "DCIM" / "recinfo.bin", std::ios::binary);
  recinfo << std::string(12, '\0');
  for (int k = 0; k < kClips; ++k) recinfo << '\0' << '\x40';  // kind 1 everywhere
  recinfo.close();
  char name[64];
  for (int i = kClips; i >= 1; --i) {  // written in reverse, so that the listing must sort
    std::snprintf(name, sizeof name, "NOR_%04d_20261210_083000.avi", i);
    std::ofstream(folder / name) << "a clip that is never opened";
  }
  const auto before = Card();

  List().ListFolder(folder.string());
  ASSERT_EQ(List().itemCount, kClips);
  ASSERT_EQ(View().RowCount(), kClips);
  EXPECT_EQ(View().Text(0, 2), "NOR_0001_20261210_083000.avi");
  EXPECT_EQ(View().Text(kClips - 1, 2), "NOR_3000_20261210_083000.avi");
  EXPECT_EQ(View().Text(kClips - 1, 1), "2026.12.10");
  EXPECT_EQ(View().Image(59), 1);
  EXPECT_EQ(View().Image(60), 0);
  EXPECT_EQ(View().Image(kClips - 1), 0);

  // The last row's next is the first; the first's previous is the last.
  const std::string last = MakeClip("DCIM/00049/NOR_3000_20261210_083000.avi", 2.3);
  const std::string first = MakeClip("DCIM/00049/NOR_0001_20261210_083000.avi", 2.3);
  // The user goes to the end of the list with the End key and clicks the last row.
  ClickRow(0);
  Advance(1000);
  PressKey(platform::Key::End);
  ClickRow(kClips - 1);
  Advance(1000);
  EXPECT_EQ(Graph().Path(), last);
  Click(player->ffButton);
  Advance(500);
  EXPECT_EQ(List().selectedIndex, 0);
  EXPECT_EQ(Graph().Path(), first);
  Click(player->rewButton);
  Advance(500);
  EXPECT_EQ(List().selectedIndex, kClips - 1);
  EXPECT_TRUE(MessageBoxTexts().empty());
  auto after = Card();
  for (const std::string& clip : {first, last}) after.erase(fs::relative(clip, card / "DCIM").string());
  auto expected = before;
  for (const std::string& clip : {first, last}) expected.erase(fs::relative(clip, card / "DCIM").string());
  EXPECT_EQ(after, expected);
}

// Each name is listed as it stands, dated from its third part, and its data
// file is found by replacing its first three characters and its extension.
struct NamedClip {
  const char* what;
  std::string folder;  // under DCIM
  std::string clip;
  std::string data;    // the data file's name the camera would give it
  const char* date;  // empty: from the file's time
};

const NamedClip kNames[] = {
    {"spaces", "00000", "NOR 0001 20261210 083000.avi", "dat 0001 20261210 083000.dat", ""},
    {"a copy's suffix", "00000", "NOR_0001_20261211_083000 (1).avi", "dat_0001_20261211_083000 (1).dat",
     "2026.12.11"},
    {"Hangul", "00000", "주행_0001_20261212_083000.avi", "dat0001_20261212_083000.dat", "2026.12.12"},
    {"an upper-case extension and umlauts", "00000", "Ünfäll_0001_20261213_083000.AVI",
     "datäll_0001_20261213_083000.dat", "2026.12.13"},
    {"Latin-1 bytes, no UTF-8", "00000", "\xe9t\xe9_0001_20261214_083000.avi", "dat_0001_20261214_083000.dat",
     "2026.12.14"},
    {"a folder of spaces and Hangul", "00000 복사본", "NOR_0001_20261215_083000.avi", "dat_0001_20261215_083000.dat",
     "2026.12.15"},
    {"a name of three characters", "00000", "abc.avi", "dat.dat", ""},
};

TEST_F(HostileClipFolder, NamesWithSpacesAndCharactersOutsideAsciiAreListedOpenedAndFindTheirData) {
  hostile::Watchdog watchdog("unusual names", 60s);
  for (const NamedClip& n : kNames) {
    SCOPED_TRACE(n.what);
    const fs::path folder = card / "DCIM" / n.folder;
    List().ClearList();
    const std::string clip = MakeClip("DCIM/" + n.folder + "/" + n.clip, 3.3);
    std::ofstream data(folder / n.data);
    for (int second = 0; second < 4; ++second) data << "GPS,083000,101226,A,37.5,N,127.0,E,64,90\n";
    data.close();
    const auto before = Card();

    List().ListFolder(folder.string());
    ASSERT_EQ(Names(), std::vector<std::string>{n.clip});
    if (*n.date != '\0') {
      EXPECT_EQ(View().Text(0, 1), n.date);
    }
    EXPECT_EQ(DataFilePathFor(clip), (folder / n.data).string());
    ClickRow(0);
    Advance(1000);
    EXPECT_EQ(Graph().Path(), clip);
    EXPECT_EQ(RecordingTrack.loaded, 1);
    EXPECT_EQ(SpeedOnScreen(), "064");
    Click(player->playButton);
    EXPECT_TRUE(AdvanceUntil([] { return PlaybackClock.currentSecond >= 2; }, 5000));
    Click(player->stopButton);
    Advance(500);
    EXPECT_EQ(Card(), before);
    fs::remove_all(card / "DCIM");
  }
  EXPECT_TRUE(MessageBoxTexts().empty());
}

// The folder's name gives its number, and its rows' kinds are read from
// recinfo.bin at 60 entries a folder: a name that is no number counts as folder
// 0, and a number whose entries lie outside the table's 3000 gives normal clips.
TEST_F(HostileClipFolder, FolderNumbersOutsideTheKindsTableGiveNormalClips) {
  fs::create_directories(card / "DCIM");
  std::ofstream recinfo(card / "DCIM" / "recinfo.bin", std::ios::binary);
  recinfo << std::string(12, '\0');
  for (int k = 0; k < 3000; ++k) recinfo << '\0' << '\x80';  // kind 2 everywhere
  recinfo.close();
  const struct {
    const char* folder;
    int kind;
  } folders[] = {{"-0001", 0}, {"99999", 0}, {"2147483647", 0}, {"abcde", 2}, {"0004x", 2}, {" +49", 2}, {"00050", 0}};
  for (const auto& f : folders) {
    SCOPED_TRACE(f.folder);
    List().ClearList();
    const std::string clip = MakeClip(std::string("DCIM/") + f.folder + "/NOR_0001_20261210_083000.avi", 2.3);
    List().ListFolder((card / "DCIM" / f.folder).string());
    ASSERT_EQ(View().RowCount(), 1);
    EXPECT_EQ(View().Image(0), f.kind);
    ClickRow(0);
    Advance(1000);
    EXPECT_EQ(Graph().Path(), clip);
    EXPECT_EQ(player->clipLengthCode, f.kind);
  }
}

// A folder named like a clip is not listed; a FIFO, a link to nowhere and a
// link to a device are listed (they are no folders) but open nothing: the video
// stays hidden, as for a listed clip that is gone, and playback stops there.
TEST_F(HostileClipFolder, ThingsThatAreNoClipsUnderAClipsNameOpenNothingAndNeverWait) {
  hostile::Watchdog watchdog("no clips under clip names", 60s);
  const fs::path folder = card / "DCIM" / "00000";
  const std::string good = MakeClip("DCIM/00000/NOR_0001_20261210_083000.avi", 2.3);
  fs::create_directories(folder / "NOR_0002_20261210_083100.avi");
  ASSERT_EQ(::mkfifo((folder / "NOR_0003_20261210_083200.avi").c_str(), 0600), 0);
  fs::create_symlink("nowhere.avi", folder / "NOR_0004_20261210_083300.avi");
  fs::create_symlink("/dev/zero", folder / "NOR_0005_20261210_083400.avi");
  const auto before = Card();

  List().ListFolder(folder.string());
  ASSERT_EQ(Names(), (std::vector<std::string>{"NOR_0001_20261210_083000.avi", "NOR_0003_20261210_083200.avi",
                                               "NOR_0004_20261210_083300.avi", "NOR_0005_20261210_083400.avi"}));
  for (int row : {1, 2, 3}) {
    SCOPED_TRACE(row);
    ClickRow(row);
    Advance(1000);
    EXPECT_EQ(List().selectedIndex, row);
    EXPECT_FALSE(Engine().IsVisible());
    EXPECT_FALSE(Engine().HasMediaControl());
    // A double click plays what the click opened: nothing.
    DoubleClick(View().View(), View().RowCentre(row));
    Advance(1000);
    EXPECT_FALSE(Engine().HasMediaControl());
  }
  // The good clip plays to its end; the next row opens nothing and playback stops.
  ClickRow(0);
  Advance(1000);
  Click(player->playButton);
  ASSERT_TRUE(AdvanceUntil([&] { return !Engine().HasMediaControl(); }, 10'000)) << "the end was never reached";
  EXPECT_EQ(List().selectedIndex, 1);
  EXPECT_FALSE(Engine().IsVisible());
  // The tick runs on over no clip and does nothing.
  Advance(5000);
  EXPECT_FALSE(Engine().HasMediaControl());
  EXPECT_EQ(List().selectedIndex, 1);
  EXPECT_TRUE(MessageBoxTexts().empty());
  EXPECT_EQ(Card(), before);
}

}  // namespace
