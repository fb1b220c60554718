#pragma once

class CScreenDlg;

// What the clip list asks of the window that holds it: the engine that opens
// its clips, the clip length class of the clip being opened, and the transport
// faces and tick that go with a previewed or a playing clip.
class ClipListHost {
 public:
  virtual ~ClipListHost() = default;

  virtual CScreenDlg& VideoScreen() = 0;
  // The recording kind of the clip being opened (3: a 120-second clip).
  virtual void SetClipLengthCode(int kind) = 0;
  // A clip shows its first picture, stopped.
  virtual void ShowPausedFaces() = 0;
  // Plays the open clip from where it stands, with a fresh tick and the playing faces.
  virtual void PlayOpenedClip() = 0;
};
