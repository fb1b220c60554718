// The contract driver for the headless backend: virtual time, simulated input
// and the simulated screen.

#include <cmath>
#include <memory>

#include "platform/headless/headless_backend.h"
#include "tests/contract/driver.h"
#include "tools/card/frame_signature.h"

namespace {

using platform::headless::HeadlessBackend;

// Forwards every call to the HeadlessBackend that SetUp installs; backend_ points at it without
// owning it, so the driver is usable only between SetUp and TearDown.
class HeadlessDriver : public ContractDriver {
 public:
  void SetUp() override {
    auto backend = std::make_unique<HeadlessBackend>();
    // The raw pointer is taken before the unique_ptr is moved into InstallBackend, and it stays
    // valid until TearDown installs nullptr.
    backend_ = backend.get();
    // Simulated clips show the band that names each picture's second, as the made clips do.
    backend_->SetPictureSource([](const std::string&, double seconds, platform::Size size) {
      // Each picture is filled with one colour and then gets the band for the whole second it
      // falls in: at 2.7 s, floor gives 2, so tests read "the picture of second 2".
      platform::Bitmap picture(size.width, size.height, platform::Rgb(90, 110, 90));
      card::DrawFrameSignature(picture.Bytes(), picture.Width(), picture.Height(), picture.Stride(),
                               static_cast<int>(std::floor(seconds)));
      return picture;
    });
    platform::InstallBackend(std::move(backend));
  }
  void TearDown() override {
    // The backend is removed first, then the pointer is cleared so it never dangles.
    platform::InstallBackend(nullptr);
    backend_ = nullptr;
  }

  // Virtual time moves by exactly `ms`, with no real waiting.
  void RunFor(int ms) override { backend_->Advance(ms); }
  bool RunUntil(const std::function<bool()>& done, int timeoutMs) override {
    return backend_->AdvanceUntil(done, timeoutMs);
  }

  void MoveMouse(platform::Point screen) override { backend_->MoveMouse(screen); }
  void Press(platform::Point screen) override { backend_->Press(screen); }
  void Release(platform::Point screen) override { backend_->Release(screen); }
  void DoubleClick(platform::Point screen) override { backend_->DoubleClick(screen); }
  void PressKey(platform::Window& topLevel, platform::Key key) override { backend_->PressKey(topLevel, key); }
  void Type(platform::Window& topLevel, const std::string& text) override { backend_->Type(topLevel, text); }

  platform::Bitmap ScreenPixels(platform::Window& topLevel) override { return backend_->Screenshot(topLevel); }

  std::vector<SeenMessageBox> MessageBoxes() override {
    std::vector<SeenMessageBox> boxes;
    // The headless records hold no buttons; boxes are answered with OK, so "OK" is reported as the
    // only label.
    for (const auto& box : backend_->MessageBoxes()) boxes.push_back({box.text, box.title, {"OK"}});
    return boxes;
  }
  std::vector<std::string> MessageBoxTexts() override {
    std::vector<std::string> texts;
    for (const auto& box : backend_->MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  void HoldMessageBoxes(int ms) override {
    // Each box shown advances virtual time by `ms` before it is answered, so timers run meanwhile;
    // the hook reads backend_ when it fires.
    backend_->SetMessageBoxHook([this, ms](const platform::headless::MessageBoxRecord&) { backend_->Advance(ms); });
  }

  std::unique_ptr<platform::MediaGraph> CreateFaultyMediaGraph(MediaFault fault) override {
    using platform::headless::MediaSupport;
    // NoPlayer and NoVideoRenderer map one to one; any other fault means DecoderGivesUp.
    backend_->SetMediaSupport(fault == MediaFault::NoPlayer          ? MediaSupport::None
                              : fault == MediaFault::NoVideoRenderer ? MediaSupport::NoVideoRenderer
                                                                     : MediaSupport::DecoderGivesUp);
    std::unique_ptr<platform::MediaGraph> graph = backend_->CreateMediaGraph();
    // Full support comes back right after, so only this graph has the fault.
    backend_->SetMediaSupport(MediaSupport::Full);
    return graph;
  }

  bool VirtualTime() const override { return true; }

 private:
  HeadlessBackend* backend_ = nullptr;
};

}  // namespace

ContractDriver& Driver() {
  // One driver per program, made on first use.
  static HeadlessDriver driver;
  return driver;
}
