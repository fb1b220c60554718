// Evidence of clips whose video is H.264 or H.265, as cameras that record
// them write them (AVI, with PCM sound): the excerpt cannot start between key
// frames, so it starts at the one at or before the window and the report says
// where; the frames are copied, never coded again. AVI writers take no H.265,
// so its excerpt is a Matroska file. GStreamer and mpv both play it to its end.

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/clip_pictures.h"
#include "tests/commands/card_fixture.h"
#include "tests/commands/mpv_playback.h"

namespace commands {
namespace {

constexpr int kFps = 10;
constexpr int kKeyEvery = 30;  // frames: a key frame every 3 s
constexpr int kClipSeconds = 20;

// The coded video of a test clip: its encoder's words, and the four letters
// the AVI names it by.
struct Coding {
  const char* name;
  std::vector<std::string> encoder;
  const char* fourcc;
};

// A clip of coded video with a key frame every kKeyEvery frames and PCM sound.
// GStreamer's AVI writer takes only H.264 of the two, so H.265 goes in as if it
// were H.264 and its four letters are set right after.
void MakeClip(const fs::path& file, const Coding& coding) {
  std::vector<std::string> words = {"gst-launch-1.0", "-q", "videotestsrc", "pattern=ball",
                                    "num-buffers=" + std::to_string(kFps * kClipSeconds), "!",
                                    "video/x-raw,format=I420,width=320,height=240,framerate=" + std::to_string(kFps) + "/1",
                                    "!"};
  words.insert(words.end(), coding.encoder.begin(), coding.encoder.end());
  words.insert(words.end(), {"!", "avimux", "name=mux", "!", "filesink", "location=" + file.string(), "audiotestsrc",
                             "samplesperbuffer=800", "num-buffers=" + std::to_string(10 * kClipSeconds), "!",
                             "audio/x-raw,format=S16LE,rate=8000,channels=1", "!", "mux."});
  const ProgramRun made = RunProgram(words);
  ASSERT_EQ(made.status, 0) << made.err;
  if (std::string(coding.fourcc) == "H264") return;
  std::string bytes = ReadAll(file);
  const std::size_t movie = bytes.find("movi");
  ASSERT_NE(movie, std::string::npos);
  int named = 0;
  for (std::size_t at = bytes.find("H264"); at < movie; at = bytes.find("H264", at + 4), ++named)
    bytes.replace(at, 4, coding.fourcc);
  ASSERT_EQ(named, 2);  // the stream header's handler and the picture format's compression
  WriteAll(file, bytes);
}

double DiscoveredSeconds(const std::string& said) {
  const std::size_t at = said.find("Duration: ");
  int hours = 0, minutes = 0;
  double seconds = 0;
  if (at == std::string::npos || std::sscanf(said.c_str() + at, "Duration: %d:%d:%lf", &hours, &minutes, &seconds) != 3)
    return -1;
  return hours * 3600 + minutes * 60 + seconds;
}

// The video frames GStreamer reads from the file, and whether the first is a
// key frame: "160 key".
std::string CodedFrames(const fs::path& file, const std::string& kind) {
  const ProgramRun run = RunProgram({"gst-launch-1.0", "-v", "filesrc", "location=" + file.string(), "!", "parsebin",
                                     "!", kind, "!", "fakesink", "silent=false"});
  int frames = 0;
  bool firstIsKey = false;
  for (const std::string& line : TextLines(run.out)) {
    if (line.find("last-message = chain") == std::string::npos) continue;
    if (frames++ == 0) firstIsKey = line.find("delta-unit") == std::string::npos;
  }
  return std::to_string(frames) + (firstIsKey ? " key" : " delta");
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

const Coding kH264{"H.264",
                   {"x264enc", "key-int-max=" + std::to_string(kKeyEvery), "bframes=0", "speed-preset=ultrafast", "!",
                    "h264parse"},
                   "H264"};
const Coding kH265{"H.265",
                   {"x265enc", "key-int-max=" + std::to_string(kKeyEvery), "speed-preset=ultrafast",
                    "option-string=bframes=0", "!", "h265parse", "!",
                    "video/x-h265,stream-format=byte-stream,alignment=au", "!", "capssetter", "join=false",
                    "replace=true",
                    "caps=video/x-h264,stream-format=byte-stream,alignment=au,width=320,height=240,framerate=" +
                        std::to_string(kFps) + "/1"},
                   "H265"};

TEST_F(EvidenceH264Test, TheExcerptStartsAtTheKeyFrameBeforeTheWindowAndPlaysToItsEnd) {
  const struct {
    Coding coding;
    const char* excerptName;
    const char* kind;        // the excerpt's video as GStreamer names it
    const char* discovered;  // and as its discoverer says it
  } cases[] = {
      {kH264, "excerpt.avi", "video/x-h264", "H.264"},
      {kH265, "excerpt.mkv", "video/x-h265", "HEVC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coding.name);
    // Two clips of one journey, back to back.
    const fs::path card = Root() / c.coding.fourcc;
    const fs::path folder = card / "DCIM" / "00000";
    fs::create_directories(folder);
    MakeClip(folder / "NOR_0001_20261210_083000.avi", c.coding);
    MakeClip(folder / "NOR_0002_20261210_083020.avi", c.coding);

    // The window: 11 s of the first clip to 5 s of the second; key frames at 9 and 12 s.
    const fs::path package = card.string() + "-package";
    const ProgramRun run = RunPlayer({"evidence", (folder / "NOR_0001_20261210_083000.avi").string(), "--at", "15",
                                      "--before", "4", "--after", "10", "-o", package.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path excerpt = package / c.excerptName;
    ASSERT_TRUE(fs::is_regular_file(excerpt));
    EXPECT_FALSE(fs::exists(package / (c.excerptName == std::string("excerpt.avi") ? "excerpt.mkv" : "excerpt.avi")));

    // 9 s to 20 s of the first clip, then 0 s to 5 s of the second: 16 s, 160 frames.
    const ProgramRun discovered = RunProgram({"gst-discoverer-1.0", "-v", excerpt.string()});
    ASSERT_EQ(discovered.status, 0) << discovered.out << discovered.err;
    EXPECT_NEAR(DiscoveredSeconds(discovered.out), 16.0, 0.25) << discovered.out;
    ExpectMpvPlaysToTheEnd(excerpt, DiscoveredSeconds(discovered.out), 1.0 / kFps);
    EXPECT_NE(discovered.out.find(c.discovered), std::string::npos) << discovered.out;
    EXPECT_EQ(CodedFrames(excerpt, c.kind), std::to_string(16 * kFps) + " key");
    if (excerpt.extension() == ".avi") {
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
    }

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

    // The report names the excerpt and its real start; the manifest and verify know it.
    const std::string report =
        OneLine(RunProgram({"pdftotext", "-layout", (package / "report.pdf").string(), "-"}).out);
    EXPECT_NE(report.find(std::string(c.excerptName) + ", 16 s from 9 s of NOR_0001_20261210_083000.avi"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("it starts at the key frame 2 s before the window"), std::string::npos) << report;
    EXPECT_NE(ReadAll(package / "manifest.json").find(std::string("\"") + c.excerptName + "\""), std::string::npos);
    const ProgramRun verify = RunPlayer({"verify", package.string()});
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
  }
}

TEST_F(EvidenceH264Test, ClipsOfTwoKindsInOneWindowMakeNoPackage) {
  const fs::path folder = Root() / "mixed" / "DCIM" / "00000";
  fs::create_directories(folder);
  MakeClip(folder / "NOR_0001_20261210_083000.avi", kH264);
  MakeClip(folder / "NOR_0002_20261210_083020.avi", kH265);
  const fs::path package = Root() / "mixed-package";
  const ProgramRun run = RunPlayer({"evidence", (folder / "NOR_0001_20261210_083000.avi").string(), "--at", "15",
                                    "--before", "4", "--after", "10", "-o", package.string()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("cannot join NOR_0002_20261210_083020.avi to the clips before it without re-encoding"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(package));
}

}  // namespace
}  // namespace commands
