#include "device/card_time_zone.h"
#include "device/config_choice.h"
#include "device/config_path.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/recordings/scratch_dir.h"

TEST(ConfigPath, LiesBesideTheProgram) {
  struct Case {
    const char* program;
    const char* expected;
  };
  for (Case c : {Case{"/media/E/player/zelvik-player", "/media/E/player/config.sys"},
                 Case{"/zelvik-player", "/config.sys"},
                 Case{"zelvik-player", "/config.sys"},
                 Case{"/media/a very long folder name that goes on and on and on and on and on and on and on and on/and "
                      "on and on and on/zelvik-player",
                      "/media/a very long folder name that goes on and on and on and on and on and on and on and on/and "
                      "on and on and on/config.sys"}}) {
    EXPECT_EQ(DeriveConfigPath(c.program), c.expected) << c.program;
  }
}

// The player's config.sys is beside it while it is there or can be made there;
// an installed player, whose folder the user cannot write, takes the card's.
TEST(ConfigPath, AnInstalledPlayerTakesTheCardsConfig) {
  const ScratchDir scratch;
  const std::string home = (scratch.Path() / "home").string();  // a player copied into the user's folder
  const std::string bin = (scratch.Path() / "usr" / "bin").string();
  const std::string shipped = (scratch.Path() / "card").string();  // the player shipped on the card
  const std::string card = (scratch.Path() / "media" / "E").string();
  for (const std::string& folder : {home, bin, shipped, card + "/DCIM/00000"}) std::filesystem::create_directories(folder);
  scratch.Write("card/config.sys", std::string(80, '\0'));
  auto mayWrite = [&](const std::string& folder) { return folder != bin && folder != shipped; };

  struct Case {
    std::string program;
    std::string start;
    std::string expected;
  };
  for (const Case& c : {
           Case{home + "/zelvik-player", card + "/DCIM/00000", home + "/config.sys"},
           Case{shipped + "/zelvik-player", card + "/DCIM/00000", shipped + "/config.sys"},
           Case{bin + "/zelvik-player", card + "/DCIM/00000", card + "/config.sys"},
           Case{bin + "/zelvik-player", card + "/DCIM/00000/NOR_0001_20261210_083000.avi", card + "/config.sys"},
           Case{bin + "/zelvik-player", card, card + "/config.sys"},
           Case{bin + "/zelvik-player", (scratch.Path() / "home").string(), bin + "/config.sys"},
           Case{bin + "/zelvik-player", "", bin + "/config.sys"},
       }) {
    EXPECT_EQ(ChooseConfigPath(c.program, c.start, mayWrite, [] { return std::vector<std::string>{}; }), c.expected)
        << c.program << " " << c.start;
  }
}

// Started from the desktop's menu, with no card named, an installed player takes
// the config.sys of a card in a reader: a removable drive with DCIM at its root.
TEST(ConfigPath, AnInstalledPlayerStartedAloneTakesTheInsertedCardsConfig) {
  const ScratchDir scratch;
  const std::string bin = (scratch.Path() / "usr" / "bin").string();
  const std::string stick = (scratch.Path() / "media" / "STICK").string();  // a drive without DCIM
  const std::string card = (scratch.Path() / "media" / "E").string();
  for (const std::string& folder : {bin, stick + "/photos", card + "/DCIM/00000"}) std::filesystem::create_directories(folder);
  auto mayWrite = [&](const std::string& folder) { return folder != bin; };

  struct Case {
    std::string start;
    std::vector<std::string> drives;
    std::string expected;
  };
  for (const Case& c : {
           Case{"", {stick, card}, card + "/config.sys"},
           Case{"", {stick}, bin + "/config.sys"},
           Case{"", {card + "/DCIM"}, bin + "/config.sys"},
           Case{"", {}, bin + "/config.sys"},
           Case{card + "/DCIM/00000", {stick}, card + "/config.sys"},
       }) {
    EXPECT_EQ(ChooseConfigPath(bin + "/zelvik-player", c.start, mayWrite, [&] { return c.drives; }), c.expected) << c.start;
  }
}

TEST(CardTimeZone, FromTheLabelOfTheIndex) {
  const ScratchDir scratch;
  std::filesystem::create_directories(scratch.Path() / "DCIM");
  struct Case {
    int index;
    std::optional<int> minutes;
  };
  for (const Case& c : {Case{0, -720}, Case{8, -270}, Case{14, 0}, Case{23, 345}, Case{28, 540}, Case{32, 720},
                        Case{33, std::nullopt}, Case{-1, std::nullopt}, Case{255, std::nullopt}}) {
    std::string record(80, '\0');
    record[18] = static_cast<char>(c.index);
    scratch.Write("config.sys", record);
    EXPECT_EQ(UtcOffsetOfCardHolding((scratch.Path() / "DCIM" / "00000").string()), c.minutes) << c.index;
  }
  scratch.Write("config.sys", std::string(10, '\0'));  // too short to hold the index
  EXPECT_EQ(UtcOffsetOfCardHolding((scratch.Path() / "DCIM").string()), std::nullopt);
}
