// Evidence of clips whose video is H.264, as cameras that record it write
// them (AVI, with PCM sound): the excerpt cannot start between key frames, so
// it starts at the one at or before the window and the report says where; the
// frames are copied, never coded again.

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/clip_pictures.h"
#include "tests/commands/card_fixture.h"

namespace commands {
namespace {

constexpr int kFps = 10;
constexpr int kKeyEvery = 30;  // frames: a key frame every 3 s
constexpr int kClipSeconds = 20;

// A clip of H.264 video with a key frame every kKeyEvery frames and PCM sound.
void MakeClip(const fs::path& file) {
  const ProgramRun made = RunProgram(
      {"gst-launch-1.0", "-q", "videotestsrc", "pattern=ball", "num-buffers=" + std::to_string(kFps * kClipSeconds), "!",
       "video/x-raw,width=320,height=240,framerate=" + std::to_string(kFps) + "/1", "!", "x264enc",
       "key-int-max=" + std::to_string(kKeyEvery), "bframes=0", "speed-preset=ultrafast", "!", "h264parse", "!",
       "avimux", "name=mux", "!", "filesink", "location=" + file.string(), "audiotestsrc", "samplesperbuffer=800",
       "num-buffers=" + std::to_string(10 * kClipSeconds), "!", "audio/x-raw,format=S16LE,rate=8000,channels=1", "!",
       "mux."});
  ASSERT_EQ(made.status, 0) << made.err;
}

double DiscoveredSeconds(const std::string& said) {
  const std::size_t at = said.find("Duration: ");
  int hours = 0, minutes = 0;
  double seconds = 0;
  if (at == std::string::npos || std::sscanf(said.c_str() + at, "Duration: %d:%d:%lf", &hours, &minutes, &seconds) != 3)
    return -1;
  return hours * 3600 + minutes * 60 + seconds;
}

std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\f' || c == '\t';
    if (!space) line += c;
    else if (!line.empty() && line.back() != ' ') line += ' ';
  }
  return line;
}

class EvidenceH264Test : public CardTest {};

TEST_F(EvidenceH264Test, TheExcerptStartsAtTheKeyFrameBeforeTheWindowAndPlaysToItsEnd) {
  // Two clips of one journey, back to back.
  const fs::path folder = Root() / "h264" / "DCIM" / "00000";
  fs::create_directories(folder);
  MakeClip(folder / "NOR_0001_20261210_083000.avi");
  MakeClip(folder / "NOR_0002_20261210_083020.avi");

  // The window: 11 s of the first clip to 5 s of the second; key frames at 9 and 12 s.
  const fs::path package = Root() / "h264-package";
  const ProgramRun run = RunPlayer({"evidence", (folder / "NOR_0001_20261210_083000.avi").string(), "--at", "15",
                                    "--before", "4", "--after", "10", "-o", package.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path excerpt = package / "excerpt.avi";

  // 9 s to 20 s of the first clip, then 0 s to 5 s of the second: 16 s, 160 frames.
  const ProgramRun discovered = RunProgram({"gst-discoverer-1.0", "-v", excerpt.string()});
  ASSERT_EQ(discovered.status, 0) << discovered.out << discovered.err;
  EXPECT_NEAR(DiscoveredSeconds(discovered.out), 16.0, 0.25) << discovered.out;
  EXPECT_NE(discovered.out.find("H.264"), std::string::npos) << discovered.out;
  const ProgramRun frames = RunProgram(
      {"python3", "-c",
       "import struct,sys\n"
       "d = open(sys.argv[1], 'rb').read()\n"
       "i = d.find(b'idx1')\n"
       "n = struct.unpack('<I', d[i+4:i+8])[0]\n"
       "e = [d[k:k+16] for k in range(i+8, i+8+n, 16)]\n"
       "v = [x for x in e if x[2:4] in (b'dc', b'db')]\n"
       "print(len(v), struct.unpack('<I', v[0][4:8])[0] & 0x10)",
       excerpt.string()});
  // Every video frame indexed, the first one a key frame.
  EXPECT_EQ(frames.out, std::to_string(16 * kFps) + " 16\n") << frames.err;

  // Its first and last frames decode.
  const auto pictures = platform::CreateClipPictureReader();
  for (const double at : {0.0, 15.9}) {
    std::string error;
    const auto picture = pictures->PictureAt(excerpt.string(), at, error);
    ASSERT_TRUE(picture) << at << ": " << error;
    EXPECT_EQ(picture->picture.Width(), 320);
  }
  // A player plays it from start to end without an error.
  const ProgramRun played = RunProgram({"gst-launch-1.0", "-q", "playbin", "uri=file://" + excerpt.string(),
                                        "video-sink=fakesink sync=false", "audio-sink=fakesink sync=false"});
  EXPECT_EQ(played.status, 0) << played.out << played.err;

  // The report names the real start.
  const std::string report = OneLine(RunProgram({"pdftotext", "-layout", (package / "report.pdf").string(), "-"}).out);
  EXPECT_NE(report.find("16 s from 9 s of NOR_0001_20261210_083000.avi"), std::string::npos) << report;
  EXPECT_NE(report.find("it starts at the key frame 2 s before the window"), std::string::npos) << report;
}

}  // namespace
}  // namespace commands
