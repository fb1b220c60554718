#pragma once

#include <string>
#include <vector>

#include "recordings/clip_start_time.h"
#include "trips/journey.h"

// Clips for journey tests, made in memory as the trip reader would read them.
// A clip of `seconds` GPS lines, each a fix at a place that moves north 10 m a
// second from (37.5, 127.0) at 36 km/h, and two G-sensor lines a second at
// rest (0, 0, 1 g). `seconds` 0 makes a clip without data file.
inline ClipTelemetry ClipData(const std::string& name, int seconds) {
  ClipTelemetry clip;
  clip.clipName = name;
  clip.clipPath = "/card/DCIM/00000/" + name;
  clip.dataPath = "/card/DCIM/00000/dat" + name.substr(3, name.size() - 6) + "dat";
  clip.start = ClipStartFromName(name);
  for (int s = 0; s < seconds; ++s) {
    GpsLine& line = clip.gps.emplace_back();
    line.second = s;
    line.status = 'A';
    line.latitude = 37.5 + s * 10 / 111195.0;
    line.longitude = 127.0;
    line.speedKmh = 36;
  }
  for (int h = 0; h < 2 * seconds; ++h) {
    GSensorLine& line = clip.gsensor.emplace_back();
    line.halfSecond = h;
    line.x = 0.0;
    line.y = 0.0;
    line.z = 1.0;
  }
  return clip;
}

inline JourneyClip MakeClip(const std::string& name, int seconds) {
  return JourneyClipOf(ClipData(name, seconds), seconds > 0);
}

inline std::vector<std::string> NamesOf(const Journey& journey) {
  std::vector<std::string> names;
  for (const JourneyClip& clip : journey.clips) names.push_back(clip.clipName.substr(0, 8));
  return names;
}
