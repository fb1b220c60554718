#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/checksum.h"
#include "platform/hashed_copy.h"

namespace {

namespace fs = std::filesystem;

class PackageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zelvik-package-files-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Make(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return (folder_ / name).string();
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path folder_;
};

// The published test vectors of SHA-256, through each way the package hashes:
// bytes in memory, a file read back, a file copied.
TEST_F(PackageFiles, HashesAsSha256Does) {
  struct Case {
    std::string bytes, sha256;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Sha256Of(c.bytes), c.sha256) << c.bytes.size() << " bytes";
    std::string error;
    const std::string name = "vector-" + std::to_string(c.bytes.size());
    const std::string source = Make(name, c.bytes);
    EXPECT_EQ(platform::Sha256OfFile(source, error).value_or(""), c.sha256) << error;
    const auto copied = platform::CopyFileHashed(source, (folder_ / (name + ".copy")).string(), error);
    ASSERT_TRUE(copied) << error;
    EXPECT_EQ(*copied, c.sha256);
    EXPECT_EQ(Read(folder_ / (name + ".copy")), c.bytes);
  }

  // Longer than the pieces the file readers take at a time, and not a whole number of them.
  std::string long_bytes(3 * (1 << 20) + 17, '\0');
  for (std::size_t i = 0; i < long_bytes.size(); ++i) long_bytes[i] = static_cast<char>(i * 131 % 251);
  std::string error;
  const std::string source = Make("long", long_bytes);
  const auto copied = platform::CopyFileHashed(source, (folder_ / "long.copy").string(), error);
  ASSERT_TRUE(copied) << error;
  EXPECT_EQ(*copied, platform::Sha256Of(long_bytes));
  EXPECT_EQ(platform::Sha256OfFile(source, error).value_or(""), *copied);
  EXPECT_EQ(Read(folder_ / "long.copy"), long_bytes);
}

// A copy goes only to a new file: never over one that is there, never through a
// link; and only a regular file is read. Nothing is left behind by a failure.
TEST_F(PackageFiles, CopiesOnlyARegularFileToANewOne) {
  const std::string source = Make("clip.avi", "the clip");
  const std::string elsewhere = Make("elsewhere", "keep me");
  Make("there.avi", "already here");
  fs::create_symlink(elsewhere, folder_ / "link.avi");
  ASSERT_EQ(::mkfifo((folder_ / "fifo.avi").c_str(), 0600), 0);
  fs::create_directory(folder_ / "folder.avi");

  struct Case {
    std::string source, target;
  } cases[] = {
      {source, "there.avi"}, {source, "link.avi"}, {(folder_ / "fifo.avi").string(), "from-fifo.avi"},
      {(folder_ / "folder.avi").string(), "from-folder.avi"}, {(folder_ / "missing.avi").string(), "from-missing.avi"},
      {source, "no-such-folder/clip.avi"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(platform::CopyFileHashed(c.source, (folder_ / c.target).string(), error)) << c.target;
    EXPECT_FALSE(error.empty()) << c.target;
  }
  EXPECT_EQ(Read(folder_ / "there.avi"), "already here");
  EXPECT_EQ(Read(elsewhere), "keep me");
  for (const char* made : {"from-fifo.avi", "from-folder.avi", "from-missing.avi"})
    EXPECT_FALSE(fs::exists(folder_ / made)) << made;
}

}  // namespace
