/*
 * Wraps a browser control that Create makes. The other methods forward to that browser; until
 * Create succeeds they do nothing or return an empty rectangle or null.
 */
#include "map/explorer1.h"

bool CExplorer1::Create(platform::Window& parent, platform::Rect bounds, int controlId) {
  browser_ = platform::CreateBrowser(parent, bounds);
  controlId_ = controlId;
  return browser_ != nullptr;
}

void CExplorer1::MoveWindow(platform::Rect bounds) {
  if (browser_) browser_->Move(bounds);
}

platform::Rect CExplorer1::Bounds() const { return browser_ ? browser_->Bounds() : platform::Rect{}; }

void CExplorer1::Navigate(const std::string& url) {
  if (browser_) browser_->Navigate(url);
}

// Without a browser the handler is dropped, so set it only after Create succeeds.
void CExplorer1::OnScriptMessage(std::function<void(const std::string&)> handler) {
  if (browser_) browser_->OnScriptMessage(std::move(handler));
}

std::shared_ptr<platform::BrowserDocument> CExplorer1::Document() const {
  return browser_ ? browser_->Document() : nullptr;
}
