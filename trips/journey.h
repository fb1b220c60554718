#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trips/telemetry.h"
#include "trips/trip_time.h"

// A journey: one drive as the camera cut it into clips. The clips of a card, in
// the time order of their names, belong to one journey while each starts no
// later than kJourneyGapSeconds after the journey so far has ended; parking
// clips make journeys of their own. A moment of a journey is a whole second
// from its start on the camera's clock; each moment belongs to one clip and
// one second of it, and back.

inline constexpr int kJourneyGapSeconds = 10;

// What a clip recorded, by the first three letters of its name (any case):
// EVT a G-sensor event, MAN the driver's button, PRK parking; anything else normal.
enum class RecordingKind { Normal, GSensorEvent, Button, Parking };
RecordingKind RecordingKindFromName(std::string_view fileName);

// One second of a clip's GPS: the place only with a fix on the earth, the
// speed only with a fix.
struct GpsSecond {
  std::optional<GeoPosition> position;
  std::optional<double> speedKmh;
};

// One half second of a clip's G-sensor, in g; NaN where the line had no number.
struct GSample {
  double x = 0;
  double y = 0;
  double z = 0;
};

// A clip as a journey holds it: its names, when it began and how long it runs,
// and its data second by second (the n-th GPS line is second n).
struct JourneyClip {
  std::string clipPath;
  std::string clipName;
  std::string dataPath;
  RecordingKind kind = RecordingKind::Normal;
  CameraMs startMs = 0;  // from its name, on the camera's clock
  // Its length in seconds: its GPS lines, else its G-sensor lines' half
  // seconds, else (no data) a camera clip's length: 60 seconds, 120 parked.
  int seconds = 0;
  bool hasData = false;  // its data file could be read
  std::vector<GpsSecond> gps;
  std::vector<GSample> gsensor;
  // Its start in the journey, in seconds from the journey's start; set by GroupJourneys.
  int offset = 0;
};

// A clip made from its data as the trip reader reads it (`telemetry.start`
// must be set). `hasData` says whether its data file could be read.
JourneyClip JourneyClipOf(const ClipTelemetry& telemetry, bool hasData);

// A second of a clip, as the player opens it: the clip's index in its journey.
struct JourneyPlace {
  std::size_t clip = 0;
  int second = 0;

  bool operator==(const JourneyPlace&) const = default;
};

// The seconds `first` to `last` (both included) of clip `clip`.
struct JourneySpan {
  std::size_t clip = 0;
  int first = 0;
  int last = 0;

  bool operator==(const JourneySpan&) const = default;
};

class Journey {
 public:
  // In time order, never empty.
  std::vector<JourneyClip> clips;

  bool Parking() const { return clips.front().kind == RecordingKind::Parking; }
  CameraMs StartMs() const { return clips.front().startMs; }
  // From its start to the end of the clip that ends last, at least 1: the
  // moments are 0 to Duration() - 1.
  int Duration() const;

  // The moments clip `clip` holds: from its offset up to its end or the next
  // clip's start, whichever comes first (in an overlap the later clip holds
  // the moments). Empty (end == begin) for a clip the next one starts with.
  int HeldFrom(std::size_t clip) const { return clips[clip].offset; }
  int HeldUntil(std::size_t clip) const;

  // The clip and second that hold a moment (clamped to the journey): a moment
  // in a gap between clips goes to the start of the next clip.
  JourneyPlace PlaceAt(int moment) const;
  // The moment of a clip's second.
  int MomentOf(JourneyPlace place) const { return clips[place.clip].offset + place.second; }
  // The index of the clip at `clipPath`, compared as given.
  std::optional<std::size_t> FindClip(const std::string& clipPath) const;
  // The clips' seconds from moment `from` to moment `to` (both included, clamped
  // to the journey), clip by clip in time order, each second in one span only.
  std::vector<JourneySpan> Spans(int from, int to) const;
};

// Groups clips into journeys: sorts them by start time (then name), and starts
// a new journey at a clip that begins more than kJourneyGapSeconds after the
// end of the journey so far, or that is parking where the journey is not (or
// the other way round). Sets each clip's offset.
std::vector<Journey> GroupJourneys(std::vector<JourneyClip> clips);

// The journey that holds the clip at `clipPath`, or null.
const Journey* FindJourney(const std::vector<Journey>& journeys, const std::string& clipPath);
