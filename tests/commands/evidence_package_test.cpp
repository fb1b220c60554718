// An evidence package of a made card's clip, checked from outside: the frame
// read back by its pixels, the sums by sha256sum, the report by pdftoppm, and
// verify against one changed byte in each file.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "evidence/evidence_report.h"
#include "tests/commands/card_fixture.h"
#include "tests/support/png_picture.h"
#include "tests/support/ppm_command.h"
#include "tools/card/frame_signature.h"

namespace commands {
namespace {

constexpr const char* kAt = "12.5";  // within the picture of second 12
constexpr int kSecond = 12;

std::optional<int> SecondShownBy(const platform::Bitmap& picture) {
  if (picture.Width() == 0) return std::nullopt;
  return card::ReadFrameSignature(picture.Bytes(), picture.Width(), picture.Height(), picture.Stride());
}

platform::Bitmap Crop(const platform::Bitmap& picture, int x, int y, int width, int height) {
  platform::Bitmap part(width, height);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) part.SetPixel(column, row, picture.Pixel(x + column, y + row));
  return part;
}

class EvidencePackageTest : public CardTest {
 protected:
  static void SetUpTestSuite() {
    CardTest::SetUpTestSuite();
    made_ = new ProgramRun(RunPlayer({"evidence", ClipPath(Clip()).string(), "--at", kAt, "-o", Package().string()}));
  }
  static void TearDownTestSuite() {
    delete made_;
    CardTest::TearDownTestSuite();
  }
  void SetUp() override {
    CardTest::SetUp();
    ASSERT_EQ(made_->status, 0) << made_->err;
  }

  static const card::PlannedClip& Clip() { return Clips()[0]; }
  static fs::path Package() { return Root() / "package"; }
  static std::vector<std::string> PackageFiles() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Package()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static inline ProgramRun* made_ = nullptr;
};

TEST_F(EvidencePackageTest, HoldsTheClipAndItsDataUnchangedAndWhatWasMade) {
  const std::vector<std::string> expected = {Clip().clipName, Clip().dataName, "frame.bmp", "frame.png",
                                             "manifest.json", "report.pdf", "telemetry.csv", "track.gpx"};
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(PackageFiles(), sorted);
  EXPECT_TRUE(ReadAll(Package() / Clip().clipName) == ReadAll(ClipPath(Clip())));
  EXPECT_EQ(ReadAll(Package() / Clip().dataName), ReadAll(DataPath(Clip())));
}

TEST_F(EvidencePackageTest, TheFrameIsThePictureOfThatSecond) {
  EXPECT_EQ(SecondShownBy(png_picture::Decode(ReadAll(Package() / "frame.png"))), kSecond);
  EXPECT_EQ(SecondShownBy(PictureFromCommand("convert '" + (Package() / "frame.bmp").string() + "' ppm:-")), kSecond);
}

TEST_F(EvidencePackageTest, TheManifestHasTheSumOfEveryFileAndTheCommandThatOfTheManifest) {
  // Python's JSON reader lists the manifest as sha256sum --check reads it.
  const ProgramRun list = RunProgram(
      {"python3", "-c",
       "import json,sys\n"
       "m = json.load(open(sys.argv[1]))\n"
       "assert m['player_version'] == '2.0.0' and m['at_seconds'] == 12.5, m\n"
       "for f in m['files']: print(f['sha256'] + '  ' + f['name'])",
       (Package() / "manifest.json").string()});
  ASSERT_EQ(list.status, 0) << list.err;
  std::vector<std::string> listed;
  for (const std::string& line : TextLines(list.out)) listed.push_back(line.substr(66));
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> files = PackageFiles();
  files.erase(std::find(files.begin(), files.end(), "manifest.json"));
  EXPECT_EQ(listed, files);

  WriteAll(Root() / "sums", list.out);
  const ProgramRun check = RunProgram({"sh", "-c", "cd '" + Package().string() + "' && sha256sum --check --strict '" +
                                                       (Root() / "sums").string() + "'"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;

  const ProgramRun sum = RunProgram({"sha256sum", (Package() / "manifest.json").string()});
  EXPECT_NE(made_->out.find(sum.out.substr(0, 64)), std::string::npos) << made_->out;
}

TEST_F(EvidencePackageTest, TheTelemetryCoversTenSecondsOnEitherSide) {
  const ProgramRun seconds = RunProgram(
      {"python3", "-c",
       "import csv,sys\n"
       "s = [float(r['second']) for r in csv.DictReader(open(sys.argv[1], newline=''))]\n"
       "print(min(s), max(s), len(s))",
       (Package() / "telemetry.csv").string()});
  ASSERT_EQ(seconds.status, 0) << seconds.err;
  // Seconds 2 to 22, each with a GPS line and two G-sensor lines.
  EXPECT_EQ(seconds.out, "2.0 22.5 63\n");
}

TEST_F(EvidencePackageTest, TheReportOpensInPdftoppmAndShowsTheFrame) {
  constexpr int kDpi = 144;
  const platform::Bitmap page = PictureFromCommand("pdftoppm -r " + std::to_string(kDpi) + " -singlefile '" +
                                                   (Package() / "report.pdf").string() + "' 2>/dev/null");
  ASSERT_EQ(page.Width(), 595 * kDpi / 72);
  const ReportRect place = ReportFramePlace(card::kFrameWidth, card::kFrameHeight);
  const double scale = kDpi / 72.0;
  // A pixel inside the frame's edges, away from the line drawn around it.
  const platform::Bitmap frame =
      Crop(page, static_cast<int>(place.x * scale) + 1, static_cast<int>(place.y * scale) + 1,
           static_cast<int>(place.width * scale) - 2, static_cast<int>(place.height * scale) - 2);
  EXPECT_EQ(SecondShownBy(frame), kSecond);
}

TEST_F(EvidencePackageTest, VerifyNamesTheFileOfAnyChangedByte) {
  const ProgramRun intact = RunPlayer({"verify", Package().string()});
  EXPECT_EQ(intact.status, 0) << intact.out << intact.err;
  for (const std::string& name : PackageFiles()) {
    SCOPED_TRACE(name);
    const fs::path copy = Root() / "changed";
    fs::remove_all(copy);
    fs::copy(Package(), copy);
    std::string bytes = ReadAll(copy / name);
    // A byte in the middle: for the manifest, within a file's sum or the seal.
    bytes[bytes.size() / 2] ^= 0x01;
    WriteAll(copy / name, bytes);
    const ProgramRun run = RunPlayer({"verify", copy.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE((run.out + run.err).find(name), std::string::npos) << run.out << run.err;
    if (name == "manifest.json") continue;
    for (const std::string& other : PackageFiles()) {
      if (other != name) {
        EXPECT_EQ(run.out.find("CHANGED   " + other), std::string::npos);
      }
    }
  }
}

TEST_F(EvidencePackageTest, AFolderThatIsNotEmptyIsLeftAlone) {
  const fs::path taken = Root() / "taken";
  fs::create_directories(taken);
  WriteAll(taken / "notes.txt", "mine");
  const ProgramRun run = RunPlayer({"evidence", ClipPath(Clip()).string(), "--at", "3", "-o", taken.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(taken.string()), std::string::npos) << run.err;
  EXPECT_EQ(ReadAll(taken / "notes.txt"), "mine");
  EXPECT_EQ(std::distance(fs::directory_iterator(taken), fs::directory_iterator()), 1);
}

TEST_F(EvidencePackageTest, AMomentPastTheClipsEndMakesNoPackage) {
  const fs::path folder = Root() / "too-late";
  const ProgramRun run = RunPlayer({"evidence", ClipPath(Clip()).string(), "--at", "24", "-o", folder.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the clip is 24 seconds long"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(folder));
  for (const fs::directory_entry& entry : fs::directory_iterator(Root()))
    EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace commands
