// Makes a small demo card with the real maker and reads it back the way the
// player does: data files, recinfo.bin and the clips' pictures.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recordings/recording_data.h"
#include "recordings/recording_kinds.h"
#include "tools/card/card_config.h"
#include "tools/card/card_plan.h"
#include "tools/card/clip_frames.h"
#include "tools/card/frame_signature.h"

namespace {

namespace fs = std::filesystem;

// Runs the maker with `arguments`; its output goes to `log`. Leak checking is off
// for the child: a short-lived tool's leaks are not what these tests look at.
int RunMaker(const std::string& arguments, const fs::path& log) {
  // ZELVIK_MAKE_CARD must be a string literal, since it is joined to the literals next to it at
  // compile time. Paths are single-quoted for the shell, and both stdout and stderr go to the log.
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 '" ZELVIK_MAKE_CARD "' " + arguments + " >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  // A child that did not exit normally, for example one killed by a signal, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  // Reads the whole file as bytes. A file that cannot be opened reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Copies each byte to one char16_t, which gives the right text only for ASCII such as the
// coordinate strings.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Same mapping as in the plan test: 338 and above stay in sector 7. The loaded headingSector must
// agree with it.
int SectorOf(int course) { return course >= 338 ? 7 : (course + 22) / 45; }

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  // Little-endian: the byte at at+3 goes in first and ends up highest, so bytes 20 03 00 00 give
  // 0x320, which is 800.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

class DemoCardTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the folder name keeps parallel runs apart. root_ and clips_ are heap
    // objects created here and deleted in TearDownTestSuite.
    root_ = new fs::path(fs::temp_directory_path() / ("zelvik-demo-card-" + std::to_string(::getpid())));
    fs::remove_all(*root_);
    fs::create_directories(*root_);
    // Must match the command-line arguments (6 clips, 4 fps, 4 seconds), or the planned clips
    // would not be the ones the maker wrote.
    options_ = {6, 4, 4};
    // The maker runs once for the whole suite, and its exit code is kept for every test to check.
    exitCode_ = RunMaker("'" + Card().string() + "' --clips 6 --fps 4 --seconds 4 --jobs 2", *root_ / "maker.log");
    clips_ = new std::vector<card::PlannedClip>(card::PlanCard(options_));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
    delete clips_;
  }
  // If the maker failed, every test stops at once and shows the maker's log.
  void SetUp() override { ASSERT_EQ(exitCode_, 0) << ReadAll(*root_ / "maker.log"); }
  // RecordingTrack is global, so clearing it keeps one test's loaded data from carrying into the
  // next.
  void TearDown() override { RecordingTrack = {}; }

  static fs::path Card() { return *root_ / "card"; }
  static std::string Dcim() { return (Card() / "DCIM").string(); }

  static inline fs::path* root_ = nullptr;
  static inline card::CardOptions options_;
  static inline int exitCode_ = -1;
  static inline std::vector<card::PlannedClip>* clips_ = nullptr;
};

TEST_F(DemoCardTest, LaysOutTheCardItReports) {
  const std::string log = ReadAll(*root_ / "maker.log");
  EXPECT_TRUE(fs::is_regular_file(Dcim() + "/recinfo.bin"));
  EXPECT_TRUE(fs::is_regular_file(Card() / "map-tiles.mbtiles"));
  EXPECT_NE(log.find("map-tiles.mbtiles"), std::string::npos);
  const DeviceConfig settings = card::DemoConfig();
  // config.sys must be the byte image of the DemoConfig struct.
  EXPECT_EQ(ReadAll(Card() / "config.sys"), std::string(reinterpret_cast<const char*>(&settings), sizeof settings));
  for (const card::PlannedClip& clip : *clips_) {
    SCOPED_TRACE(clip.clipName);
    EXPECT_NE(log.find(clip.clipName), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(clip.ClipPath(Dcim())));
    // A data file exists exactly when the plan says the clip has one.
    EXPECT_EQ(fs::exists(clip.DataPath(Dcim())), clip.hasDataFile);
  }
}

TEST_F(DemoCardTest, DataFilesLoadBackAsPlanned) {
  for (const card::PlannedClip& clip : *clips_) {
    SCOPED_TRACE(clip.clipName);
    // The data path is found from the clip's path, as the player finds it.
    LoadRecordingData(DataFilePathFor(clip.ClipPath(Dcim())));
    if (!clip.hasDataFile) {
      EXPECT_EQ(RecordingTrack.loaded, 0);
      continue;
    }
    // Relies on PlanDrive giving the values the maker wrote for the same drive.
    const card::PlannedDrive plan = card::PlanDrive(clip.MakeDrive());
    ASSERT_EQ(RecordingTrack.loaded, 1);
    ASSERT_EQ(RecordingTrack.gpsCount, clip.seconds);
    ASSERT_EQ(RecordingTrack.gsensorCount, 2 * clip.seconds);
    for (int s = 0; s < clip.seconds; ++s) {
      const GpsSample& read = RecordingTrack.gps[s];
      const card::PlannedGps& meant = plan.gps[s];
      EXPECT_EQ(read.fixStatus, static_cast<char16_t>(meant.status)) << s;
      EXPECT_EQ(std::u16string(read.latitudeText), Widen(meant.latitudeText)) << s;
      EXPECT_EQ(std::u16string(read.longitudeText), Widen(meant.longitudeText)) << s;
      EXPECT_EQ(read.speedKmh, meant.speedKmh) << s;
      EXPECT_EQ(read.headingSector, SectorOf(meant.courseDegrees)) << s;
    }
    for (int h = 0; h < 2 * clip.seconds; ++h) {
      // The planned doubles are cast to float and compared exactly.
      EXPECT_EQ(RecordingTrack.gsensor[h].x, static_cast<float>(plan.gsensor[h].x)) << h;
      EXPECT_EQ(RecordingTrack.gsensor[h].y, static_cast<float>(plan.gsensor[h].y)) << h;
      EXPECT_EQ(RecordingTrack.gsensor[h].z, static_cast<float>(plan.gsensor[h].z)) << h;
    }
  }
}

TEST_F(DemoCardTest, RecInfoGivesEachListedClipItsKind) {
  std::array<std::uint8_t, kRecordingKindEntries> kinds{};
  ReadRecordingKindsFile(Dcim() + "/recinfo.bin", kinds);
  for (int folder = 0; folder < card::kClipFolders; ++folder) {
    // The rows as the clip list shows them: the folder's clips sorted by full path.
    std::vector<std::string> rows;
    // Only .avi files count as rows; other files in the folder are skipped.
    for (const auto& entry : fs::directory_iterator(Dcim() + "/" + card::ClipFolderName(folder))) {
      if (entry.path().extension() == ".avi") rows.push_back(entry.path().string());
    }
    // Sorted by full path, so the row index matches the clip list's order.
    std::sort(rows.begin(), rows.end());
    ASSERT_FALSE(rows.empty());
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const auto clip = std::find_if(clips_->begin(), clips_->end(),
                                     [&](const card::PlannedClip& c) { return c.ClipPath(Dcim()) == rows[row]; });
      ASSERT_NE(clip, clips_->end()) << rows[row];
      // Each folder's rows start at kRowsPerFolder times its number, so the third clip of folder 1
      // is entry kRowsPerFolder + 2.
      EXPECT_EQ(kinds[card::kRowsPerFolder * folder + row], static_cast<int>(clip->kind)) << rows[row];
    }
  }
}

TEST_F(DemoCardTest, ClipsAreMjpegAvisWithPcmSound) {
  for (const card::PlannedClip& clip : *clips_) {
    SCOPED_TRACE(clip.clipName);
    const std::string bytes = ReadAll(clip.ClipPath(Dcim()));
    // Even undecodable clips must hold at least 4096 bytes.
    ASSERT_GE(bytes.size(), 4096u);
    if (!clip.decodable) {
      EXPECT_NE(bytes.substr(0, 4), "RIFF");
      continue;
    }
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "AVI ");
    // The first "avih" is the chunk id. Past its 8-byte id and size, the header holds the total
    // frame count at offset 16, the width at 32 and the height at 36.
    const std::size_t main = bytes.find("avih");
    ASSERT_NE(main, std::string::npos);
    EXPECT_EQ(Le32(bytes, main + 8 + 32), 800u);  // dwWidth
    EXPECT_EQ(Le32(bytes, main + 8 + 36), 480u);  // dwHeight
    // A 4-second clip at 4 fps must hold 16 frames.
    EXPECT_EQ(Le32(bytes, main + 8 + 16), static_cast<std::uint32_t>(clip.seconds * options_.fps));  // frames
    EXPECT_NE(bytes.find("MJPG"), std::string::npos);
    const std::size_t audio = bytes.find("auds");
    ASSERT_NE(audio, std::string::npos);
    // Searching from "auds" finds the audio stream's format chunk. The byte after its 8-byte
    // header is the low byte of the format tag.
    const std::size_t format = bytes.find("strf", audio);
    ASSERT_NE(format, std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(bytes[format + 8]), 1);  // WAVE_FORMAT_PCM
  }
}

TEST_F(DemoCardTest, EveryPictureCarriesItsSecond) {
  for (const card::PlannedClip& clip : *clips_) {
    SCOPED_TRACE(clip.clipName);
    std::string error;
    if (!clip.decodable) {
      // An undecodable clip must fail to give a frame and must say why in error.
      EXPECT_FALSE(card::ReadClipFrame(clip.ClipPath(Dcim()), 0.5, 601, 350, &error).has_value());
      EXPECT_FALSE(error.empty());
      continue;
    }
    // Checks the first, middle and last second, each half a second in so the frame sits well
    // inside its second. For a 4-second clip these are seconds 0, 2 and 3.
    for (int second : {0, clip.seconds / 2, clip.seconds - 1}) {
      const auto frame = card::ReadClipFrame(clip.ClipPath(Dcim()), second + 0.5, 601, 350, &error);
      ASSERT_TRUE(frame.has_value()) << error;
      ASSERT_EQ(frame->width, 601);
      ASSERT_EQ(frame->height, 350);
      // The second drawn into each picture must still read back after scaling to 601x350.
      EXPECT_EQ(card::ReadFrameSignature(frame->pixels.data(), frame->width, frame->height, frame->stride), second);
    }
  }
}

TEST(DemoCardMaker, RefusesWhatItCannotDo) {
  const fs::path root = fs::temp_directory_path() / ("zelvik-card-args-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "DCIM");
  // An existing card with its own files and settings, which a run without --replace must not
  // touch.
  std::ofstream(root / "DCIM" / "keep.txt") << "an old card";
  std::ofstream(root / "config.sys") << "the camera's own settings";
  const fs::path log = root.string() + ".log";
  const std::string card = "'" + root.string() + "'";

  // Each of these must fail: no card, clips out of range or not a number, a missing value, seconds
  // out of range, zero jobs, an unknown option, two cards, and the bare card, which already holds
  // DCIM.
  for (const std::string& arguments : {std::string(""), card + " --clips 0", card + " --clips x", card + " --fps",
                                      card + " --seconds 61", card + " --jobs 0", card + " --colour red",
                                      card + " " + card, card}) {
    EXPECT_NE(RunMaker(arguments, log), 0) << arguments;
    // Every failure must write its reason to the log.
    EXPECT_FALSE(ReadAll(log).empty()) << arguments;  // says why
  }
  // Without --replace the old card stays untouched; with it the new card takes its place.
  EXPECT_TRUE(fs::exists(root / "DCIM" / "keep.txt"));
  // With --replace the maker overwrites the existing card.
  EXPECT_EQ(RunMaker(card + " --replace --clips 1 --fps 1 --seconds 1", log), 0) << ReadAll(log);
  EXPECT_FALSE(fs::exists(root / "DCIM" / "keep.txt"));
  EXPECT_TRUE(fs::exists(root / "DCIM" / "recinfo.bin"));
  // An existing config.sys is left as it was, even under --replace.
  EXPECT_EQ(ReadAll(root / "config.sys"), "the camera's own settings");
  fs::remove_all(root);
  // The log sits beside root, not inside it, so it is removed on its own.
  fs::remove(log);
}

}  // namespace
