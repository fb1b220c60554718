#pragma once

#include <string>

#include "tools/card/card_plan.h"

namespace card {

// How the pictures of a clip are compressed: MJPEG as the camera writes them, or
// H.264 (a keyframe every second, no B-frames) as many newer cameras do.
enum class VideoCodec { Mjpeg, H264 };

// Writes `clip` to `path` as a real AVI: `fps` frames a second painted by
// FramePainter at 800 x 480 and scaled to `width` x `height`, with a quiet
// 16 kHz mono PCM tone of the same length. Gives the empty string on success,
// otherwise what went wrong.
std::string EncodeClip(const std::string& path, const PlannedClip& clip, int fps,
                       VideoCodec codec = VideoCodec::Mjpeg, int width = kFrameWidth, int height = kFrameHeight);

}  // namespace card
