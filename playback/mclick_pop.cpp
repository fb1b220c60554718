/*
 * A layer over the full-screen view's video area that repaints the engine's picture whenever it is
 * erased. On a double click it hands the engine its own locked copies of the graph, so the view
 * closes even after the engine let that graph go.
 */
#include "playback/mclick_pop.h"

#include "playback/screen_dlg.h"
#include "playback/screen_pop.h"

CMclickPop::CMclickPop(CScreenPop& owner) : Dialog(CScreenPop::kVideoArea.GetSize()), view(owner) {}

bool CMclickPop::OnInitDialog() {
  videoHost = view.videoHost;
  windowlessControl = view.engine.windowlessControl;
  mediaControl = view.engine.mediaControl;
  return true;
}

bool CMclickPop::PreTranslateKey(platform::Key key) {
  return key == platform::Key::Enter || key == platform::Key::Escape;
}

// The pictures are drawn here; erasing shows the latest one again.
bool CMclickPop::OnEraseBackground(platform::DrawContext& dc) {
  dc.FillRect(ClientRect(), platform::Rgb(0, 0, 0));
  view.engine.RepaintVideo();
  return true;
}

// If the engine released the graph, both copies lock to null and CloseFullScreen only dismisses
// the view.
void CMclickPop::OnLButtonDblClk(platform::Point) {
  view.engine.CloseFullScreen(view, mediaControl.lock(), windowlessControl.lock());
}
