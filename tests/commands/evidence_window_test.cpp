// Evidence of a window that runs across clips: the excerpt read back by
// GStreamer's discoverer, its AVI index and its first and last decoded frames,
// and played by mpv;
// the telemetry by Python's CSV reader; and what a command that cannot do its
// work leaves behind: nothing.

#include <sys/mount.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clip_pictures.h"
#include "tests/commands/card_fixture.h"
#include "tests/commands/mpv_playback.h"
#include "tools/card/frame_signature.h"

namespace commands {
namespace {

constexpr int kFps = 5;  // CardTest's clips

// The excerpt's length as GStreamer's discoverer reads it, in seconds; -1 when it cannot.
double DiscoveredSeconds(const fs::path& file) {
  const ProgramRun run = RunProgram({"gst-discoverer-1.0", file.string()});
  const std::size_t at = run.out.find("Duration: ");
  int hours = 0, minutes = 0;
  double seconds = 0;
  if (run.status != 0 || at == std::string::npos ||
      std::sscanf(run.out.c_str() + at, "Duration: %d:%d:%lf", &hours, &minutes, &seconds) != 3)
    return -1;
  return hours * 3600 + minutes * 60 + seconds;
}

// The video frames the AVI's index lists.
int IndexedFrames(const fs::path& file) {
  const ProgramRun run = RunProgram(
      {"python3", "-c",
       "import struct,sys\n"
       "d = open(sys.argv[1], 'rb').read()\n"
       "i = d.find(b'idx1')\n"
       "n = struct.unpack('<I', d[i+4:i+8])[0]\n"
       "print(sum(1 for k in range(i+8, i+8+n, 16) if d[k+2:k+4] in (b'dc', b'db')))",
       file.string()});
  return run.status == 0 ? std::stoi(run.out) : -1;
}

std::optional<int> SecondOfPictureAt(const fs::path& file, double seconds) {
  std::string error;
  const std::optional<platform::ClipPicture> picture =
      platform::CreateClipPictureReader()->PictureAt(file.string(), seconds, error);
  if (!picture) return std::nullopt;
  const platform::Bitmap& p = picture->picture;
  return card::ReadFrameSignature(p.Bytes(), p.Width(), p.Height(), p.Stride());
}

// The (clip, second) of each GPS line of telemetry.csv.
std::vector<std::string> GpsRows(const fs::path& file) {
  const ProgramRun run = RunProgram({"python3", "-c",
                                     "import csv,sys\n"
                                     "for r in csv.DictReader(open(sys.argv[1], newline='')):\n"
                                     "  if r['record'] == 'GPS': print(r['clip'][:3] + ' ' + r['second'])",
                                     file.string()});
  return TextLines(run.out);
}

bool LeftNothingBeside(const fs::path& folder) {
  if (fs::exists(folder)) return false;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.parent_path()))
    if (entry.path().filename().string().find(".part-") != std::string::npos) return false;
  return true;
}

class EvidenceWindowTest : public CardTest {};

TEST_F(EvidenceWindowTest, TheExcerptIsTheWindowCutFromEachClipItTouchesAndJoined) {
  // The card's first journey: NOR_0001, EVT_0002 and MAN_0003, 24 s each, back to back.
  const fs::path bare = Root() / "card-without-event";
  fs::remove_all(bare);
  fs::copy(Root() / "card", bare, fs::copy_options::recursive);
  fs::remove(bare / "DCIM" / "00000" / Clips()[1].clipName);
  const struct {
    const char* what;
    fs::path clip;
    std::vector<std::string> window;
    double seconds;  // of the excerpt
    int firstSecond, lastSecond;  // shown by its first and last frames
    std::vector<std::string> gps;  // the first and last GPS rows of telemetry.csv
    std::string note;              // said on standard error
    bool mpv = false;              // played by mpv too
  } cases[] = {
      {"inside one clip", ClipPath(Clips()[1]), {"--at", "12", "--before", "5", "--after", "5"}, 10, 7, 16,
       {"EVT 7", "EVT 16"}, ""},
      {"across two", ClipPath(Clips()[0]), {"--at", "20", "--before", "5", "--after", "10"}, 15, 15, 5,
       {"NOR 15", "EVT 5"}, "", true},
      {"across three, 30 s either side", ClipPath(Clips()[1]), {"--at", "12"}, 60, 6, 17, {"NOR 6", "MAN 17"}, ""},
      {"at the journey's start", ClipPath(Clips()[0]), {"--at", "3"}, 33, 0, 8, {"NOR 0", "EVT 8"},
       "starts where the journey starts"},
      {"at the journey's end", ClipPath(Clips()[2]), {"--at", "20", "--before", "10"}, 14, 10, 23,
       {"MAN 10", "MAN 23"}, "ends where the journey ends"},
      {"with the next clip missing", bare / "DCIM" / "00000" / Clips()[0].clipName,
       {"--at", "20", "--before", "10", "--after", "10"}, 14, 10, 23, {"NOR 10", "NOR 23"},
       "ends where the journey ends"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path package = Root() / "window";
    fs::remove_all(package);
    std::vector<std::string> words = {"evidence", c.clip.string(), "-o", package.string()};
    words.insert(words.end(), c.window.begin(), c.window.end());
    const ProgramRun run = RunPlayer(words);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("cutting the excerpt"), std::string::npos) << run.err;
    if (!c.note.empty()) {
      EXPECT_NE(run.err.find(c.note), std::string::npos) << run.err;
    }

    const fs::path excerpt = package / "excerpt.avi";
    EXPECT_NEAR(DiscoveredSeconds(excerpt), c.seconds, 0.01);
    if (c.mpv) ExpectMpvPlaysToTheEnd(excerpt, DiscoveredSeconds(excerpt), 1.0 / kFps);
    EXPECT_EQ(IndexedFrames(excerpt), static_cast<int>(std::lround(c.seconds * kFps)));
    EXPECT_EQ(SecondOfPictureAt(excerpt, 0), c.firstSecond);
    EXPECT_EQ(SecondOfPictureAt(excerpt, c.seconds - 0.5 / kFps), c.lastSecond);
    const std::vector<std::string> gps = GpsRows(package / "telemetry.csv");
    ASSERT_FALSE(gps.empty());
    EXPECT_EQ((std::vector<std::string>{gps.front(), gps.back()}), c.gps);
    EXPECT_EQ(static_cast<double>(gps.size()), c.seconds);
    const ProgramRun verify = RunPlayer({"verify", package.string()});
    EXPECT_EQ(verify.status, 0) << verify.out;
  }
}

TEST_F(EvidenceWindowTest, AWindowThatTouchesAClipThatCannotBeReadMakesNoPackage) {
  // NOR_0005 (no data file) is followed by NOR_0006, which is garbage bytes.
  const fs::path package = Root() / "unreadable";
  const ProgramRun run =
      RunPlayer({"evidence", ClipPath(Clips()[4]).string(), "--at", "20", "--after", "10", "-o", package.string()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find(Clips()[5].clipName), std::string::npos) << run.err;
  EXPECT_TRUE(LeftNothingBeside(package));
}

TEST_F(EvidenceWindowTest, WindowSidesMustBeSecondsInRange) {
  for (const char* side : {"-1", "1e9", "ten", "nan", "inf", "0x10"}) {
    SCOPED_TRACE(side);
    const fs::path package = Root() / "bad-window";
    const ProgramRun run = RunPlayer(
        {"evidence", ClipPath(Clips()[0]).string(), "--at", "3", "--before", side, "-o", package.string()});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(TextLines(run.err).size(), 1u) << run.err;
    EXPECT_TRUE(LeftNothingBeside(package));
  }
}

// A folder of its own on a small file system that the test mounts (as root).
class SmallDisk {
 public:
  SmallDisk(const fs::path& where, const std::string& options) : where_(where) {
    fs::create_directories(where);
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount(where_.c_str());
  }
  bool Mounted() const { return mounted_; }

 private:
  fs::path where_;
  bool mounted_ = false;
};

TEST_F(EvidenceWindowTest, AFullOrReadOnlyDiskLeavesNoPackageBehind) {
  for (const auto& [what, options] : {std::pair{"full", "size=1m"}, std::pair{"read-only", "size=8m"}}) {
    SCOPED_TRACE(what);
    const fs::path disk = Root() / (std::string("disk-") + what);
    SmallDisk mounted(disk, options);
    if (!mounted.Mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    if (std::string(what) == "read-only") ::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options);
    const fs::path package = disk / "package";
    const ProgramRun run = RunPlayer({"evidence", ClipPath(Clips()[0]).string(), "--at", "3", "-o", package.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(disk.string()), std::string::npos) << run.err;
    EXPECT_TRUE(LeftNothingBeside(package));
  }
}

}  // namespace
}  // namespace commands
