#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "recordings/clip_start_time.h"

// Everything a clip's data file says, line by line, as a trip's export needs it:
// every field of every GPS and G-sensor line, each number only when its text is
// a number and nothing else.

// A GPS line; the n-th of a clip belongs to its second n.
struct GpsLine {
  int second = 0;
  int lineNumber = 0;                   // in the data file, from 1
  std::string cameraTime;               // field 1, hhmmss as the camera wrote it
  std::string cameraDate;               // field 2, ddmmyy
  char status = 0;                      // field 3: its first character that is no space; 'A' a fix
  std::optional<double> latitude;       // field 4, in degrees as written
  std::string latitudeHemisphere;       // field 5: N or S
  std::optional<double> longitude;      // field 6
  std::string longitudeHemisphere;      // field 7: E or W
  std::optional<double> speedKmh;       // field 8
  std::optional<double> courseDegrees;  // field 9, clockwise from north, below 360
};

// A G-sensor line; the n-th of a clip belongs to its half second n.
struct GSensorLine {
  int halfSecond = 0;
  int lineNumber = 0;
  std::string cameraTime;  // field 1
  std::string sample;      // field 2: which sample of its second
  std::optional<double> x; // fields 3, 4 and 5, in g
  std::optional<double> y;
  std::optional<double> z;
};

// A place on the earth in signed decimal degrees: north and east positive.
struct GeoPosition {
  double latitude = 0;
  double longitude = 0;
};

// The place a GPS line puts the car, for a track: only a line with a fix ('A')
// whose latitude and longitude are numbers on the earth, each hemisphere N, S,
// E or W as it belongs (or none: the sign says it).
std::optional<GeoPosition> TrackPosition(const GpsLine& line);

// One clip's data.
struct ClipTelemetry {
  std::string clipName;  // the clip's file name, or the data file's when there is no clip
  std::string clipPath;
  std::string dataPath;
  std::optional<ClipStartTime> start;  // from the clip's name
  std::vector<GpsLine> gps;
  std::vector<GSensorLine> gsensor;
};
