/*
 * Checks that CardRootOf gives the folder holding dcim for paths at, inside or below that folder
 * and nothing elsewhere, and that ClipStartFromName reads a clip's start date and time from the
 * digit groups of its name.
 */
#include "recordings/card_layout.h"
#include "recordings/clip_start_time.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/recordings/scratch_dir.h"

TEST(CardLayout, TheCardIsTheFolderAboveDcim) {
  const ScratchDir scratch;
  const std::string card = (scratch.Path() / "media" / "E").string();
  // The card folder and its dcim subtree are made inside the scratch folder, and a sibling folder
  // without dcim serves as the refused case.
  std::filesystem::create_directories(card + "/dcim/00000");
  std::filesystem::create_directories(scratch.Path() / "elsewhere");
  struct Case {
    std::string path;
    std::optional<std::string> card;
  };
  for (const Case& c : {
           Case{card + "/dcim/00000/NOR_0001_20261210_083000.avi", card},  // need not exist
           Case{card + "/dcim/00000/", card},
           Case{card + "/dcim", card},
           Case{card, card},  // a folder that holds DCIM
           Case{card + "/dcim/00000/../00000", card},
           Case{(scratch.Path() / "elsewhere").string(), std::nullopt},
           Case{"", std::nullopt},
       }) {
    // Paths with a trailing slash or a ".." step still lead to the same card string.
    EXPECT_EQ(CardRootOf(c.path), c.card) << c.path;
  }
}

TEST(ClipStartTime, ComesFromTheClipsName) {
  struct Case {
    const char* name;
    std::optional<ClipStartTime> start;
  };
  // The prefix word and the extension vary freely, and a name without an extension is read; an
  // impossible day, hour 24, the year 1999, misplaced groups or a non-digit give no time.
  for (const Case& c : {
           Case{"NOR_0001_20261210_083000.avi", ClipStartTime{2026, 12, 10, 8, 30, 0}},
           Case{"dat_0001_20240229_235959.dat", ClipStartTime{2024, 2, 29, 23, 59, 59}},
           Case{"EVT_0002_20261210_083100", ClipStartTime{2026, 12, 10, 8, 31, 0}},
           Case{"NOR_0001_20230229_083000.avi", std::nullopt},  // no such day
           Case{"NOR_0001_20261210_246000.avi", std::nullopt},
           Case{"NOR_0001_19991231_083000.avi", std::nullopt},
           Case{"NOR_0001_2026121_0830000.avi", std::nullopt},
           Case{"NOR_0001_20261210.avi", std::nullopt},
           Case{"NOR_0001_2026121x_083000.avi", std::nullopt},
       }) {
    EXPECT_EQ(ClipStartFromName(c.name), c.start) << c.name;
  }
}
