/*
 * Simulates a browser that reads page files from disk. Navigate records the path, abandons the
 * current Page, makes a new one and posts a load message to the browser's own view. When the view
 * handles that message, FinishLoad reads the file as UTF-16 little-endian, converts it to UTF-8,
 * lists its function declarations and shows the view in a colour chosen from the text. Document()
 * hands out the Page as a BrowserDocument that callers may keep after a navigation, so Leave marks
 * it left and it then stops answering. Every Page shares one call log with the browser, so Calls()
 * sees calls made on old pages too.
 */
#include "platform/headless/headless_browser.h"

#include <fstream>
#include <iterator>
#include <cctype>
#include <string_view>

#include "platform/text_encoding.h"

namespace platform::headless {

namespace {

// Private message the view posts to itself, so the file is read only after the current handler
// returns.
constexpr MessageId kLoadPage = kUserMessage + 0x7B0;

// A page file's text: UTF-16 little-endian, as the browser reads it.
std::string ReadPageText(const std::string& path, bool& readable) {
  std::ifstream in(path, std::ios::binary);
  // Only says whether the file opened; a file that cannot be opened yields no bytes and so empty
  // text.
  readable = static_cast<bool>(in);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::u16string units;
  // Pairs bytes low byte first, e.g. 0x41 0x00 gives unit 0x0041; an odd trailing byte is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  return ToUtf8(units);
}

// Letters, digits, '_' and '$'; the unsigned char cast keeps std::isalnum defined for bytes above
// 127.
bool NameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// The names of the function declarations in a page: "function name(".
std::vector<std::string> DeclaredFunctions(const std::string& text) {
  constexpr std::string_view kKeyword = "function";
  std::vector<std::string> names;
  // The search resumes one past each hit, so every occurrence is examined.
  for (std::size_t at = text.find(kKeyword); at != std::string::npos; at = text.find(kKeyword, at + 1)) {
    // Skips a keyword that ends a longer name, such as "myfunction".
    if (at > 0 && NameCharacter(text[at - 1])) continue;
    std::size_t begin = text.find_first_not_of(" \t\n", at + kKeyword.size());
    // Requires whitespace after the keyword, so "functional" and an anonymous "function(" are both
    // skipped.
    if (begin == std::string::npos || begin == at + kKeyword.size()) continue;
    std::size_t end = begin;
    while (end < text.size() && NameCharacter(text[end])) ++end;
    std::size_t paren = text.find_first_not_of(" \t\n", end);
    // Keeps a nonempty name that does not start with a digit and is followed, after optional
    // whitespace, by '('; e.g. "function  go (x)" yields "go".
    if (end > begin && !std::isdigit(static_cast<unsigned char>(text[begin])) && paren != std::string::npos &&
        text[paren] == '(')
      names.push_back(text.substr(begin, end - begin));
  }
  return names;
}

}  // namespace

// One page given to the browser: loaded once its file was read; left when the
// browser moved on.
class HeadlessBrowser::Page final : public BrowserDocument {
 public:
  // The log is the browser's own calls_, so every call made on this page lands in Calls().
  explicit Page(std::shared_ptr<std::vector<BrowserCall>> calls) : calls_(std::move(calls)) {}

  // True from creation until left, even before the file is loaded.
  bool HasScript() const override { return !left; }
  bool HasFunction(const std::string& name) const override {
    // No functions are reported before FinishLoad has run or after the browser moved on.
    if (left || !loaded) return false;
    for (const std::string& f : functions)
      if (f == name) return true;
    return false;
  }
  // Every call is logged, answered or not; nothing runs, and the result is only whether the page
  // declares the name.
  bool CallFunction(const std::string& name, const std::vector<std::string>& arguments) override {
    bool answered = HasFunction(name);
    calls_->push_back({name, arguments, answered});
    return answered;
  }

  bool loaded = false;
  bool left = false;
  std::vector<std::string> functions;

 private:
  std::shared_ptr<std::vector<BrowserCall>> calls_;
};

// The view keeps a reference to this browser so its message handler can call FinishLoad.
HeadlessBrowser::HeadlessBrowser(Window& parent, Rect bounds) : view_(*this) {
  view_.CreateChild(parent, bounds, 0, false);
}

HeadlessBrowser::~HeadlessBrowser() {
  // Marks the page left before onGone runs, so documents held elsewhere have already stopped
  // answering.
  Leave();
  if (onGone_) onGone_();
}

void HeadlessBrowser::Leave() {
  // Other holders of the shared Page still see it, now marked left.
  if (page_) page_->left = true;
  page_.reset();
}

void HeadlessBrowser::Navigate(const std::string& path) {
  loads_.push_back(path);
  Leave();
  pendingPath_ = path;
  // An empty path leaves no Page, so Document() returns null, and the view is hidden with no text.
  if (path.empty()) {
    view_.text.clear();
    view_.Show(false);
    return;
  }
  page_ = std::make_shared<Page>(calls_);
  // Two Navigates before the message is handled post two messages; the first loads the latest
  // path, and the second finds the page already loaded and returns.
  view_.PostMessage(kLoadPage);
}

std::shared_ptr<BrowserDocument> HeadlessBrowser::Document() { return page_; }

bool HeadlessBrowser::PostScriptMessage(const std::string& text) {
  if (!ShowsPage() || !onMessage_) return false;
  // Calls a copy, so the handler may replace onMessage_ while it runs.
  const std::function<void(const std::string&)> handler = onMessage_;
  handler(text);
  return true;
}

void HeadlessBrowser::FinishLoad() {
  // Ignores a load message for a page that is gone or already loaded.
  if (!page_ || page_->loaded) return;
  bool readable = false;
  view_.text = ReadPageText(pendingPath_, readable);
  // Marked loaded even when unreadable, so a missing file gives a hidden view and a page with no
  // functions.
  page_->loaded = true;
  if (!readable) {
    view_.Show(false);
    return;
  }
  page_->functions = DeclaredFunctions(view_.text);
  // A page that loads the map script also answers for the names given by SetMapScriptFunctions.
  if (view_.text.find("/maps?file=api") != std::string::npos)
    page_->functions.insert(page_->functions.end(), mapScriptFunctions_.begin(), mapScriptFunctions_.end());
  view_.colour = view_.text.find("bgcolor='black'") != std::string::npos ? kBlackPageColour : kPageColour;
  view_.Show(true);
  view_.Invalidate(true);
}

std::vector<std::string> HeadlessBrowser::PageFunctions() const {
  return page_ && page_->loaded ? page_->functions : std::vector<std::string>{};
}

bool HeadlessBrowser::PageView::OnEraseBackground(DrawContext& dc) {
  // Fills the whole client area with the colour FinishLoad chose.
  dc.FillRect(ClientRect(), colour);
  return true;
}

LParam HeadlessBrowser::PageView::OnMessage(MessageId id, WParam, LParam) {
  if (id == kLoadPage) browser_.FinishLoad();
  return 0;
}

}  // namespace platform::headless
