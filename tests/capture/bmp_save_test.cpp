#include "capture/bmp_save.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/raster/packed_dib.h"
#include "tests/capture/file_size_limit.h"
#include "tests/recordings/scratch_dir.h"
#include "tests/support/ppm_command.h"

namespace {

namespace fs = std::filesystem;
using platform::Bitmap;
using platform::Rgb;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A frame whose top row is red, its bottom row blue, and the rest a pattern.
Bitmap Frame(int width, int height) {
  Bitmap frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) frame.SetPixel(x, y, Rgb(x % 251, y % 241, (x + y) % 239));
  for (int x = 0; x < width; ++x) {
    frame.SetPixel(x, 0, Rgb(255, 0, 0));
    frame.SetPixel(x, height - 1, Rgb(0, 0, 255));
  }
  return frame;
}

// The picture ImageMagick reads from a file.
Bitmap ReadWithImageMagick(const fs::path& file) {
  return PictureFromCommand("convert '" + file.string() + "' ppm:- 2>/dev/null");
}

TEST(BmpSaveName, AddsTheExtensionUnlessThePathEndsWithExactlyBmp) {
  const std::pair<const char*, const char*> cases[] = {
      {"/media/E/frame1", "/media/E/frame1.bmp"},
      {"/media/E/frame1.bmp", "/media/E/frame1.bmp"},
      {"/media/E/frame1.BMP", "/media/E/frame1.BMP.bmp"},
      {"/media/E/frame1.bmp.txt", "/media/E/frame1.bmp.txt.bmp"},
      {"/abcd", "/abcd.bmp"},
      // Four characters or fewer give no name, however many bytes they take.
      {"/abc", ""},
      {"/\xC3\xA9/x", ""},
      {"", ""},
  };
  for (const auto& [chosen, saved] : cases) EXPECT_EQ(BmpSaveName(chosen), saved) << chosen;
}

TEST(WriteBmpFile, AnEightHundredByFourEightyFrameIsTheKnownFileAndReadsBackTheSame) {
  ScratchDir dir;
  const Bitmap frame = Frame(800, 480);
  const std::vector<std::uint8_t> dib = platform::raster::PackedDib(frame);
  const fs::path path = dir.Path() / "frame1.bmp";
  std::ofstream(path) << std::string(2'000'000, 'x');  // an older, larger file is replaced
  BmpSaveResult result = WriteBmpFile(path.string(), dib);
  ASSERT_EQ(result.outcome, BmpSaveResult::Outcome::Saved) << result.reason;

  std::vector<std::uint8_t> file = ReadBytes(path);
  ASSERT_EQ(file.size(), 1'536'054u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Le32(file, 2), 1'536'054u);
  EXPECT_EQ(Le32(file, 6), 0u);
  EXPECT_EQ(Le32(file, 10), 54u);
  EXPECT_TRUE(std::equal(dib.begin(), dib.end(), file.begin() + 14)) << "header and pixels as they stand";
  // The first row of the file is the picture's bottom row (blue), its last the top (red).
  EXPECT_EQ(file[54], 255);
  EXPECT_EQ(file[54 + 2], 0);
  EXPECT_EQ(file[54 + 479 * 3200 + 2], 255);
  EXPECT_EQ(file[54 + 479 * 3200], 0);
  EXPECT_EQ(ReadWithImageMagick(path), frame);
}

TEST(WriteBmpFile, AFrameOfAnotherSizeIsSavedAtItsOwnSize) {
  ScratchDir dir;
  const Bitmap frame = Frame(1280, 720);
  const fs::path path = dir.Path() / "wide.bmp";
  ASSERT_EQ(WriteBmpFile(path.string(), platform::raster::PackedDib(frame)).outcome, BmpSaveResult::Outcome::Saved);
  EXPECT_EQ(fs::file_size(path), 14u + 40u + 1280u * 720u * 4u);
  EXPECT_EQ(ReadWithImageMagick(path), frame);
}

TEST(WriteBmpFile, AWriteThatFailsLeavesNoPartialFileAndSaysWhy) {
  ScratchDir dir;
  const fs::path path = dir.Path() / "frame1.bmp";
  BmpSaveResult result;
  {
    FileSizeLimit full(100'000);  // writes past it fail as on a full disk
    result = WriteBmpFile(path.string(), platform::raster::PackedDib(Frame(800, 480)));
  }
  EXPECT_EQ(result.outcome, BmpSaveResult::Outcome::WriteFailed);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_FALSE(fs::exists(path));
}

TEST(WriteBmpFile, AFileThatIsThereStaysWholeUntilTheNewOneIsWhole) {
  ScratchDir dir;
  const fs::path path = dir.Path() / "frame1.bmp";
  const std::vector<std::uint8_t> small = platform::raster::PackedDib(Frame(8, 4));
  ASSERT_EQ(WriteBmpFile(path.string(), small).outcome, BmpSaveResult::Outcome::Saved);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  const std::vector<std::uint8_t> before = ReadBytes(path);

  BmpSaveResult result;
  {
    FileSizeLimit full(100'000);  // the larger picture does not fit: as on a full disk
    result = WriteBmpFile(path.string(), platform::raster::PackedDib(Frame(800, 480)));
  }
  EXPECT_EQ(result.outcome, BmpSaveResult::Outcome::WriteFailed);
  EXPECT_NE(result.reason, "");
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);  // nothing left beside it

  // Replaced once it fits, with the modes the file had.
  const Bitmap frame = Frame(16, 9);
  ASSERT_EQ(WriteBmpFile(path.string(), platform::raster::PackedDib(frame)).outcome, BmpSaveResult::Outcome::Saved);
  EXPECT_EQ(ReadWithImageMagick(path), frame);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(WriteBmpFile, OnlyARegularFileIsWritten) {
  ScratchDir dir;
  const std::vector<std::uint8_t> dib = platform::raster::PackedDib(Frame(8, 4));
  // A folder; a FIFO nobody reads (the open must not wait); a folder that is not there.
  fs::create_directory(dir.Path() / "folder.bmp");
  const fs::path fifo = dir.Path() / "fifo.bmp";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& path : {dir.Path() / "folder.bmp", fifo, dir.Path() / "missing" / "x.bmp"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(WriteBmpFile(path.string(), dib).outcome, BmpSaveResult::Outcome::NotCreated);
  }
  EXPECT_TRUE(fs::is_directory(dir.Path() / "folder.bmp"));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
}

}  // namespace
