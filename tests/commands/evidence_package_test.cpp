// An evidence package of a made card's clip, checked from outside: the frame
// read back by its pixels, the sums by sha256sum, the report by pdftoppm, and
// verify against one changed byte in each file.

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "evidence/evidence_manifest.h"
#include "evidence/evidence_report.h"
#include "platform/checksum.h"
#include "tests/commands/card_fixture.h"
#include "tests/support/png_picture.h"
#include "tests/support/ppm_command.h"
#include "tools/card/frame_signature.h"

namespace commands {
namespace {

// The moment is passed as text and must reach the manifest as the number 12.5, which the manifest
// test checks.
constexpr const char* kAt = "12.5";  // within the picture of second 12
constexpr int kSecond = 12;

// A picture of width 0 gives nullopt instead of being read, so a command that produced no picture
// fails the comparison with kSecond rather than reading empty bytes. Otherwise the raw bytes, size
// and stride go to ReadFrameSignature.
std::optional<int> SecondShownBy(const platform::Bitmap& picture) {
  if (picture.Width() == 0) return std::nullopt;
  return card::ReadFrameSignature(picture.Bytes(), picture.Width(), picture.Height(), picture.Stride());
}

// The copy is made pixel by pixel from (x, y), so the rectangle has to lie within the picture. Its
// one caller insets it one pixel on each side of the frame's place.
platform::Bitmap Crop(const platform::Bitmap& picture, int x, int y, int width, int height) {
  platform::Bitmap part(width, height);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) part.SetPixel(column, row, picture.Pixel(x + column, y + row));
  return part;
}

// One package is made per suite and shared by every test. Tests that change files work on copies
// of it.
class EvidencePackageTest : public CardTest {
 protected:
  // The base suite set-up must run first, since the card and its clips are what the evidence
  // command reads.
  static void SetUpTestSuite() {
    CardTest::SetUpTestSuite();
    // made_ keeps the making run's status and output. Later tests read the seal printed there.
    made_ = new ProgramRun(RunPlayer({"evidence", ClipPath(Clip()).string(), "--at", kAt, "-o", Package().string()}));
  }
  // made_ is freed before the base teardown, the reverse of the set-up order.
  static void TearDownTestSuite() {
    delete made_;
    CardTest::TearDownTestSuite();
  }
  // Each test stops at once with the making command's error when the package was not made, so a
  // single cause is reported instead of each test's own checks failing.
  void SetUp() override {
    CardTest::SetUp();
    ASSERT_EQ(made_->status, 0) << made_->err;
  }

  static const card::PlannedClip& Clip() { return Clips()[0]; }
  static fs::path Package() { return Root() / "package"; }
  // Only the package folder's top-level names are listed, sorted so they compare with sorted
  // expectations.
  static std::vector<std::string> PackageFiles() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Package()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static inline ProgramRun* made_ = nullptr;
};

// At 12.5 s the window reaches 42.5 s, past the first clip's 24 s. The next clip and its data file
// therefore belong in the package too.
TEST_F(EvidencePackageTest, HoldsTheClipAndItsDataUnchangedAndWhatWasMade) {
  // The window, 30 s either side, runs on into the next clip.
  const card::PlannedClip& next = Clips()[1];
  const std::vector<std::string> expected = {Clip().clipName, Clip().dataName, next.clipName, next.dataName,
                                             "excerpt.avi", "frame.bmp", "frame.png", "manifest.json",
                                             "report.pdf", "telemetry.csv", "track.gpx"};
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(PackageFiles(), sorted);
  // EXPECT_TRUE on == keeps a failure from printing both video files' bytes, which EXPECT_EQ would
  // do.
  EXPECT_TRUE(ReadAll(Package() / Clip().clipName) == ReadAll(ClipPath(Clip())));
  EXPECT_EQ(ReadAll(Package() / Clip().dataName), ReadAll(DataPath(Clip())));
  EXPECT_TRUE(ReadAll(Package() / next.clipName) == ReadAll(ClipPath(next)));
}

TEST_F(EvidencePackageTest, TheFrameIsThePictureOfThatSecond) {
  // The PNG is decoded in-process, while the BMP goes through ImageMagick's convert to PPM. This
  // reads both frames by separate means.
  EXPECT_EQ(SecondShownBy(png_picture::Decode(ReadAll(Package() / "frame.png"))), kSecond);
  EXPECT_EQ(SecondShownBy(PictureFromCommand("convert '" + (Package() / "frame.bmp").string() + "' ppm:-")), kSecond);
}

// Python prints each entry in sha256sum's format: 64 hex digits, two spaces, then the name. That
// is why substr(66) leaves only the name.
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
  // The manifest cannot list its own sum, so it is removed from the expected names. Its sum is
  // sought in the making command's output instead.
  files.erase(std::find(files.begin(), files.end(), "manifest.json"));
  EXPECT_EQ(listed, files);

  // The sums file is written outside the package so the folder being checked stays as it was.
  // --strict makes a malformed line fail the check.
  WriteAll(Root() / "sums", list.out);
  const ProgramRun check = RunProgram({"sh", "-c", "cd '" + Package().string() + "' && sha256sum --check --strict '" +
                                                       (Root() / "sums").string() + "'"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;

  const ProgramRun sum = RunProgram({"sha256sum", (Package() / "manifest.json").string()});
  // The first 64 characters of sha256sum's output are the hex digest of the manifest.
  EXPECT_NE(made_->out.find(sum.out.substr(0, 64)), std::string::npos) << made_->out;
}

// Python groups rows by clip in first-seen order and prints the clip's first three letters, its
// lowest and highest second, and its row count.
TEST_F(EvidencePackageTest, TheTelemetryCoversThirtySecondsOnEitherSideAsFarAsTheJourneyGoes) {
  const ProgramRun seconds = RunProgram(
      {"python3", "-c",
       "import csv,sys\n"
       "rows = list(csv.DictReader(open(sys.argv[1], newline='')))\n"
       "for clip in dict.fromkeys(r['clip'] for r in rows):\n"
       "  s = [float(r['second']) for r in rows if r['clip'] == clip]\n"
       "  print(clip[:3], min(s), max(s), len(s))",
       (Package() / "telemetry.csv").string()});
  // Worked numbers: 12.5 − 30 falls below 0, so the first clip is kept from 0 to 23.5, which is 24
  // seconds × 3 lines = 72 rows. Then 42.5 − 24 = 18.5 s into the next clip gives 19 seconds × 3 =
  // 57 rows.
  ASSERT_EQ(seconds.status, 0) << seconds.err;
  // The journey starts with the clip; the window runs on to 18.5 s into the
  // next one, each second with a GPS line and two G-sensor lines.
  EXPECT_EQ(seconds.out, "NOR 0.0 23.5 72\nEVT 0.0 18.5 57\n");
}

TEST_F(EvidencePackageTest, TheReportOpensInPdftoppmAndShowsTheFrame) {
  constexpr int kDpi = 144;
  const platform::Bitmap page = PictureFromCommand("pdftoppm -r " + std::to_string(kDpi) + " -singlefile '" +
                                                   (Package() / "report.pdf").string() + "' 2>/dev/null");
  // A page 595 points wide at 144 dpi is 595 × 2 = 1190 pixels.
  ASSERT_EQ(page.Width(), 595 * kDpi / 72);
  // The place is in points, and scale turns it into pixels: 2 at 144 dpi. Moving one pixel in and
  // taking two off each size keeps the crop off the line drawn around the frame.
  const ReportRect place = ReportFramePlace(card::kFrameWidth, card::kFrameHeight);
  const double scale = kDpi / 72.0;
  // A pixel inside the frame's edges, away from the line drawn around it.
  const platform::Bitmap frame =
      Crop(page, static_cast<int>(place.x * scale) + 1, static_cast<int>(place.y * scale) + 1,
           static_cast<int>(place.width * scale) - 2, static_cast<int>(place.height * scale) - 2);
  EXPECT_EQ(SecondShownBy(frame), kSecond);
}

// The report must carry device and card details, the labels, and the sum of every listed file
// except report.pdf itself, since a file cannot hold its own sum. "map not available" is expected
// because this suite sets up no tiles.
TEST_F(EvidencePackageTest, TheReportHoldsWhatTheRecordHoldsOnNumberedPages) {
  const ProgramRun text = RunProgram({"pdftotext", "-layout", (Package() / "report.pdf").string(), "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::vector<std::string> expected = {"page 1 of 3", "page 2 of 3", "page 3 of 3",
                                       "ZELVIK-DC1, firmware FW 1.02",  // the data file's DeviceInfo line
                                       "3817", "HONG_GILDONG",          // the card's config.sys
                                       "Case number", "Examiner", "km/h", "1 g", "map not available"};
  std::string error;
  const std::optional<Manifest> manifest = ReadManifest(ReadAll(Package() / "manifest.json"), error);
  ASSERT_TRUE(manifest) << error;
  for (const ManifestFile& file : manifest->files)
    if (file.name != "report.pdf") expected.push_back(file.sha256);
  for (const std::string& said : expected) EXPECT_NE(text.out.find(said), std::string::npos) << said << "\n" << text.out;
  // Three pages, each of them readable by pdftoppm.
  const ProgramRun pages = RunProgram({"pdfinfo", (Package() / "report.pdf").string()});
  int count = 0;
  const std::size_t at = pages.out.find("Pages:");
  ASSERT_NE(at, std::string::npos) << pages.out;
  EXPECT_EQ(std::sscanf(pages.out.c_str() + at, "Pages: %d", &count), 1);
  EXPECT_EQ(count, 3);
  // At 36 dpi a page is half of 595 points wide, about 297 pixels, with one pixel allowed for
  // rounding.
  const platform::Bitmap last = PictureFromCommand("pdftoppm -r 36 -f 3 -singlefile '" +
                                                   (Package() / "report.pdf").string() + "' 2>/dev/null");
  EXPECT_NEAR(last.Width(), 595 / 2, 1);
}

// For each file, a fresh copy gets its middle byte's lowest bit flipped. Verify must then give
// status 1 and name the file, and for any file but the manifest must report no other file as
// CHANGED.
TEST_F(EvidencePackageTest, VerifyNamesTheFileOfAnyChangedByte) {
  const ProgramRun intact = RunPlayer({"verify", Package().string()});
  EXPECT_EQ(intact.status, 0) << intact.out << intact.err;
  for (const std::string& name : PackageFiles()) {
    SCOPED_TRACE(name);
    const fs::path copy = Root() / "changed";
    // Removing the old copy first keeps the previous iteration's changed byte out of this check.
    fs::remove_all(copy);
    fs::copy(Package(), copy);
    std::string bytes = ReadAll(copy / name);
    // A byte in the middle: for the manifest, within a file's sum or the seal.
    bytes[bytes.size() / 2] ^= 0x01;
    WriteAll(copy / name, bytes);
    const ProgramRun run = RunPlayer({"verify", copy.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE((run.out + run.err).find(name), std::string::npos) << run.out << run.err;
    // A changed manifest can make several entries or the seal disagree, so the other files are not
    // checked.
    if (name == "manifest.json") continue;
    for (const std::string& other : PackageFiles()) {
      if (other != name) {
        EXPECT_EQ(run.out.find("CHANGED   " + other), std::string::npos);
      }
    }
  }
}

// Writes the manifest of the package in `folder` again, sealed, after `change`
// had its way with the list: what a forger does after changing a file.
void Reseal(const fs::path& folder, const std::function<void(Manifest&)>& change) {
  // The manifest is read, changed by the caller, then written back with ManifestText.
  std::string error;
  std::optional<Manifest> manifest = ReadManifest(ReadAll(folder / "manifest.json"), error);
  ASSERT_TRUE(manifest) << error;
  change(*manifest);
  WriteAll(folder / "manifest.json", ManifestText(*manifest));
}

// The sum of content, which may lie outside the folder, is recorded under name. A file that cannot
// be read gets an empty sum.
void ResealWithSumOf(const fs::path& folder, const std::string& name, const fs::path& content) {
  Reseal(folder, [&](Manifest& manifest) {
    std::string error;
    for (ManifestFile& file : manifest.files)
      if (file.name == name) file.sha256 = platform::Sha256OfFile(content.string(), error).value_or("");
  });
}

// The result is the 64 characters after the label in the making run's output, or empty when the
// label is absent. The caller checks the size.
std::string MadeSeal(const std::string& out) {
  const std::string label = "SHA-256 of its manifest.json: ";
  const std::size_t at = out.find(label);
  return at == std::string::npos ? std::string() : out.substr(at + label.size(), 64);
}

TEST_F(EvidencePackageTest, VerifyReadsOnlyThePackagesOwnFilesAndChecksTheSealItIsGiven) {
  const std::string seal = MadeSeal(made_->out);
  ASSERT_EQ(seal.size(), 64u) << made_->out;
  std::string upperSeal = seal;
  // The capital-letter copy checks that --expect compares hex digits without regard to case.
  for (char& c : upperSeal) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The count leaves out manifest.json, which lists every other file.
  const std::string all = "All " + std::to_string(PackageFiles().size() - 1) + " files match";
  const fs::path outside = Root() / "outside.png";
  // A copy of frame.png with the same bytes outside the package. A link to it would match the
  // listed sum, so only the link itself can be refused.
  WriteAll(outside, ReadAll(Package() / "frame.png"));

  const struct {
    const char* what;
    std::function<void(const fs::path&)> tamper;
    std::vector<std::string> expect;  // words after verify's folder
    int status;
    std::vector<std::string> said;  // each in what verify prints
  } cases[] = {
      {"untouched", [](const fs::path&) {}, {}, 0,
       {"SHA-256 of manifest.json: " + seal, all, "agrees with itself"}},
      {"untouched, the seal given in capitals", [](const fs::path&) {}, {"--expect", upperSeal}, 0,
       {"It is the SHA-256 expected.", all}},
      {"a byte changed and the manifest sealed again",
       [](const fs::path& copy) {
         // Re-sealing after the change makes the manifest agree with itself, so without --expect
         // verify reports status 0.
         std::string bytes = ReadAll(copy / "frame.png");
         bytes[bytes.size() / 2] ^= 0x01;
         WriteAll(copy / "frame.png", bytes);
         ResealWithSumOf(copy, "frame.png", copy / "frame.png");
       },
       {}, 0, {all, "agrees with itself"}},
      {"the same, checked against the seal printed at creation",
       [](const fs::path& copy) {
         // The same change as the case before, but the seal printed at creation no longer matches,
         // so status 1 is expected.
         std::string bytes = ReadAll(copy / "frame.png");
         bytes[bytes.size() / 2] ^= 0x01;
         WriteAll(copy / "frame.png", bytes);
         ResealWithSumOf(copy, "frame.png", copy / "frame.png");
       },
       {"--expect", seal}, 1, {"not the SHA-256 expected", "The package is not as it was"}},
      {"a frame that links outside the package, sealed again",
       [&](const fs::path& copy) {
         fs::remove(copy / "frame.png");
         // The link is re-sealed with its target's sum, so only the symbolic-link check can catch
         // it.
         fs::create_symlink("/etc/passwd", copy / "frame.png");
         ResealWithSumOf(copy, "frame.png", "/etc/passwd");
       },
       {}, 1, {"NOT READ  frame.png (a symbolic link)"}},
      {"a link to a file that matches",
       [&](const fs::path& copy) {
         fs::remove(copy / "frame.png");
         fs::create_symlink(outside, copy / "frame.png");
       },
       {}, 1, {"NOT READ  frame.png (a symbolic link)"}},
      {"a FIFO in place of a file",
       [](const fs::path& copy) {
         fs::remove(copy / "frame.bmp");
         // Opening a FIFO for reading with no writer blocks, so verify must refuse it before
         // opening it.
         ASSERT_EQ(::mkfifo((copy / "frame.bmp").c_str(), 0600), 0);
       },
       {}, 1, {"NOT READ  frame.bmp (not a regular file)"}},
      {"a manifest that lists no files", [](const fs::path& copy) { Reseal(copy, [](Manifest& m) { m.files.clear(); }); },
       {}, 1, {"lists no files"}},
      {"the manifest a link to the real one",
       [&](const fs::path& copy) {
         // The manifest's content is unchanged, yet it is moved outside the folder and linked
         // back, and it must still be refused.
         fs::rename(copy / "manifest.json", Root() / "manifest-elsewhere.json");
         fs::create_symlink(Root() / "manifest-elsewhere.json", copy / "manifest.json");
       },
       {}, 1, {"a symbolic link"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a fresh copy, so no earlier tampering remains.
    const fs::path copy = Root() / "tampered";
    fs::remove_all(copy);
    fs::copy(Package(), copy);
    c.tamper(copy);
    std::vector<std::string> words = {"verify", copy.string()};
    words.insert(words.end(), c.expect.begin(), c.expect.end());
    const ProgramRun run = RunPlayer(words);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    for (const std::string& said : c.said)
      EXPECT_NE((run.out + run.err).find(said), std::string::npos) << said << "\n" << run.out << run.err;
  }
}

TEST_F(EvidencePackageTest, VerifyTakesOnlyASha256AsTheExpectedSeal) {
  // One value is too short and one holds letters that are not hexadecimal. Status 2 means each is
  // rejected as a command-line error.
  for (const char* bad : {"abc", "zz3c4b8f0e5d2a1b9c7e6f5d4c3b2a19087f6e5d4c3b2a1908f7e6d5c4b3a291"}) {
    SCOPED_TRACE(bad);
    const ProgramRun run = RunPlayer({"verify", Package().string(), std::string("--expect=") + bad});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
  }
}

// An output folder that already holds a file gives status 1 and an error naming the folder. The
// file stays unchanged and is the folder's only entry.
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
  // A moment of 24 equals the clip's length of 24 s, so it already lies past the end.
  const ProgramRun run = RunPlayer({"evidence", ClipPath(Clip()).string(), "--at", "24", "-o", folder.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the clip is 24 seconds long"), std::string::npos) << run.err;
  // No package folder is made, and no entry with ".part-" in its name is left in the root.
  EXPECT_FALSE(fs::exists(folder));
  for (const fs::directory_entry& entry : fs::directory_iterator(Root()))
    EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace commands
