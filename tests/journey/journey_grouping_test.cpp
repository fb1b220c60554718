/*
 * Checks GroupJourneys and the Journey queries built on it, using in-memory clips from MakeClip. A
 * table of card layouts fixes which clips join into one journey and at which offset each starts;
 * ThreeClips then gives a journey with an overlap and a gap for checking how moments map to a clip
 * and second, back again, and into per-clip spans. Recording kinds are read from a name's first
 * three letters, in either case.
 */
#include <gtest/gtest.h>

#include "tests/journey/journey_clips.h"
#include "trips/journey.h"

namespace {

struct CardClip {
  const char* name;
  int seconds;  // 0: no data file
};

struct GroupingCase {
  const char* what;
  std::vector<CardClip> clips;
  std::vector<std::vector<std::string>> journeys;  // the first eight characters of each clip's name
  std::vector<int> offsets;                       // of every clip, journey after journey
};

TEST(JourneyGrouping, CardsOfEveryShape) {
  // Offsets count seconds from the journey's first clip start: 08:31:10 is 70 s after 08:30:00 and
  // the 10 s gap after the first clip's 60 s still joins, whereas 08:32:21 is 11 s after the
  // second ends at 08:32:10.
  const std::vector<GroupingCase> cases = {
      {"a gap of 10 s joins, 11 s parts",
       {{"NOR_0001_20261210_083000.avi", 60}, {"NOR_0002_20261210_083110.avi", 60},
        {"NOR_0003_20261210_083221.avi", 60}},
       {{"NOR_0001", "NOR_0002"}, {"NOR_0003"}},
       {0, 70, 0}},
      {"overlapping clips",
       {{"NOR_0001_20261210_083000.avi", 60}, {"EVT_0002_20261210_083050.avi", 60},
        {"NOR_0003_20261210_083150.avi", 30}},
       {{"NOR_0001", "EVT_0002", "NOR_0003"}},
       {0, 50, 110}},
      {"a clip without data lasts a camera clip's minute",
       {{"NOR_0001_20261210_083000.avi", 0}, {"NOR_0002_20261210_083105.avi", 0}, {"NOR_0003_20261210_083300.avi", 0}},
       {{"NOR_0001", "NOR_0002"}, {"NOR_0003"}},
       {0, 65, 0}},
      {"parking clips make journeys of their own",
       {{"NOR_0001_20261210_083000.avi", 60}, {"PRK_0002_20261210_083100.avi", 120},
        {"PRK_0003_20261210_083300.avi", 120}, {"NOR_0004_20261210_083500.avi", 60}},
       {{"NOR_0001"}, {"PRK_0002", "PRK_0003"}, {"NOR_0004"}},
       {0, 0, 120, 0}},
      {"folders out of order: time order of the names",
       {{"NOR_0009_20261210_083200.avi", 60}, {"NOR_0002_20261210_083000.avi", 60},
        {"MAN_0005_20261210_083100.avi", 60}},
       {{"NOR_0002", "MAN_0005", "NOR_0009"}},
       {0, 60, 120}},
      {"one-clip journeys across midnight and days",
       {{"NOR_0001_20261231_235930.avi", 60}, {"NOR_0002_20270101_000030.avi", 60},
        {"NOR_0003_20270102_000030.avi", 60}},
       {{"NOR_0001", "NOR_0002"}, {"NOR_0003"}},
       {0, 60, 0}},
  };
  for (const GroupingCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<JourneyClip> clips;
    for (const CardClip& clip : c.clips) clips.push_back(MakeClip(clip.name, clip.seconds));
    // Clips go in unsorted; GroupJourneys orders them by the start time in their names, as the
    // out-of-order case checks.
    const std::vector<Journey> journeys = GroupJourneys(clips);
    std::vector<std::vector<std::string>> names;
    std::vector<int> offsets;
    for (const Journey& journey : journeys) {
      names.push_back(NamesOf(journey));
      for (const JourneyClip& clip : journey.clips) offsets.push_back(clip.offset);
    }
    EXPECT_EQ(names, c.journeys);
    EXPECT_EQ(offsets, c.offsets);
  }
}

// 0: NOR_0001 0..59; 1: NOR_0002 from 50 (overlap: it holds 50..), 60 s;
// a gap 110..114; 2: NOR_0003 from 115, 20 s. Duration 135.
Journey ThreeClips() {
  return GroupJourneys({MakeClip("NOR_0001_20261210_083000.avi", 60), MakeClip("NOR_0002_20261210_083050.avi", 60),
                        MakeClip("NOR_0003_20261210_083155.avi", 20)})
      .front();
}

TEST(JourneyGrouping, MomentsFindTheirClipAndSecond) {
  const Journey journey = ThreeClips();
  ASSERT_EQ(journey.clips.size(), 3u);
  EXPECT_EQ(journey.Duration(), 135);
  struct Case {
    int moment;
    JourneyPlace place;
  };
  // Moments before zero go to the first clip's start and moments past the end to the last second;
  // moments 110..114 in the gap go to the third clip's second 0. Moment 50 belongs to the second
  // clip because a later clip holds an overlap.
  for (const Case& c : {Case{0, {0, 0}}, Case{49, {0, 49}}, Case{50, {1, 0}}, Case{59, {1, 9}}, Case{109, {1, 59}},
                        Case{110, {2, 0}}, Case{114, {2, 0}}, Case{115, {2, 0}}, Case{134, {2, 19}},
                        Case{135, {2, 19}}, Case{-7, {0, 0}}, Case{1 << 30, {2, 19}}}) {
    SCOPED_TRACE(c.moment);
    EXPECT_EQ(journey.PlaceAt(c.moment), c.place);
  }
  // Every moment a clip holds comes back from its place.
  for (std::size_t i = 0; i < journey.clips.size(); ++i)
    for (int moment = journey.HeldFrom(i); moment < journey.HeldUntil(i); ++moment)
      EXPECT_EQ(journey.MomentOf(journey.PlaceAt(moment)), moment);
  // Moment 120 is the third clip's offset 115 plus its second 5.
  EXPECT_EQ(journey.MomentOf({2, 5}), 120);
  EXPECT_EQ(journey.FindClip("/card/DCIM/00000/NOR_0002_20261210_083050.avi"), 1u);
  // FindClip matches the whole path, giving the clip's index or nothing.
  EXPECT_FALSE(journey.FindClip("/card/DCIM/00000/NOR_0009_20261210_083050.avi"));
}

TEST(JourneyGrouping, SpansCoverAWindowOnceAcrossClips) {
  const Journey journey = ThreeClips();
  // Spans give inclusive first and last seconds per clip; the first clip is cut at 49 because the
  // second holds 50 on.
  EXPECT_EQ(journey.Spans(40, 60), (std::vector<JourneySpan>{{0, 40, 49}, {1, 0, 10}}));
  EXPECT_EQ(journey.Spans(100, 120), (std::vector<JourneySpan>{{1, 50, 59}, {2, 0, 5}}));
  EXPECT_EQ(journey.Spans(-30, 500),
            (std::vector<JourneySpan>{{0, 0, 49}, {1, 0, 59}, {2, 0, 19}}));
  // A window lying wholly inside the gap covers no clip.
  EXPECT_EQ(journey.Spans(111, 113), std::vector<JourneySpan>{});
  // A window of one moment gives a span of one second.
  EXPECT_EQ(journey.Spans(7, 7), (std::vector<JourneySpan>{{0, 7, 7}}));
}

TEST(JourneyGrouping, KindsComeFromTheNamesFirstLetters) {
  EXPECT_EQ(RecordingKindFromName("EVT_0001_20261210_083000.avi"), RecordingKind::GSensorEvent);
  EXPECT_EQ(RecordingKindFromName("man_0001_20261210_083000.avi"), RecordingKind::Button);
  EXPECT_EQ(RecordingKindFromName("PRK_0001_20261210_083000.avi"), RecordingKind::Parking);
  // A name shorter than three letters is Normal.
  EXPECT_EQ(RecordingKindFromName("PR"), RecordingKind::Normal);
  EXPECT_EQ(RecordingKindFromName("ABC_0001_20261210_083000.avi"), RecordingKind::Normal);
}

}  // namespace
