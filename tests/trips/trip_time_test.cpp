/*
 * Checks how trip times are written. FormatTime turns a camera-clock time plus an optional UTC
 * offset in minutes into ISO 8601 text. ReadTrip joins a folder's clips in the order of the times
 * in their names, and GpxText converts those times to UTC.
 */
#include "trips/trip_time.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/recordings/scratch_dir.h"
#include "trips/gpx_writer.h"
#include "trips/trip.h"

TEST(TripTime, WrittenInTheCamerasTimeZone) {
  const CameraMs start = StartMs({2026, 12, 31, 23, 59, 59});
  struct Case {
    CameraMs time;
    std::optional<int> offset;
    const char* text;
  };
  // The cases cover a year rollover at +1000 ms, fractional seconds written only as far as needed
  // (.5, .25), offset 0 written as Z, no offset written as no suffix, a negative half-hour offset,
  // and times before 2000.
  for (const Case& c : {
           Case{start, 9 * 60, "2026-12-31T23:59:59+09:00"},
           Case{start + 1000, 9 * 60, "2027-01-01T00:00:00+09:00"},
           Case{start + 500, -270, "2026-12-31T23:59:59.5-04:30"},
           Case{start + 250, 0, "2026-12-31T23:59:59.25Z"},
           Case{start, std::nullopt, "2026-12-31T23:59:59"},
           Case{StartMs({2000, 1, 1, 0, 0, 0}) - 1000, 345, "1999-12-31T23:59:59+05:45"},
       }) {
    EXPECT_EQ(FormatTime(c.time, c.offset), c.text);
  }
}

// A folder's clips join in the order of the times in their names, whatever
// their numbers, and each GPS line's time is its clip's start plus its second.
TEST(TripTime, AFolderJoinsInTimeOrder) {
  const ScratchDir scratch;
  const std::string fix = "GPS,000000,010127,A,37.5,N,127.0,E,40,90\n";
  // The clip numbers 9, 1 and 5 are not in time order. The name times 23:59:58, 23:59:59 and
  // 00:00:01 on the next day cross the year's end.
  for (const char* stem : {"_0009_20261231_235959", "_0001_20270101_000001", "_0005_20261231_235958"}) {
    scratch.Write(std::string("NOR") + stem + ".avi", "");
    scratch.Write(std::string("dat") + stem + ".dat", fix + fix);
  }
  ReadProblems problems;
  std::string error;
  std::optional<Trip> trip = ReadTrip(scratch.Path().string(), problems, error);
  ASSERT_TRUE(trip) << error;
  // Camera at UTC+01:00: the local time 23:59:58 becomes 22:59:58Z. Each file's two lines land at
  // its clip's start and one second later, whatever their own time field says.
  trip->utcOffsetMinutes = 60;
  const std::string gpx = GpxText(*trip);
  std::vector<std::string> times;
  // 20 characters take exactly "YYYY-MM-DDThh:mm:ssZ".
  for (std::size_t at = gpx.find("<time>"); at != std::string::npos; at = gpx.find("<time>", at + 1))
    times.push_back(gpx.substr(at + 6, 20));
  // GPX holds them in UTC, across the year's end there too.
  EXPECT_EQ(times, (std::vector<std::string>{"2026-12-31T22:59:58Z", "2026-12-31T22:59:59Z",
                                             "2026-12-31T22:59:59Z", "2026-12-31T23:00:00Z",
                                             "2026-12-31T23:00:01Z", "2026-12-31T23:00:02Z"}));
  EXPECT_NE(gpx.find("<desc>Times are UTC; the camera's clock runs at UTC+01:00.</desc>"), std::string::npos) << gpx;
  EXPECT_TRUE(problems.Empty());
}
