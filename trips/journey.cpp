/*
 * Builds JourneyClips, each with one GPS entry per second and its G-sensor samples, and groups
 * them into journeys, where GroupJourneys sorts the clips and sets each one's offset in seconds.
 * The Journey methods map moments to clip seconds and back. They assume the clips are in start
 * order with nondecreasing offsets, as GroupJourneys leaves them, and they give an overlap to the
 * later clip.
 */
#include "trips/journey.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

constexpr int kCameraClipSeconds = 60;
constexpr int kParkedClipSeconds = 120;
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

bool PrefixIs(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), name.begin(),
                    [](char p, char c) { return p == std::toupper(static_cast<unsigned char>(c)); });
}

// Five G-sensor samples at two a second give (5 + 1) / 2 = 3 seconds, so a trailing half second
// still counts as a whole one.
int LengthOf(const JourneyClip& clip) {
  if (!clip.gps.empty()) return static_cast<int>(clip.gps.size());
  if (!clip.gsensor.empty()) return static_cast<int>((clip.gsensor.size() + 1) / 2);
  return clip.kind == RecordingKind::Parking ? kParkedClipSeconds : kCameraClipSeconds;
}

// Seconds between two times of the camera's clock, within what an int holds.
int SecondsBetween(CameraMs from, CameraMs to) {
  // Integer division drops a partial second, and a `to` before `from` gives 0. The cap at half of
  // int's range leaves room to add a clip's length to the result.
  const CameraMs seconds = (to - from) / 1000;
  return static_cast<int>(std::clamp<CameraMs>(seconds, 0, std::numeric_limits<int>::max() / 2));
}

}  // namespace

RecordingKind RecordingKindFromName(std::string_view fileName) {
  if (PrefixIs(fileName, "EVT")) return RecordingKind::GSensorEvent;
  if (PrefixIs(fileName, "MAN")) return RecordingKind::Button;
  if (PrefixIs(fileName, "PRK")) return RecordingKind::Parking;
  return RecordingKind::Normal;
}

JourneyClip JourneyClipOf(const ClipTelemetry& telemetry, bool hasData) {
  JourneyClip clip;
  clip.clipPath = telemetry.clipPath;
  clip.clipName = telemetry.clipName;
  clip.dataPath = telemetry.dataPath;
  clip.kind = RecordingKindFromName(telemetry.clipName);
  clip.startMs = telemetry.start ? StartMs(*telemetry.start) : 0;
  clip.hasData = hasData;
  clip.gps.reserve(telemetry.gps.size());
  for (const GpsLine& line : telemetry.gps) {
    // Every line adds an entry, fix or not, so entry n stays second n. A line whose status is not
    // 'A' leaves both position and speed empty.
    GpsSecond& second = clip.gps.emplace_back();
    if (line.status != 'A') continue;
    second.position = TrackPosition(line);
    second.speedKmh = line.speedKmh;
  }
  clip.gsensor.reserve(telemetry.gsensor.size());
  for (const GSensorLine& line : telemetry.gsensor)
    clip.gsensor.push_back({line.x.value_or(kNoNumber), line.y.value_or(kNoNumber), line.z.value_or(kNoNumber)});
  clip.seconds = LengthOf(clip);
  return clip;
}

int Journey::Duration() const {
  int end = 1;
  for (const JourneyClip& clip : clips) end = std::max(end, clip.offset + clip.seconds);
  return end;
}

int Journey::HeldUntil(std::size_t clip) const {
  const int end = clips[clip].offset + clips[clip].seconds;
  // Offsets rise with the clips' order, so only the next clip can cut this one short. For example,
  // a 60-second clip at offset 0 followed by one at offset 50 holds moments 0 to 49.
  return clip + 1 < clips.size() ? std::min(end, clips[clip + 1].offset) : end;
}

JourneyPlace Journey::PlaceAt(int moment) const {
  moment = std::clamp(moment, 0, Duration() - 1);
  // The last clip that has begun by then.
  auto after = std::upper_bound(clips.begin(), clips.end(), moment,
                                [](int m, const JourneyClip& clip) { return m < clip.offset; });
  const std::size_t i = after == clips.begin() ? 0 : static_cast<std::size_t>(after - clips.begin()) - 1;
  const JourneyClip& clip = clips[i];
  // Take clips at offsets 0 and 65, each 60 seconds. Moment 62 finds clip 0, is past its end at
  // 60, and goes to {1, 0}. Moment 200 is clamped to 124 and becomes second 59 of clip 1.
  if (moment < clip.offset + clip.seconds) return {i, std::max(0, moment - clip.offset)};
  if (i + 1 < clips.size()) return {i + 1, 0};
  // This is reached only when an earlier, longer clip outlasts the last one; the moment then stays
  // at the last clip's final second.
  return {i, clip.seconds - 1};
}

std::optional<std::size_t> Journey::FindClip(const std::string& clipPath) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].clipPath == clipPath) return i;
  return std::nullopt;
}

std::vector<JourneySpan> Journey::Spans(int from, int to) const {
  const int last = Duration() - 1;
  from = std::clamp(from, 0, last);
  to = std::clamp(to, 0, last);
  std::vector<JourneySpan> spans;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    // With offsets 0 and 50 as above, Spans(40, 70) gives {0, 40, 49} and {1, 0, 20}. A clip whose
    // held moments miss from..to adds no span.
    const int begin = std::max(from, HeldFrom(i));
    const int end = std::min(to + 1, HeldUntil(i));
    if (begin < end) spans.push_back({i, begin - clips[i].offset, end - 1 - clips[i].offset});
  }
  return spans;
}

std::vector<Journey> GroupJourneys(std::vector<JourneyClip> clips) {
  // Name and path break ties between equal starts, so the order, and with it every offset, does
  // not depend on the order the clips came in.
  std::stable_sort(clips.begin(), clips.end(), [](const JourneyClip& a, const JourneyClip& b) {
    return std::tie(a.startMs, a.clipName, a.clipPath) < std::tie(b.startMs, b.clipName, b.clipPath);
  });
  std::vector<Journey> journeys;
  CameraMs end = 0;  // of the journey so far
  for (JourneyClip& clip : clips) {
    const bool parking = clip.kind == RecordingKind::Parking;
    // The gap counts from `end`, the latest end of any clip so far, not the last clip's end. After
    // a 60-second clip at 0 ms, a clip at 70 000 ms joins the journey and one at 70 001 ms starts
    // a new one.
    if (journeys.empty() || journeys.back().Parking() != parking ||
        clip.startMs > end + CameraMs{kJourneyGapSeconds} * 1000) {
      journeys.emplace_back();
      end = clip.startMs;
    }
    Journey& journey = journeys.back();
    clip.offset = journey.clips.empty() ? 0 : SecondsBetween(journey.StartMs(), clip.startMs);
    end = std::max(end, clip.startMs + CameraMs{clip.seconds} * 1000);
    journey.clips.push_back(std::move(clip));
  }
  return journeys;
}

const Journey* FindJourney(const std::vector<Journey>& journeys, const std::string& clipPath) {
  for (const Journey& journey : journeys)
    if (journey.FindClip(clipPath)) return &journey;
  return nullptr;
}
