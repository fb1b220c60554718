#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A part of a clip: from `fromSeconds` to `toSeconds` after its start.
struct ClipPart {
  std::string clipPath;
  double fromSeconds = 0;
  double toSeconds = 0;
};

// What an excerpt holds.
struct ClipExcerpt {
  // Where the first part really starts in its clip: the key frame at or
  // before the time asked (for MJPEG every frame is one).
  double firstPartStartSeconds = 0;
  double seconds = 0;      // the excerpt's length
  long long pictures = 0;  // its video frames
  std::string video;       // the video's kind as the container names it ("image/jpeg")
  std::string audio;       // the sound's kind, or empty without sound
  std::string extension;   // of the file written: ".avi", or ".mkv" for H.265
};

// Cuts parts of clips and joins them into one file without re-encoding: the
// coded frames and the sound samples are copied as they are, their times made
// one line. The file is an AVI, as the cameras write, unless the video is one
// AVI cannot hold (H.265): then it is a Matroska file. Clips whose video or
// sound differ in kind or picture size cannot be joined so and give an error.
class ClipExcerptWriter {
 public:
  virtual ~ClipExcerptWriter() = default;
  // Writes the excerpt of `parts` (in order) to the new file named `stem` and
  // the extension of its container, which the excerpt tells. `progress` hears
  // the share done, 0 to 1, from the caller's thread now and then. Nothing,
  // with the reason in `error` (naming the clip), when it cannot.
  virtual std::optional<ClipExcerpt> Write(const std::vector<ClipPart>& parts, const std::string& stem,
                                           const std::function<void(double)>& progress, std::string& error) = 0;
};

// The media framework's writer (defined by the desktop's media library).
std::unique_ptr<ClipExcerptWriter> CreateClipExcerptWriter();

}  // namespace platform
