#pragma once

class CBitmapSlider;

namespace platform {
class Window;
}

// What the playback engine asks of the window that holds it: the frame its
// pictures are shown over, the seek bar and volume slider it keeps in step, the
// G-sensor graph it clears when a clip opens, and the map view that follows
// the clip.
class EngineHost {
 public:
  virtual ~EngineHost() = default;

  virtual platform::Window& VideoHost() = 0;
  virtual CBitmapSlider& SeekBar() = 0;
  virtual CBitmapSlider& VolumeSlider() = 0;
  virtual void RedrawWholeGraph() = 0;
  // A clip's data file has been read and the clock stands at its start.
  virtual void PrepareMapsForClip() = 0;
  // The clip's graph is built; no tick has run for it yet.
  virtual void ShowMapsForNewClip() = 0;
};
