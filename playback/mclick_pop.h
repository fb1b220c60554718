#pragma once

#include <memory>

#include "platform/dialog.h"
#include "platform/media_graph.h"

class CScreenPop;

// The empty layer over the full-screen view's video area: it takes the mouse,
// shows the pictures, and closes the view on a double click. It keeps its own
// copies of the engine's media control and renderer, renewed by the engine
// whenever it opens a clip while the view is open.
class CMclickPop : public platform::Dialog {
 public:
  explicit CMclickPop(CScreenPop& view);

  CScreenPop& view;
  platform::Window* videoHost = nullptr;
  // Copies that do not keep the graph alive: a graph the engine let go is none here.
  std::weak_ptr<platform::MediaGraph> windowlessControl;
  std::weak_ptr<platform::MediaGraph> mediaControl;

 protected:
  bool OnInitDialog() override;
  bool PreTranslateKey(platform::Key key) override;
  bool OnEraseBackground(platform::DrawContext& dc) override;
  void OnLButtonDblClk(platform::Point) override;
};
