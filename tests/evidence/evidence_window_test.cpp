/*
 * Checks WindowAround, which takes a journey, a clip index, a time in that clip and seconds before
 * and after. It returns per-clip parts of the span and flags for whether the span was cut at the
 * journey's first or last moment. Journeys are built through GroupJourneys from clips 24 seconds
 * long starting at given seconds of the day.
 */
#include "evidence/evidence_window.h"

#include <tuple>

#include <gtest/gtest.h>

namespace {

// A journey of 24-second clips starting at the given seconds of the day.
Journey JourneyOfClipsAt(std::initializer_list<int> starts) {
  // Clips are named NOR_1.avi, NOR_2.avi … in the order given, each 24 s long and with data.
  std::vector<JourneyClip> clips;
  int n = 0;
  for (int start : starts) {
    JourneyClip clip;
    clip.clipName = "NOR_" + std::to_string(++n) + ".avi";
    clip.clipPath = "/card/DCIM/00000/" + clip.clipName;
    clip.startMs = CameraMs{start} * 1000;
    clip.seconds = 24;
    clip.hasData = true;
    clips.push_back(clip);
  }
  // The clips must group into exactly one journey for the cases to mean anything.
  std::vector<Journey> journeys = GroupJourneys(std::move(clips));
  EXPECT_EQ(journeys.size(), 1u);
  return journeys.front();
}

using Part = EvidenceWindow::Part;

TEST(EvidenceWindow, RunsAcrossTheClipsOfTheJourneyAndStopsAtItsEnds) {
  const Journey back_to_back = JourneyOfClipsAt({0, 24, 48});
  // The third clip starts 8 s after the second ends: a clip lost between them.
  const Journey with_gap = JourneyOfClipsAt({0, 24, 56});
  // Each part is (clip, from, to) in that clip's seconds. In "across two", 20.5 − 5 = 15.5 to the
  // clip's end at 24, and the remaining 20.5 + 10 − 24 = 6.5 s fall in clip 1. In "over a lost
  // clip", clip 1 spans journey seconds 24 to 48, so 20 s after second 20 reaches second 64. The
  // missing time from 48 to 56 still counts, leaving 8 s of clip 2. A span of zero yields no
  // parts.
  const struct {
    const char* what;
    const Journey& journey;
    std::size_t clip;
    double at, before, after;
    std::vector<std::tuple<std::size_t, double, double>> parts;
    bool cutAtStart, cutAtEnd;
  } cases[] = {
      {"inside one clip", back_to_back, 1, 12, 5, 5, {{1, 7, 17}}, false, false},
      {"across two", back_to_back, 0, 20.5, 5, 10, {{0, 15.5, 24}, {1, 0, 6.5}}, false, false},
      {"across three", back_to_back, 1, 12, 30, 30, {{0, 6, 24}, {1, 0, 24}, {2, 0, 18}}, false, false},
      {"at the journey's start", back_to_back, 0, 3, 30, 30, {{0, 0, 24}, {1, 0, 9}}, true, false},
      {"at the journey's end", back_to_back, 2, 20, 10, 30, {{2, 10, 24}}, false, true},
      {"over a lost clip", with_gap, 1, 20, 0, 20, {{1, 20, 24}, {2, 0, 8}}, false, false},
      {"nothing either side", back_to_back, 1, 12, 0, 0, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cut flags are set only when the span is clamped at the journey's start or end, as in the
    // cases starting 3 s in with 30 s before, or ending past clip 2.
    const EvidenceWindow window = WindowAround(c.journey, c.clip, c.at, c.before, c.after);
    std::vector<std::tuple<std::size_t, double, double>> parts;
    for (const Part& part : window.parts) parts.emplace_back(part.clip, part.fromSeconds, part.toSeconds);
    EXPECT_EQ(parts, c.parts);
    EXPECT_EQ(window.cutAtStart, c.cutAtStart);
    EXPECT_EQ(window.cutAtEnd, c.cutAtEnd);
  }
}

}  // namespace
