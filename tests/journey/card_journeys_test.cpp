#include "trips/card_journeys.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/journey/journey_clips.h"
#include "tests/recordings/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string GpsLineText(char status, double latitude) {
  return "GPS,083000,101226," + std::string(1, status) + "," + std::to_string(latitude) + ",N,127.000000,E,50,90\r\n";
}

// Lays out a clip and, unless `data` is empty, its data file.
void PutClip(const ScratchDir& card, const std::string& folder, const std::string& name, const std::string& data) {
  fs::create_directories(card.Path() / "DCIM" / folder);
  card.Write("DCIM/" + folder + "/" + name, "");
  if (!data.empty()) card.Write("DCIM/" + folder + "/dat" + name.substr(3, name.size() - 6) + "dat", data);
}

std::string Seconds(int count, char status = 'A') {
  std::string text = "DeviceInfo,ZELVIK-DC1,FW 1.02\r\n";
  for (int s = 0; s < count; ++s) text += GpsLineText(status, 37.5 + s * 0.0001) + "GsensorData,083000,0,0,0,1\r\n";
  return text;
}

// The card's clips of every folder form its journeys, whatever folder they lie
// in; what is no clip, or cannot be placed, is left out.
TEST(CardJourneys, EveryClipFolderOfTheCard) {
  const ScratchDir card;
  PutClip(card, "00000", "NOR_0003_20261210_083200.avi", Seconds(60));
  PutClip(card, "00001", "NOR_0001_20261210_083000.avi", Seconds(60));
  PutClip(card, "00001", "NOR_0002_20261210_083100.avi", "");            // no data file: a minute
  PutClip(card, "00001", "NOR_0004_20261210_083300.AVI", Seconds(20, 'V'));  // no fix at all
  PutClip(card, "00001", "NOR_nodate.avi", Seconds(60));
  PutClip(card, "00001", "NOR_0005_20261210_090000.txt", Seconds(60));
  fs::create_directories(card.Path() / "DCIM/00001/NOR_0006_20261210_083400.avi");
  // A folder linked into DCIM is not entered: it would count its clips twice.
  fs::create_directory_symlink(card.Path() / "DCIM/00000", card.Path() / "DCIM/linked");

  ReadProblems problems;
  const std::vector<Journey> journeys =
      ReadCardJourneys((card.Path() / "DCIM/00000/NOR_0003_20261210_083200.avi").string(), problems);
  ASSERT_EQ(journeys.size(), 1u);
  const Journey& journey = journeys.front();
  EXPECT_EQ(NamesOf(journey), (std::vector<std::string>{"NOR_0001", "NOR_0002", "NOR_0003", "NOR_0004"}));
  EXPECT_EQ(journey.clips[0].clipPath, (card.Path() / "DCIM/00001/NOR_0001_20261210_083000.avi").string());
  EXPECT_FALSE(journey.clips[1].hasData);
  EXPECT_EQ(journey.clips[1].seconds, 60);
  EXPECT_TRUE(journey.clips[3].hasData);
  EXPECT_EQ(journey.clips[3].seconds, 20);
  EXPECT_FALSE(journey.clips[3].gps[0].position);
  EXPECT_EQ(journey.Duration(), 200);
  // A path inside the card's folders finds the same journeys.
  EXPECT_EQ(ReadCardJourneys((card.Path() / "DCIM/00001").string(), problems).size(), 1u);
}

TEST(CardJourneys, AFolderOnNoCardHoldsItsOwnClips) {
  const ScratchDir folder;
  folder.Write("NOR_0001_20261210_083000.avi", "");
  folder.Write("dat_0001_20261210_083000.dat", Seconds(3));
  folder.Write("NOR_0002_20261210_090000.avi", "");
  ReadProblems problems;
  const std::vector<Journey> journeys = ReadCardJourneys((folder.Path() / "NOR_0001_20261210_083000.avi").string(), problems);
  ASSERT_EQ(journeys.size(), 2u);
  EXPECT_EQ(journeys[0].clips[0].seconds, 3);
  EXPECT_EQ(journeys[0].clips[0].gps[2].position->latitude, 37.5002);
}

}  // namespace
