#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "recordings/clip_start_time.h"

// Everything a clip's data file says, line by line, as a trip's export needs it:
// every field of every GPS and G-sensor line, each number only when its text is
// one number and nothing else, within what the field can hold. A number field
// that is not kept as a number keeps its text.

// What a number field can hold; anything beyond is no reading of a car.
inline constexpr double kMostLatitude = 90;    // degrees either side of the equator
inline constexpr double kMostLongitude = 180;  // degrees either side of Greenwich
// 1,000 knots: a GPS receiver gives no fix at all beyond it.
inline constexpr double kMostSpeedKmh = 1852;
// The widest full scale of accelerometers made, either way.
inline constexpr double kMostG = 400;

// The text of a number field that holds no number the field can hold, as the
// file has it (spaces around it taken off).
struct UnreadField {
  int field = 0;  // the field's number in the line, as DataField counts
  std::string text;
};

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
  std::vector<UnreadField> unread;      // number fields not kept as numbers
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
  std::vector<UnreadField> unread;
};

// The text of field `field` when it was not kept as a number; empty otherwise.
const std::string& UnreadText(const std::vector<UnreadField>& unread, int field);

// A place on the earth in signed decimal degrees: north and east positive.
struct GeoPosition {
  double latitude = 0;
  double longitude = 0;
};

// The place a GPS line writes, in signed decimal degrees (south and west
// negative): its latitude and longitude when both are numbers on the earth,
// each hemisphere N, S, E or W as it belongs (or none: the sign says it).
std::optional<GeoPosition> SignedPosition(const GpsLine& line);
// The place a GPS line puts the car, for a track: its signed position, only
// for a line with a fix ('A').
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
