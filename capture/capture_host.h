#pragma once

#include <cstdint>
#include <vector>

// What the capture window asks of the window that owns it (the main window,
// which grabs the pictures and keeps the last one).
class CaptureHost {
 public:
  virtual ~CaptureHost() = default;

  // The last picture grabbed from the video, as a packed device-independent
  // bitmap; read afresh each time the window draws, prints or saves.
  virtual const std::vector<std::uint8_t>& CapturedImage() const = 0;
  // The window is closing: the host forgets it, and its next grab opens a new one.
  virtual void CapturePopupClosed() = 0;
};
