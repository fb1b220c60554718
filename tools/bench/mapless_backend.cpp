/*
 * Supplies the mapless backend's only browser: CreateBrowser gives the player one that keeps the
 * bounds it was made or moved with, navigates nowhere, has no document and discards any
 * script-message handler.
 */
#include "tools/bench/mapless_backend.h"

namespace bench {
namespace {

// A browser that shows no page.
class NoBrowser final : public platform::Browser {
 public:
  explicit NoBrowser(platform::Rect bounds) : bounds_(bounds) {}
  void Move(platform::Rect bounds) override { bounds_ = bounds; }
  platform::Rect Bounds() const override { return bounds_; }
  void Navigate(const std::string&) override {}
  std::shared_ptr<platform::BrowserDocument> Document() override { return nullptr; }
  void OnScriptMessage(std::function<void(const std::string&)>) override {}

 private:
  platform::Rect bounds_;
};

}  // namespace

std::unique_ptr<platform::Browser> MaplessBackend::CreateBrowser(platform::Window&, platform::Rect bounds) {
  return std::make_unique<NoBrowser>(bounds);
}

}  // namespace bench
