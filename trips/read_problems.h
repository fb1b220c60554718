#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// What could not be used of the files a trip is read from. Each kind of fault
// is told once per file, with how many lines it hit and the first of them, so a
// hostile file of a million bad lines still gives a few lines of messages.

enum class ReadFault {
  NoDataFile,          // a clip of a folder has no data file that can be read
  NoStartTime,         // the clip's name carries no recording time: its samples have none
  UnplacedClip,        // the same in a folder: the clip cannot take its place in the trip
  NoTelemetry,         // the data file holds no GPS or G-sensor line
  OverlongLine,        // a line too long to be a data line
  TooMuchData,         // more than a clip can hold: the rest is not read
  PositionUnreadable,  // a GPS line with a fix whose position is no place on the earth
  NumberUnreadable,    // a speed, course, position or G value that is no number
  NumberOutOfRange,    // one beyond what its field can hold (a latitude of 95, a speed of 1e55)
};

class ReadProblems {
 public:
  // `line` is the line of the file, or 0 for the file as a whole.
  void Note(const std::string& file, ReadFault fault, int line = 0);
  bool Empty() const { return tally_.empty(); }
  // One sentence per file and fault, in the order of the files' names:
  // "dat_0001.dat: 3 GPS lines with a fix but no readable position (first: line 12), left out of the tracks".
  std::vector<std::string> Messages() const;

 private:
  struct Count {
    int lines = 0;
    int first = 0;
  };
  std::map<std::pair<std::string, ReadFault>, Count> tally_;
};
