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

// The player's config.sys is beside it while it is there, or while the player
// lies on a card it may write; any other player (installed, or copied into a
// folder of the user's, even one it may write, as root may /usr/bin) takes the
// card's and never makes a file beside itself.
TEST(ConfigPath, APlayerOffTheCardTakesTheCardsConfigAndMakesNoneBesideItself) {
  const ScratchDir scratch;
  const std::string home = (scratch.Path() / "home").string();  // a player copied into the user's folder
  const std::string bin = (scratch.Path() / "usr" / "bin").string();
  const std::string shipped = (scratch.Path() / "card").string();  // the player shipped on the card, read-only
  const std::string fresh = (scratch.Path() / "fresh").string();   // the player on a card without config.sys yet
  const std::string card = (scratch.Path() / "media" / "E").string();
  for (const std::string& folder : {home, bin, shipped + "/DCIM", fresh + "/DCIM", card + "/DCIM/00000"})
    std::filesystem::create_directories(folder);
  scratch.Write("card/config.sys", std::string(80, '\0'));
  scratch.Write("home/notes.txt", "");

  struct Case {
    std::string program;
    std::string start;
    bool binWritable;  // as for root
    std::string expected;
    bool mayBeMade;
  };
  for (const Case& c : {
           Case{home + "/zelvik-player", card + "/DCIM/00000", false, card + "/config.sys", true},
           Case{home + "/zelvik-player", "", false, home + "/config.sys", false},
           Case{shipped + "/zelvik-player", card + "/DCIM/00000", false, shipped + "/config.sys", true},
           Case{fresh + "/zelvik-player", card + "/DCIM/00000", false, fresh + "/config.sys", true},
           Case{fresh + "/zelvik-player", "", false, fresh + "/config.sys", true},
           Case{bin + "/zelvik-player", card + "/DCIM/00000", false, card + "/config.sys", true},
           Case{bin + "/zelvik-player", card + "/DCIM/00000", true, card + "/config.sys", true},
           Case{bin + "/zelvik-player", card + "/DCIM/00000/NOR_0001_20261210_083000.avi", false, card + "/config.sys",
                true},
           Case{bin + "/zelvik-player", card, false, card + "/config.sys", true},
           Case{bin + "/zelvik-player", home, false, bin + "/config.sys", false},
           Case{bin + "/zelvik-player", "", false, bin + "/config.sys", false},
           Case{bin + "/zelvik-player", "", true, bin + "/config.sys", false},
       }) {
    auto mayWrite = [&](const std::string& folder) { return folder != shipped && (folder != bin || c.binWritable); };
    const ConfigLocation chosen =
        ChooseConfigPath(c.program, c.start, mayWrite, [] { return std::vector<std::string>{}; });
    EXPECT_EQ(chosen.path, c.expected) << c.program << " " << c.start;
    EXPECT_EQ(chosen.mayBeMade, c.mayBeMade) << c.program << " " << c.start;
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
    EXPECT_EQ(ChooseConfigPath(bin + "/zelvik-player", c.start, mayWrite, [&] { return c.drives; }).path, c.expected)
        << c.start;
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
