#pragma once

// A small demo card made once for a test program, and the player's commands
// run on it as a user runs them.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/commands/program_run.h"
#include "tools/card/card_plan.h"
#include "tools/card/card_writer.h"

namespace commands {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs the player with `words` after its name.
inline ProgramRun RunPlayer(std::vector<std::string> words) {
  words.insert(words.begin(), ZELVIK_PLAYER);
  return RunProgram(words);
}

class CardTest : public ::testing::Test {
 protected:
  // Six clips of 24 seconds: DCIM/00000 holds a normal, an event, a button and a
  // parking clip; DCIM/00001 a clip without data file and one of garbage bytes.
  static card::CardOptions Options() { return {6, 5, 24}; }

  static void SetUpTestSuite() {
    root_ = new fs::path(fs::temp_directory_path() / ("zelvik-commands-" + std::to_string(::getpid())));
    fs::remove_all(*root_);
    // The player's map settings are the test's own: no tile cache of the
    // user's, and the tile server never asked.
    fs::create_directories(*root_ / "config" / "zelvik-player");
    WriteAll(*root_ / "config" / "zelvik-player" / "map.conf", "[map]\ntile-url=\ncache-size-mb=0\n");
    ::setenv("XDG_CONFIG_HOME", (*root_ / "config").c_str(), 1);
    std::ostringstream report;
    error_ = new std::string(card::MakeCard((*root_ / "card").string(), Options(), 2, report));
    clips_ = new std::vector<card::PlannedClip>(card::PlanCard(Options()));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
    delete error_;
    delete clips_;
  }
  void SetUp() override { ASSERT_EQ(*error_, ""); }

  static fs::path Root() { return *root_; }
  static fs::path Dcim() { return *root_ / "card" / "DCIM"; }
  static fs::path Folder(int folder) { return Dcim() / card::ClipFolderName(folder); }
  static const std::vector<card::PlannedClip>& Clips() { return *clips_; }
  static fs::path ClipPath(const card::PlannedClip& clip) { return clip.ClipPath(Dcim().string()); }
  static fs::path DataPath(const card::PlannedClip& clip) { return clip.DataPath(Dcim().string()); }

 private:
  static inline fs::path* root_ = nullptr;
  static inline std::string* error_ = nullptr;
  static inline std::vector<card::PlannedClip>* clips_ = nullptr;
};

}  // namespace commands
