// Where a program looks for the map's module: beside itself, then
// where an install puts it, under the program's own prefix; only a program of
// the build tree also looks in the build tree, so an installed player never
// loads a module of some build it knows nothing of.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/gtk/map_module.h"

namespace {

namespace fs = std::filesystem;

bool Under(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

TEST(MapModule, InstalledPlayersLookUnderTheirPrefixAndBuildProgramsAlsoInTheBuildTree) {
  const fs::path build = "/work/build";
  struct Case {
    fs::path program;
    bool inBuildTree;
  };
  const Case cases[] = {
      {"/usr/bin/zelvik-player", false},
      {"/opt/zelvik/bin/zelvik-player", false},
      {"/work/build-other/zelvik-player", false},  // a name that only starts like the build tree's
      {"/tmp/run/zelvik-player-round", false},      // a copy of a build's program
      {"/work/build/zelvik-player", true},
      {"/work/build/tests/gtk_tests", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const std::vector<fs::path> folders = platform::gtk::MapModuleFolders(c.program, build);
    ASSERT_EQ(folders.size(), c.inBuildTree ? 3u : 2u);
    EXPECT_EQ(folders[0], c.program.parent_path());
    EXPECT_TRUE(Under(folders[1], c.program.parent_path().parent_path())) << folders[1];
    EXPECT_EQ(folders[1].filename(), "zelvik-player");
    if (c.inBuildTree) {
      EXPECT_EQ(folders[2], build / "lib" / "zelvik-player");
    }
  }
}

TEST(MapModule, NoBuildTreeIsLookedInWhenItIsNotKnown) {
  EXPECT_EQ(platform::gtk::MapModuleFolders("/work/build/zelvik-player", "").size(), 2u);
}

}  // namespace
